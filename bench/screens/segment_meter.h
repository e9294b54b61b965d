#pragma once
// Splits a scripted shell run into steps, one per key the shell waits for, and
// measures each step in the shell's process: its time, the pauses it asked for, and
// the cells of the grid that changed. A step's figures go to the benchmark over a
// pipe when the shell asks for the next key; the shell then waits for the benchmark
// to have read all the step's terminal output before it reads the key.

#include <chrono>
#include <cstdint>

#include "platform/kit/devices.h"

namespace vek::bench {

struct StepReport {
  std::int32_t step = 0;
  std::int32_t presents = 0;
  std::int32_t pauses = 0;
  std::int32_t pause_ms = 0;        // the sum the step asked for
  std::int64_t elapsed_ns = 0;      // from the key that began it to the next key asked
  std::int64_t frame_cells = 0;     // cells changed from each present to the next, summed
  std::int64_t net_cells = 0;       // cells that differ between the step's first and last screen
  char screen[kScreenRows * kScreenColumns] = {};  // the characters shown at its end
};

class SegmentMeter {
 public:
  SegmentMeter(int report_fd, int ack_fd) : report_fd_(report_fd), ack_fd_(ack_fd) { Begin(); }

  void CountPresent(const Grid& grid);
  // The terminal's contents are unknown again (after a hand-over): all cells count.
  void ForgetShown() { shown_valid_ = false; }
  void CountPause(int milliseconds);
  // Reports the step and waits for the benchmark; false when it has gone.
  bool EndStep();
  void Begin();

 private:
  int report_fd_;
  int ack_fd_;
  StepReport report_;
  std::chrono::steady_clock::time_point began_;
  Grid shown_;
  bool shown_valid_ = false;
  Grid at_begin_;
  bool at_begin_valid_ = false;
};

// The terminal between the kit and the real back end.
class MeteredTerminal : public Terminal {
 public:
  MeteredTerminal(Terminal& real, SegmentMeter& meter) : real_(real), meter_(meter) {}
  void Present(const Grid& grid, const CursorState& cursor) override;
  Key ReadKey() override;
  Text TakePaste() override { return real_.TakePaste(); }
  bool HasColours() const override { return real_.HasColours(); }
  void Suspend(const std::vector<Text>& console_lines) override { real_.Suspend(console_lines); }
  void ConsoleWrite(const Text& text) override { real_.ConsoleWrite(text); }
  void Resume() override;

 private:
  Terminal& real_;
  SegmentMeter& meter_;
};

class MeteredClock : public Clock {
 public:
  MeteredClock(Clock& real, SegmentMeter& meter) : real_(real), meter_(meter) {}
  void Pause(int milliseconds) override {
    meter_.CountPause(milliseconds);
    real_.Pause(milliseconds);
  }
  void BeginSteps() override { real_.BeginSteps(); }
  void EndSteps() override { real_.EndSteps(); }

 private:
  Clock& real_;
  SegmentMeter& meter_;
};

}  // namespace vek::bench
