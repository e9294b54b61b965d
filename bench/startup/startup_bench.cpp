// Start-up of vekshell in the demo catalogue to its first complete frame (the set
// choice) and its peak memory, against `dialog --menu` showing a menu of the same
// size: a full 80 x 25 screen with the same title, texts and two items. Both run on
// a pseudo-terminal of 80 x 25 with TERM=xterm. A frame counts as complete when the
// output has been quiet for kQuietMs; its time is from the fork to the last byte
// before the quiet. Measured at that frame from /proc: peak memory (VmHWM), private
// memory (RssAnon), and the time the process has been running or waiting for a CPU
// (schedstat): the time it took beyond the pauses it sleeps in. Then vekshell is
// taken on to its main menu by typed keys, and its memory is read there, against
// dialog's at its menu.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/startup/process_measures.h"
#include "bench/startup/pty_session.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/scripted_devices.h"
#include "platform/ports/ports.h"
#include "shell/host_services.h"
#include "shell/shell.h"

namespace {

using vek::bench::BenchClock;
using vek::bench::PtySession;

constexpr int kRuns = 15;
constexpr int kQuietMs = 200;
constexpr int kLimitMs = 10000;

// The demo's set choice as dialog shows it: its title, the two descriptions above
// the menu and the two sets' item texts (ASCII, as dialog's own texts are).
const std::vector<std::string> kDialogArguments = {
    "dialog",
    "--title",
    "Vekshell Demo Disk - choose a language / Sprache waehlen",
    "--menu",
    "English: every program, notes page and message in English.\n"
    "Deutsch: alle Programme, Hinweise und Meldungen auf Deutsch.",
    "25",
    "80",
    "2",
    "English texts",
    "English",
    "Deutsche Texte",
    "Deutsch",
};

// A key typed at a complete frame and the text the next complete frame shows.
struct Step {
  std::string key;
  std::string shown_text;
};

struct Subject {
  std::string name;
  std::function<void()> in_child;
  std::string shown_text;  // must be on the screen when the frame is complete
  std::vector<Step> to_the_menu;  // from the first frame to the main menu
};

// The demo from its set choice to its main menu: English, the title, the
// introduction.
const std::vector<Step> kShellToTheMenu = {
    {"\r", "Press any key to continue"},
    {" ", "Welcome to the Vekshell"},
    {" ", "Star Chart"},
};

struct Sample {
  double first_byte_ms = 0;
  double frame_ms = 0;
  double hwm_kib = 0;
  double anon_kib = 0;
  double busy_ms = 0;
  double maxrss_kib = 0;
  double menu_hwm_kib = 0;  // in the main menu
  double menu_anon_kib = 0;
};

struct Series {
  std::vector<double> first_byte_ms, frame_ms, hwm_kib, anon_kib, busy_ms, maxrss_kib, menu_hwm_kib, menu_anon_kib;
  void Add(const Sample& s) {
    menu_hwm_kib.push_back(s.menu_hwm_kib);
    menu_anon_kib.push_back(s.menu_anon_kib);
    first_byte_ms.push_back(s.first_byte_ms);
    frame_ms.push_back(s.frame_ms);
    hwm_kib.push_back(s.hwm_kib);
    anon_kib.push_back(s.anon_kib);
    busy_ms.push_back(s.busy_ms);
    maxrss_kib.push_back(s.maxrss_kib);
  }
};

// Time on a CPU plus time waiting for one, from /proc/<pid>/schedstat (ns), in ms.
double BusyMs(pid_t pid) {
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r");
  if (file == nullptr) return -1;
  unsigned long long on_cpu = 0, waiting = 0;
  int got = std::fscanf(file, "%llu %llu", &on_cpu, &waiting);
  std::fclose(file);
  return got == 2 ? static_cast<double>(on_cpu + waiting) / 1e6 : -1;
}

enum class Outcome { kMeasured, kNoTerminal, kFailed };

Outcome MeasureOnce(const Subject& subject, Sample& sample, std::string& why) {
  std::unique_ptr<PtySession> session = PtySession::Start(VEKSHELL_DEMO_DIR, subject.in_child, why);
  if (!session) return Outcome::kNoTerminal;
  bool quiet = session->ReadUntilQuiet(kQuietMs, kLimitMs);
  std::string shown = session->PlainText();
  if (!quiet || shown.find(subject.shown_text) == std::string::npos) {
    why = subject.name + (quiet ? " went quiet without showing \"" + subject.shown_text + "\""
                                : " showed no steady frame within the time limit");
    why += "; it wrote: " + shown.substr(0, 300);
    return Outcome::kFailed;
  }
  sample.first_byte_ms = vek::bench::Milliseconds(session->FirstByte() - session->Started());
  sample.frame_ms = vek::bench::Milliseconds(session->LastByte() - session->Started());
  sample.hwm_kib = vek::bench::StatusKib(session->Pid(), "VmHWM");
  sample.anon_kib = vek::bench::StatusKib(session->Pid(), "RssAnon");
  sample.busy_ms = BusyMs(session->Pid());
  sample.menu_hwm_kib = sample.hwm_kib;
  sample.menu_anon_kib = sample.anon_kib;
  for (const Step& step : subject.to_the_menu) {
    session->ClearOutput();
    session->Type(step.key);
    quiet = session->ReadUntilQuiet(kQuietMs, kLimitMs);
    shown = session->PlainText();
    if (!quiet || shown.find(step.shown_text) == std::string::npos) {
      why = subject.name + " did not show \"" + step.shown_text + "\" on the way to its menu; it wrote: " +
            shown.substr(0, 300);
      return Outcome::kFailed;
    }
    sample.menu_hwm_kib = vek::bench::StatusKib(session->Pid(), "VmHWM");
    sample.menu_anon_kib = vek::bench::StatusKib(session->Pid(), "RssAnon");
  }
  session->Stop();
  sample.maxrss_kib = static_cast<double>(session->Usage().ru_maxrss);
  return Outcome::kMeasured;
}

// The pauses the shell itself asks for before it waits at the set choice (the
// explode effect of its windows), from a run on the scripted back end.
long long PausesBeforeSetChoice() {
  // Nothing is started before the set choice.
  struct NoRunner : vek::ProgramRunner {
    int Run(const vek::RunRequest&, vek::RunScreen*) override { return 1; }
  } runner;
  std::vector<std::string> warnings;
  auto dos = vek::MakeHostDos(nullptr, VEKSHELL_DEMO_DIR, warnings);
  auto ports = vek::MakeHostPorts(nullptr, warnings);
  vek::ScriptedTerminal terminal;
  vek::RecordingClock clock;
  vek::Kit kit(terminal, clock);
  vek::HostShellServices services(*dos, *ports, runner);
  vek::Shell shell(kit, services);
  try {
    shell.Run();
  } catch (const vek::KeysExhausted&) {
    // Waiting for the first key: the set choice is complete.
  }
  return clock.total_ms;
}

bool OnPath(const std::string& program) {
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string candidate = path.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string MibText(double kib) {
  if (kib < 0) return "unknown";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
  return text;
}

void PrintSeries(const char* label, const Series& series) {
  std::printf("  %-24s first byte %6.1f ms, complete frame %6.1f ms, busy %5.1f ms, VmHWM %s, RssAnon %s\n", label,
              vek::bench::Median(series.first_byte_ms), vek::bench::Median(series.frame_ms),
              vek::bench::Median(series.busy_ms), MibText(vek::bench::Median(series.hwm_kib)).c_str(),
              MibText(vek::bench::Median(series.anon_kib)).c_str());
}

void PrintMenuMemory(const char* label, const Series& series) {
  std::printf("  %-24s in its main menu: VmHWM %s, RssAnon %s; at the end: ru_maxrss %s\n", label,
              MibText(vek::bench::Median(series.menu_hwm_kib)).c_str(),
              MibText(vek::bench::Median(series.menu_anon_kib)).c_str(),
              MibText(vek::bench::Median(series.maxrss_kib)).c_str());
}

bool Check(const char* what, double value, double limit, const char* unit, bool strictly_below) {
  bool ok = strictly_below ? value < limit : value <= limit;
  std::printf("  computed: %-46s %8.2f %-3s against %8.2f %-3s ratio %.2f (target: %s 1.00)%s\n", what, value, unit,
              limit, unit, value / limit, strictly_below ? "below" : "at most", ok ? "" : "  MISSED");
  return ok;
}

}  // namespace

int main() {
  vek::bench::SetTerminalEnvironment();
  Subject shell{"vekshell", vek::bench::ExecProgram({VEKSHELL_BINARY}), "Deutsch", kShellToTheMenu};
  Subject dialog{"dialog", vek::bench::ExecProgram(kDialogArguments), "Deutsch", {}};
  bool have_dialog = OnPath("dialog");

  std::printf("start-up to the first complete frame, %d runs each (medians), pty 80x25, TERM=xterm\n", kRuns);
  std::printf("  complete = output quiet for %d ms; time from fork to the last byte before the quiet\n", kQuietMs);

  std::vector<const Subject*> subjects = {&shell};
  if (have_dialog) subjects.push_back(&dialog);
  std::vector<Series> series(subjects.size());
  // One unmeasured run each warms the page cache; then the subjects take turns.
  for (int run = -1; run < kRuns; ++run) {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      Sample sample;
      std::string why;
      switch (MeasureOnce(*subjects[i], sample, why)) {
        case Outcome::kNoTerminal:
          std::printf("  cannot run: %s\n", why.c_str());
          return 0;
        case Outcome::kFailed:
          std::printf("  FAILED: %s\n", why.c_str());
          return 1;
        case Outcome::kMeasured:
          if (run >= 0) series[i].Add(sample);
          break;
      }
    }
  }

  const double pauses_ms = static_cast<double>(PausesBeforeSetChoice());
  std::printf("  measured: the time from the fork, the output, and /proc of the process at its complete frame\n");
  PrintSeries("vekshell (set choice):", series[0]);
  std::printf("  %-24s the explode pauses it asks for before that frame (test back end): %.0f ms\n", "", pauses_ms);
  PrintMenuMemory("", series[0]);
  if (!have_dialog) {
    std::printf("  dialog is not installed (Debian: apt-get install dialog); no comparison\n");
    return 0;
  }
  PrintSeries("dialog --menu (2 items):", series[1]);
  PrintMenuMemory("", series[1]);
  const double shell_frame = vek::bench::Median(series[0].frame_ms);
  const double dialog_frame = vek::bench::Median(series[1].frame_ms);
  std::printf("  computed: frame time vekshell / dialog %.2f; vekshell's frame time less its pauses: %.1f ms\n",
              shell_frame / dialog_frame, shell_frame - pauses_ms);
  bool met = true;
  met &= Check("vekshell busy (schedstat) / dialog's frame time", vek::bench::Median(series[0].busy_ms), dialog_frame,
               "ms", false);
  met &= Check("vekshell VmHWM in the main menu / dialog's", vek::bench::Median(series[0].menu_hwm_kib) / 1024.0,
               vek::bench::Median(series[1].menu_hwm_kib) / 1024.0, "MiB", true);
  met &= Check("vekshell RssAnon in the main menu / dialog's", vek::bench::Median(series[0].menu_anon_kib) / 1024.0,
               vek::bench::Median(series[1].menu_anon_kib) / 1024.0, "MiB", true);
  return met ? 0 : 1;
}
