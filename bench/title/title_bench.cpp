// The whole title animation on a real clock: how long it takes and how many bytes a
// terminal would be sent, against the sum of the pauses it asks for (slide-in and
// explode steps). The pauses should be nearly all of the time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/tables.h"
#include "platform/kit/kit.h"
#include "platform/term/cp437.h"
#include "platform/term/steady_clock.h"
#include "screens/title_screen.h"
#include "screens/ui.h"
#include "shell/colour_scheme.h"

namespace {

using vek::Byte;

// Presents by sending only changed cells, as the terminal back end does, and counts
// the bytes such an update takes on the wire: a cursor move before each run of
// changed cells, a colour change where the attribute changes, each glyph in UTF-8.
class CountingTerminal : public vek::Terminal {
 public:
  void Present(const vek::Grid& grid, const vek::CursorState&) override {
    ++presents;
    int current_attr = -1;
    for (int row = 1; row <= vek::kScreenRows; ++row) {
      bool in_run = false;
      for (int column = 1; column <= vek::kScreenColumns; ++column) {
        vek::Cell cell = grid.At(row, column);
        if (cell == shown_.At(row, column)) {
          in_run = false;
          continue;
        }
        ++cells;
        if (!in_run) bytes += CursorMoveBytes(row, column);
        in_run = true;
        if (cell.attr != current_attr) {
          bytes += ColourBytes(cell.attr);
          current_attr = cell.attr;
        }
        bytes += vek::EncodeUtf8(vek::Cp437ToUnicode(cell.ch)).size();
      }
    }
    shown_ = grid;
  }
  vek::Key ReadKey() override { return vek::keys::Char(13); }
  bool HasColours() const override { return true; }
  void Suspend(const std::vector<vek::Text>&) override {}
  void ConsoleWrite(const vek::Text&) override {}
  void Resume() override {}

  long long presents = 0;
  long long cells = 0;
  long long bytes = 0;

 private:
  // ESC [ row ; column H
  static long long CursorMoveBytes(int row, int column) {
    return 4 + static_cast<long long>(std::to_string(row).size() + std::to_string(column).size());
  }
  // ESC [ 0 ; 3f ; 4b m, with ;1 for a bright foreground and ;5 for blink
  static long long ColourBytes(Byte attr) { return 10 + ((attr & 0x08) ? 2 : 0) + ((attr & 0x80) ? 2 : 0); }

  vek::Grid shown_;
};

// Sleeps for real and keeps the sum of what was asked.
class MeasuredClock : public vek::Clock {
 public:
  void Pause(int milliseconds) override {
    asked_ms += milliseconds;
    ++pauses;
    real_.Pause(milliseconds);
  }
  long long asked_ms = 0;
  long long pauses = 0;

 private:
  vek::SteadyClock real_;
};

struct Run {
  double elapsed_ms;
  long long asked_ms;
  long long pauses;
  long long presents;
  long long cells;
  long long bytes;
};

Run PlayTitle(const vek::MessageTable& messages) {
  CountingTerminal terminal;
  MeasuredClock clock;
  vek::Kit kit(terminal, clock);
  // The window settings of start-up.
  kit.shadow = true;
  kit.explode = true;
  kit.explode_delay_ms = 7;
  kit.explode_sound = false;
  vek::Ui ui{kit, vek::kColourScheme, messages, ""};
  bool title_window_open = false;
  auto start = std::chrono::steady_clock::now();
  vek::ShowTitleScreen(ui, title_window_open);
  kit.Flush();
  double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return Run{elapsed, clock.asked_ms, clock.pauses, terminal.presents, terminal.cells, terminal.bytes};
}

}  // namespace

int main() {
  vek::MessageTable messages;
  messages.Set(1, "THE VEKSHELL DEMONSTRATION DISK");
  messages.Set(2, "A menu shell for a small collection of programs");
  messages.Set(3, "Demo catalogue - English");
  messages.Set(4, "Release 1.0");
  messages.Set(5, "Press any key to continue, or <ESC> to leave the shell.");

  constexpr int kRuns = 5;
  std::vector<Run> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(PlayTitle(messages));
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.elapsed_ms < b.elapsed_ms; });

  const Run& median = runs[kRuns / 2];
  std::printf("title animation, %d runs\n", kRuns);
  std::printf("  pauses asked:   %lld steps, %lld ms\n", median.pauses, median.asked_ms);
  std::printf("  elapsed:        min %.1f ms, median %.1f ms, max %.1f ms\n", runs.front().elapsed_ms,
              median.elapsed_ms, runs.back().elapsed_ms);
  std::printf("  screen updates: %lld presents, %lld cells, %lld bytes (%.1f bytes per present)\n", median.presents,
              median.cells, median.bytes, static_cast<double>(median.bytes) / static_cast<double>(median.presents));
  double ratio = median.elapsed_ms / static_cast<double>(median.asked_ms);
  std::printf("  ratio elapsed / asked: %.3f (target: at most 1.100)\n", ratio);
  return ratio <= 1.10 ? 0 : 1;
}
