// Bytes the real terminal back end sends, and the time taken, for three screens of
// the demo shell: (a) the whole title animation, (b) drawing the main menu, (c) a page
// flip in the text page viewer (PgDn on the two-page Word Trainer notes). The minimum
// is the number of cells that changed on the kit's grid; the figure is bytes per cell.
//
// The shell runs in a child on a pseudo-terminal of 80 x 25 (TERM=xterm, UTF-8) with
// StartTerminal, driven by typed keys. Every key the shell waits for ends a step; the
// child reports the step's grid changes, pauses and time over a pipe, and the bytes
// that reached the terminal in between are the step's bytes.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/screens/segment_meter.h"
#include "bench/startup/process_measures.h"
#include "bench/startup/pty_session.h"
#include "platform/dos/dos.h"
#include "platform/host/steady_clock.h"
#include "platform/kit/kit.h"
#include "platform/ports/ports.h"
#include "platform/run/run.h"
#include "platform/term/terminal_factory.h"
#include "shell/host_services.h"
#include "shell/shell.h"

namespace {

using vek::bench::PtySession;
using vek::bench::StepReport;

constexpr int kRuns = 5;
constexpr int kStepLimitMs = 10000;
// The child has written a step's output before it reports; this lets the last of
// it pass through the pseudo-terminal.
constexpr int kDrainQuietMs = 50;

struct Step {
  const char* name;
  const char* shown;      // on the screen when the step is over, so the run went as planned
  const char* key_after;  // typed when the step is over
};

// Index = the number of keys the shell has read before the step.
const std::vector<Step> kScript = {
    {"start-up to the set choice", "Deutsche Texte", "\r"},
    {"set picked: set window closes, title", "Press any key to continue", " "},
    {"title key: introduction page", "Welcome to the Vekshell", " "},
    {"intro key: main menu drawn", "Star Chart", "W"},
    {"W: actions menu of Word Trainer", "Read the notes", "\r"},
    {"notes: general notes page", "General notes", " "},
    {"key: Word Trainer notes, page 1", "<PgDn> next page", "\033[6~"},
    {"PgDn: notes page 2", "This is the second page", "\033"},
    {"Esc: actions menu again", "Read the notes", "\033"},
    {"Esc: main menu again", "Star Chart", "\033"},
    {"Esc: quit question", "Yes", "Y"},
};
constexpr std::size_t kTitleStep = 1;
constexpr std::size_t kMenuStep = 3;
constexpr std::size_t kPageFlipStep = 7;

struct StepResult {
  StepReport report;
  long long bytes = 0;
};

// The shell as vekshell's main runs it, with the meter between kit and terminal.
[[noreturn]] void RunMeteredShell(int report_fd, int ack_fd) {
  std::string error;
  std::unique_ptr<vek::RealTerminal> terminal = vek::StartTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    _exit(3);
  }
  int code = 0;
  try {
    std::vector<std::string> warnings;
    auto dos = vek::MakeHostDos(nullptr, VEKSHELL_DEMO_DIR, warnings);
    auto ports = vek::MakeHostPorts(nullptr, warnings);
    vek::bench::SegmentMeter meter(report_fd, ack_fd);
    vek::bench::MeteredTerminal metered(*terminal, meter);
    vek::SteadyClock steady;
    vek::bench::MeteredClock clock(steady, meter);
    vek::Kit kit(metered, clock);
    const auto display = vek::MakeHostDisplayProbe();
    const auto runner = vek::MakeProgramRunner(*dos, *display);
    vek::HostShellServices services(*dos, *ports, *runner);
    vek::Shell shell(kit, services);
    shell.Run();
    terminal->Stop(kit.ConsoleLines());
  } catch (const std::exception& failure) {
    terminal->Stop({});
    std::fprintf(stderr, "%s\n", failure.what());
    code = 4;
  }
  _exit(code);
}

enum class Outcome { kMeasured, kNoTerminal, kFailed };

Outcome RunScript(std::vector<StepResult>& results, std::string& why) {
  int report_pipe[2];
  int ack_pipe[2];
  if (pipe2(report_pipe, O_CLOEXEC) != 0 || pipe2(ack_pipe, O_CLOEXEC) != 0) {
    why = "no pipe";
    return Outcome::kFailed;
  }
  auto in_child = [&]() {
    close(report_pipe[0]);
    close(ack_pipe[1]);
    RunMeteredShell(report_pipe[1], ack_pipe[0]);
  };
  std::unique_ptr<PtySession> session = PtySession::Start(VEKSHELL_DEMO_DIR, in_child, why);
  close(report_pipe[1]);
  close(ack_pipe[0]);
  struct Closer {
    int a, b;
    ~Closer() {
      close(a);
      close(b);
    }
  } closer{report_pipe[0], ack_pipe[1]};
  if (!session) return Outcome::kNoTerminal;

  for (;;) {
    pollfd fds[2] = {{session->Master(), POLLIN, 0}, {report_pipe[0], POLLIN, 0}};
    int ready = poll(fds, 2, kStepLimitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      why = "the shell gave no answer within " + std::to_string(kStepLimitMs / 1000) + " s after step " +
            std::to_string(results.size());
      return Outcome::kFailed;
    }
    if (fds[0].revents != 0) session->ReadFor(0);
    if (fds[1].revents == 0) continue;
    StepResult result;
    if (!vek::bench::ReadExactly(report_pipe[0], &result.report, sizeof result.report)) break;  // the shell has ended
    session->ReadUntilQuiet(kDrainQuietMs, kStepLimitMs);
    result.bytes = static_cast<long long>(session->Output().size());
    session->ClearOutput();
    results.push_back(result);
    if (results.size() > kScript.size()) {
      why = "the shell asked for more keys than the script has; it did not quit where expected";
      return Outcome::kFailed;
    }
    const Step& step = kScript[results.size() - 1];
    std::string screen(result.report.screen, sizeof result.report.screen);
    if (screen.find(step.shown) == std::string::npos) {
      why = std::string("after \"") + step.name + "\" the screen does not show \"" + step.shown + "\"";
      return Outcome::kFailed;
    }
    session->Type(step.key_after);
    char ack = 1;
    if (write(ack_pipe[1], &ack, 1) != 1) break;
  }
  if (!session->WaitForExit(kStepLimitMs)) {
    why = "the shell did not end after the quit answer";
    return Outcome::kFailed;
  }
  int status = session->WaitStatus();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "the shell ended with wait status " + std::to_string(status) + "; it wrote: " +
          session->PlainText().substr(0, 300);
    return Outcome::kFailed;
  }
  if (results.size() != kScript.size()) {
    why = "the shell ended after " + std::to_string(results.size()) + " keys instead of " +
          std::to_string(kScript.size());
    return Outcome::kFailed;
  }
  return Outcome::kMeasured;
}

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

double PerCell(long long bytes, std::int64_t cells) {
  return cells > 0 ? static_cast<double>(bytes) / static_cast<double>(cells) : 0.0;
}

struct Target {
  const char* label;
  std::size_t step;
  double bytes_per_cell;   // at most
  double pause_ratio;      // time against the pauses asked, at most (0: none asked)
};

// The bytes per changed cell the curses-drawn screen took, and the pacing target.
const Target kTargets[] = {
    {"(a) title animation", kTitleStep, 3.00, 1.01},
    {"(b) main menu drawn", kMenuStep, 2.49, 1.01},
    {"(c) viewer page flip", kPageFlipStep, 0.81, 0},
};

}  // namespace

int main() {
  vek::bench::SetTerminalEnvironment();
  std::vector<std::vector<StepResult>> runs;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<StepResult> results;
    std::string why;
    switch (RunScript(results, why)) {
      case Outcome::kNoTerminal:
        std::printf("cannot run: %s\n", why.c_str());
        return 0;
      case Outcome::kFailed:
        std::printf("FAILED: %s\n", why.c_str());
        return 1;
      case Outcome::kMeasured:
        runs.push_back(std::move(results));
        break;
    }
  }
  auto median_ms = [&](std::size_t step) {
    std::vector<double> times;
    for (const auto& run : runs) times.push_back(Ms(run[step].report.elapsed_ns));
    return vek::bench::Median(times);
  };
  auto median_bytes = [&](std::size_t step) {
    std::vector<double> bytes;
    for (const auto& run : runs) bytes.push_back(static_cast<double>(run[step].bytes));
    return vek::bench::Median(bytes);
  };

  const std::vector<StepResult>& first = runs.front();
  std::printf("screens on the real terminal back end (StartTerminal), pty 80x25, TERM=xterm, UTF-8;\n");
  std::printf("the demo shell driven by typed keys, %d runs, medians of each step's time and bytes\n", kRuns);
  std::printf("  measured: time, pauses asked, presents and changed cells in the shell; bytes read from the pty\n");
  std::printf("  computed: bytes per changed cell, time against the pauses asked\n");
  std::printf("  %-38s %9s %8s %8s %11s %9s %8s %10s\n", "step", "time ms", "pause ms", "presents", "frame cells",
              "net cells", "bytes", "bytes/cell");
  for (std::size_t i = 0; i < first.size(); ++i) {
    const StepResult& step = first[i];
    std::printf("  %-38s %9.1f %8d %8d %11lld %9lld %8.0f %10.2f\n", kScript[i].name, median_ms(i),
                step.report.pause_ms, step.report.presents, static_cast<long long>(step.report.frame_cells),
                static_cast<long long>(step.report.net_cells), median_bytes(i),
                PerCell(static_cast<long long>(median_bytes(i)), step.report.frame_cells));
  }
  bool met = true;
  for (const Target& target : kTargets) {
    const StepResult& step = first[target.step];
    const double bytes = median_bytes(target.step);
    const double per_cell = PerCell(static_cast<long long>(bytes), step.report.frame_cells);
    const bool bytes_ok = per_cell <= target.bytes_per_cell;
    std::printf("  %s: %.0f bytes for %lld changed cells: %.2f bytes per cell (target: at most %.2f)%s", target.label,
                bytes, static_cast<long long>(step.report.frame_cells), per_cell, target.bytes_per_cell,
                bytes_ok ? "" : " MISSED");
    met = met && bytes_ok;
    const double ms = median_ms(target.step);
    if (target.pause_ratio > 0 && step.report.pause_ms > 0) {
      const double ratio = ms / step.report.pause_ms;
      const bool time_ok = ratio <= target.pause_ratio;
      std::printf("; %.1f ms against %d ms of pauses asked: ratio %.3f (target: at most %.2f)%s", ms,
                  step.report.pause_ms, ratio, target.pause_ratio, time_ok ? "" : " MISSED");
      met = met && time_ok;
    } else {
      std::printf("; %.1f ms", ms);
    }
    std::printf("\n");
  }
  return met ? 0 : 1;
}
