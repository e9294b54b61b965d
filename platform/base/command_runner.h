#pragma once
// Running a command line: the kit hands it on, platform/run carries it out.

#include "platform/base/types.h"

namespace vek {

// Where a runner writes the lines it adds to the run screen (own_lines.h): among
// the run screen's lines, in the chosen set's words.
class RunScreen {
 public:
  virtual ~RunScreen() = default;
  virtual void WriteLine(int own_line) = 0;
};

// Runs a command line through the command interpreter (platform/run).
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // 0 when the interpreter was started, non-zero when it could not be started.
  virtual int Run(const Text& command_line) = 0;
  // Given for a run by whoever hands the terminal over; without one a runner
  // writes its lines in English to standard output.
  void SetRunScreen(RunScreen* screen) { run_screen_ = screen; }

 protected:
  RunScreen* RunScreenGiven() const { return run_screen_; }

 private:
  RunScreen* run_screen_ = nullptr;
};

}  // namespace vek
