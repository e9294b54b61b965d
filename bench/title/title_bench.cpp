// The whole title animation on the real terminal back end (StartTerminal) and the
// real clock, in a child on a pseudo-terminal of 80 x 25 (TERM=xterm, UTF-8).
// Measured in the child: the time from the start to the prompt, the pauses asked,
// and the cells of the grid that changed from each present to the next; measured in
// the benchmark: the bytes that reached the terminal. Computed: the time against the
// pauses asked (target: within 1 %) and bytes per changed cell (target: at most 3.0).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/startup/process_measures.h"
#include "bench/startup/pty_session.h"
#include "catalogue/tables.h"
#include "platform/host/steady_clock.h"
#include "platform/kit/kit.h"
#include "platform/term/terminal_factory.h"
#include "screens/colour_scheme.h"
#include "screens/title_screen.h"
#include "screens/ui.h"

namespace {

constexpr int kRuns = 5;
// Upper limit of elapsed time over the pauses asked: with 2000 ms asked, 2020 ms still passes.
constexpr double kTimeTarget = 1.01;
constexpr double kBytesTarget = 3.00;
// Milliseconds allowed to each single wait; every poll in PlayOnce starts the count afresh.
constexpr int kLimitMs = 10000;

// Goes through a pipe as raw bytes from child to benchmark, so it must stay trivially copyable: a
// string or pointer member would mean nothing on the other side.
struct Report {
  std::int64_t elapsed_ns = 0;
  std::int64_t asked_ms = 0;
  std::int64_t pauses = 0;
  std::int64_t presents = 0;
  std::int64_t cells = 0;
};

// Counts the changed cells on their way to the real back end; the key wait at the
// prompt ends the animation.
class CountingTerminal : public vek::Terminal {
 public:
  CountingTerminal(vek::Terminal& real, Report& report, std::chrono::steady_clock::time_point start)
      : real_(real), report_(report), start_(start) {}
  void Present(const vek::Grid& grid, const vek::CursorState& cursor) override {
    ++report_.presents;
    for (int row = 1; row <= vek::kScreenRows; ++row) {
      for (int column = 1; column <= vek::kScreenColumns; ++column) {
        // Until a first frame is stored every cell counts as changed, so the first present adds
        // the whole grid.
        if (!shown_valid_ || grid.At(row, column) != shown_.At(row, column)) ++report_.cells;
      }
    }
    // Kept as a copy, so the next present is compared with this frame even if the caller draws on
    // in the same grid.
    shown_ = grid;
    shown_valid_ = true;
    real_.Present(grid, cursor);
  }
  vek::Key ReadKey() override {
    // Taken on entry, before anything is returned, so the figure ends when the prompt starts to
    // wait. A further call would overwrite it.
    report_.elapsed_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
    // Code 27 is Esc. It is answered at once without asking the real terminal, so no run waits for
    // typing.
    return vek::keys::Char(27);
  }
  vek::Text TakePaste() override { return {}; }
  bool HasColours() const override { return real_.HasColours(); }
  void Suspend(const std::vector<vek::Text>& lines) override { real_.Suspend(lines); }
  void ConsoleWrite(const vek::Text& text) override { real_.ConsoleWrite(text); }
  void Resume() override { real_.Resume(); }

 private:
  vek::Terminal& real_;
  Report& report_;
  std::chrono::steady_clock::time_point start_;
  vek::Grid shown_;
  bool shown_valid_ = false;
};

class CountingClock : public vek::Clock {
 public:
  explicit CountingClock(Report& report) : report_(report) {}
  void Pause(int milliseconds) override {
    // Adds up what was asked, not what was slept: a pause that overruns, and the drawing between
    // pauses, show up in the ratio.
    report_.asked_ms += milliseconds;
    ++report_.pauses;
    real_.Pause(milliseconds);
  }
  void BeginSteps() override { real_.BeginSteps(); }
  void EndSteps() override { real_.EndSteps(); }

 private:
  Report& report_;
  vek::SteadyClock real_;
};

// Runs only in the child and leaves through _exit, which skips exit handlers and the flushing of
// stdio buffers. Status 3 means no terminal, 4 a failed pipe.
[[noreturn]] void PlayTitleInChild(int report_fd, int ack_fd) {
  std::string error;
  auto terminal = vek::StartTerminal(error);
  if (!terminal) _exit(3);
  vek::MessageTable messages;
  messages.Set(1, "THE VEKSHELL DEMONSTRATION DISK");
  messages.Set(2, "A menu shell for a small collection of programs");
  messages.Set(3, "Demo catalogue - English");
  messages.Set(4, "Release 1.0");
  messages.Set(5, "Press any key to continue, or <ESC> to leave the shell.");
  Report report;
  {
    CountingClock clock(report);
    // The start time is taken here, after StartTerminal, so the terminal's set-up is outside the
    // elapsed time while building the kit is inside.
    CountingTerminal counting(*terminal, report, std::chrono::steady_clock::now());
    vek::Kit kit(counting, clock);
    // The window settings of start-up.
    kit.shadow = true;
    kit.explode = true;
    kit.explode_delay_ms = 7;
    vek::Ui ui{kit, vek::kColourScheme, messages, ""};
    bool title_window_open = false;
    vek::ShowTitleScreen(ui, title_window_open);
  }
  // Five 64-bit fields, 40 bytes, are below the size a pipe takes in one piece, so a short write
  // counts as failure.
  if (write(report_fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(4);
  // Waits for the benchmark to have read the output; the terminal is given back then.
  char done = 0;
  if (read(ack_fd, &done, 1) < 0) _exit(4);
  terminal->Stop({});
  _exit(0);
}

// One run in a child of its own. The report pipe tells that the animation is over, the ack pipe
// lets the child reset its terminal; report and bytes hold a result only when true is returned.
bool PlayOnce(Report& report, long long& bytes, std::string& why) {
  int report_pipe[2];
  int ack_pipe[2];
  if (pipe2(report_pipe, O_CLOEXEC) != 0 || pipe2(ack_pipe, O_CLOEXEC) != 0) {
    why = "no pipe";
    return false;
  }
  auto in_child = [&] {
    close(report_pipe[0]);
    // With its own copy of the write end open, the child could never see end of file on the ack
    // pipe.
    close(ack_pipe[1]);
    PlayTitleInChild(report_pipe[1], ack_pipe[0]);
  };
  std::unique_ptr<vek::bench::PtySession> session = vek::bench::PtySession::Start(".", in_child, why);
  // Once the benchmark's copy is closed, a child that dies without reporting shows up as end of
  // file instead of a wait for the full limit.
  close(report_pipe[1]);
  close(ack_pipe[0]);
  bool ok = false;
  if (session) {
    // The start-up bytes (the terminal's set-up) are not the animation's.
    for (;;) {
      // Both are watched together: if the terminal's output were left unread, its buffer could
      // fill and block the child, which would spoil the time.
      pollfd fds[2] = {{session->Master(), POLLIN, 0}, {report_pipe[0], POLLIN, 0}};
      int ready = poll(fds, 2, kLimitMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        why = "the title animation did not end within the time limit";
        break;
      }
      if (fds[0].revents != 0) session->ReadFor(0);
      // Non-zero also covers a hang-up, which then fails in ReadExactly.
      if (fds[1].revents == 0) continue;
      if (!vek::bench::ReadExactly(report_pipe[0], &report, sizeof report)) {
        why = "the child ended without a report";
        break;
      }
      // The report can arrive ahead of the last frame's bytes, as they travel separately, so the
      // terminal is read on before counting.
      session->ReadUntilQuiet(50, kLimitMs);
      bytes = static_cast<long long>(session->Output().size());
      ok = true;
      break;
    }
    char done = 1;
    // Sent only after the count, which keeps the output of the child's Stop out of bytes.
    if (write(ack_pipe[1], &done, 1) != 1) ok = false;
    session->WaitForExit(kLimitMs);
  }
  close(report_pipe[0]);
  close(ack_pipe[1]);
  return ok;
}

}  // namespace

int main() {
  // Must come before the first child starts, since children inherit the environment.
  vek::bench::SetTerminalEnvironment();
  std::vector<double> ratios, elapsed, per_cell;
  Report last;
  long long last_bytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    Report report;
    long long bytes = 0;
    std::string why;
    if (!PlayOnce(report, bytes, why)) {
      std::printf("FAILED: %s\n", why.c_str());
      return 1;
    }
    const double ms = static_cast<double>(report.elapsed_ns) / 1e6;
    elapsed.push_back(ms);
    // The ratio is formed within each run: 2010 ms elapsed for 2000 ms asked gives 1.005.
    ratios.push_back(ms / static_cast<double>(report.asked_ms));
    per_cell.push_back(static_cast<double>(bytes) / static_cast<double>(report.cells));
    // The counts printed below come from the last run; the verdict rests on the medians.
    last = report;
    last_bytes = bytes;
  }
  const double ratio = vek::bench::Median(ratios);
  const double bytes_per_cell = vek::bench::Median(per_cell);
  std::printf("title animation on the real terminal back end and the real clock, pty 80x25, TERM=xterm, UTF-8, %d runs (medians)\n",
              kRuns);
  std::printf("  measured: pauses asked %lld ms in %lld steps; %lld presents; %lld changed cells; %lld bytes\n",
              static_cast<long long>(last.asked_ms), static_cast<long long>(last.pauses),
              static_cast<long long>(last.presents), static_cast<long long>(last.cells), last_bytes);
  std::printf("            (bytes include the terminal's set-up and the first full frame)\n");
  std::printf("  measured: elapsed median %.1f ms\n", vek::bench::Median(elapsed));
  std::printf("  computed: ratio elapsed / pauses asked %.4f (target: at most %.2f)%s\n", ratio, kTimeTarget,
              ratio <= kTimeTarget ? "" : "  MISSED");
  std::printf("  computed: bytes per changed cell %.2f (target: at most %.2f)%s\n", bytes_per_cell, kBytesTarget,
              bytes_per_cell <= kBytesTarget ? "" : "  MISSED");
  // A value equal to its target passes; missing either one gives exit status 1.
  return ratio <= kTimeTarget && bytes_per_cell <= kBytesTarget ? 0 : 1;
}
