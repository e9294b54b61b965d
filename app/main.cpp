// vekshell: the menu shell on a Linux terminal. Its command line holds only
// --help, --version and the folder to start in; the drive and port tables come from
// VEKSHELL_DRIVES and VEKSHELL_PORTS.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/grid_file.h"
#include "platform/base/diagnostic.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_paths.h"
#include "platform/dosbox/display_probe.h"
#include "platform/host/steady_clock.h"
#include "platform/kit/kit.h"
#include "platform/ports/ports.h"
#include "platform/run/run.h"
#include "platform/term/terminal_factory.h"
#include "platform/text/cp437.h"
#include "shell/fatal_causes.h"
#include "shell/host_services.h"
#include "shell/shell.h"

namespace {

// Plain stdio: the stream library's start-up is the largest part of the shell's
// memory and start-up time otherwise.
void Say(const std::string& text) { std::fputs(vek::DiagnosticLine(text).c_str(), stderr); }

std::string StartFolder() { return vek::CurrentFolder().value_or("."); }

// The folder the package installs the demo catalogue in.
constexpr char kInstalledDemo[] = "/usr/share/vekshell/demo";

// Not one file of a catalogue's kinds: the shell was started in the wrong folder.
bool HoldsNoCatalogueFile(vek::Dos& dos) {
  for (const char* pattern : {"*.VEK", "*.MSG", "*.PRG", "*.SEC"}) {
    if (dos.FindFirst(pattern, vek::kAttrAny & ~vek::kAttrDirectory & ~vek::kAttrVolume) == vek::kDosOk) return false;
  }
  return true;
}

// The causes' forms fit the terminal's width where they have shorter ones. A folder
// that is no catalogue gets the way to one instead of vekcheck, which would only
// say the same.
void SayEndCauses(const std::vector<vek::EndCause>& causes, vek::Dos& dos, const std::string& folder) {
  if (causes.empty()) return;  // the usual end: no folder to search
  const std::string vekcheck_hint = "; run vekcheck in " + folder + " for the whole list";
  const std::string catalogue_hint =
      std::string("; start vekshell in a catalogue folder, or give one with -C DIR (the demo: ") + kInstalledDemo + ")";
  const bool no_catalogue = HoldsNoCatalogueFile(dos);
  const int width = vek::TerminalWidth();
  for (const vek::EndCause& cause : causes) {
    const bool global = vek::IsGlobalCatalogueCause(cause);
    Say(vek::FitEndCause(cause, no_catalogue && global ? catalogue_hint : vekcheck_hint, width));
  }
}

// Everything between taking the terminal and giving it back.
void RunOnTerminal(vek::RealTerminal& terminal, vek::Dos& dos, vek::PortServices& ports,
                   const std::string& folder, bool motion) {
  vek::SteadyClock clock(terminal.PauseTime());
  const char* grid_file = std::getenv("VEKSHELL_GRID_FILE");
  std::optional<vek::GridFileTerminal> recorded;
  if (grid_file != nullptr && *grid_file != '\0') recorded.emplace(terminal, grid_file);
  vek::Kit kit(recorded ? static_cast<vek::Terminal&>(*recorded) : terminal, clock);
  const std::unique_ptr<vek::DisplayProbe> display = vek::MakeHostDisplayProbe();
  const std::unique_ptr<vek::ProgramRunner> runner = vek::MakeProgramRunner(dos, *display);
  kit.motion = motion;
  vek::HostShellServices services(dos, ports, *runner);
  vek::Shell shell(kit, services);
  shell.Run();
  // The last frame is sent: without an alternate screen it is what stays on the
  // terminal. The console lines (the fatal start text) stay after the end.
  kit.Flush();
  terminal.Stop(kit.ConsoleLines());
  SayEndCauses(shell.Context().state.EndCauses, dos, folder);
}

}  // namespace

int main(int argc, char** argv) {
  vek::CommandLine line;
  if (std::optional<int> status = vek::HandleCommandLine(argc, argv, line)) return *status;
  const bool motion = vek::MotionWanted(line, std::getenv("VEKSHELL_MOTION"));
  std::unique_ptr<vek::RealTerminal> terminal;
  try {
    std::vector<std::string> warnings;
    const std::string folder = StartFolder();
    std::unique_ptr<vek::Dos> dos = vek::MakeHostDos(std::getenv("VEKSHELL_DRIVES"), folder, warnings);
    std::unique_ptr<vek::PortServices> ports = vek::MakeHostPorts(std::getenv("VEKSHELL_PORTS"), warnings);
    // Said before the screen is taken, so they are not lost behind it.
    for (const std::string& warning : warnings) Say(warning);

    std::string error;
    terminal = vek::StartTerminal(error);
    if (!terminal) {
      Say("cannot use this terminal: " + error);
      return 0;
    }
    RunOnTerminal(*terminal, *dos, *ports, folder, motion);
  } catch (const std::exception& failure) {
    if (terminal) terminal->Stop({});
    Say(failure.what());
  } catch (...) {
    if (terminal) terminal->Stop({});
    Say("stopped by an unexpected error");
  }
  return 0;
}
