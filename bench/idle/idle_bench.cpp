// CPU used by vekshell while it waits in the main menu of the demo catalogue for
// kIdleSeconds: the shell on a pseudo-terminal of 80 x 25, brought to the menu by
// typed keys, then left alone. A shell that blocks on its terminal uses no CPU and
// does not wake up at all; any busy waiting or polling loop shows here.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/startup/pty_session.h"

namespace {

using vek::bench::PtySession;

constexpr int kIdleSeconds = 10;
constexpr int kQuietMs = 300;
constexpr int kLimitMs = 10000;
// Busy waiting would show as whole percents; a timer loop as regular wake-ups.
constexpr double kMostCpuPercent = 1.0;
constexpr long kMostWakeUps = 10;

struct ProcessTimes {
  double cpu_seconds = -1;        // utime + stime from /proc/<pid>/stat
  long long run_ns = -1;          // time on a CPU from /proc/<pid>/schedstat
  long long context_switches = -1;
};

ProcessTimes ReadTimes(pid_t pid) {
  ProcessTimes times;
  const std::string folder = "/proc/" + std::to_string(pid);
  std::ifstream stat_file(folder + "/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  // The command name may hold blanks and parentheses; the fields follow the last ')'.
  std::size_t name_end = stat.rfind(')');
  if (name_end != std::string::npos) {
    std::istringstream fields(stat.substr(name_end + 1));
    std::vector<std::string> values;
    std::string value;
    while (fields >> value) values.push_back(value);
    // values[0] is field 3 (state); utime is field 14, stime field 15.
    if (values.size() > 12) {
      double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
      times.cpu_seconds = (std::stod(values[11]) + std::stod(values[12])) / ticks;
    }
  }
  std::ifstream schedstat(folder + "/schedstat");
  long long run_ns = 0;
  if (schedstat >> run_ns) times.run_ns = run_ns;
  std::ifstream status(folder + "/status");
  std::string line;
  long long switches = 0;
  bool found = false;
  while (std::getline(status, line)) {
    if (line.find("ctxt_switches:") != std::string::npos) {
      switches += std::stoll(line.substr(line.find(':') + 1));
      found = true;
    }
  }
  if (found) times.context_switches = switches;
  return times;
}

// Types each key once the shell has drawn its screen and waits.
bool ReachMainMenu(PtySession& session, std::string& why) {
  const std::vector<std::pair<const char*, const char*>> steps = {
      {"set choice", "\r"}, {"title screen", " "}, {"introduction page", " "}};
  for (const auto& [screen, key] : steps) {
    if (!session.ReadUntilQuiet(kQuietMs, kLimitMs)) {
      why = std::string("the ") + screen + " did not come to rest";
      return false;
    }
    session.ClearOutput();
    session.Type(key);
  }
  if (!session.ReadUntilQuiet(kQuietMs, kLimitMs) || session.PlainText().find("Star Chart") == std::string::npos) {
    why = "the main menu did not appear; the shell wrote: " + session.PlainText().substr(0, 300);
    return false;
  }
  session.ClearOutput();
  return true;
}

}  // namespace

int main() {
  vek::bench::SetTerminalEnvironment();
  std::string why;
  std::unique_ptr<PtySession> session =
      PtySession::Start(VEKSHELL_DEMO_DIR, vek::bench::ExecProgram({VEKSHELL_BINARY}), why);
  if (!session) {
    std::printf("cannot run: %s\n", why.c_str());
    return 0;
  }
  if (!ReachMainMenu(*session, why)) {
    std::printf("FAILED: %s\n", why.c_str());
    return 1;
  }
  ProcessTimes before = ReadTimes(session->Pid());
  auto began = vek::bench::BenchClock::now();
  session->ReadFor(kIdleSeconds * 1000);
  double idle_seconds = vek::bench::Milliseconds(vek::bench::BenchClock::now() - began) / 1000.0;
  ProcessTimes after = ReadTimes(session->Pid());
  std::size_t idle_bytes = session->Output().size();

  // Leave as a user does: Esc, then the first letter of "Yes".
  session->Type("\033");
  session->ReadUntilQuiet(kQuietMs, kLimitMs);
  session->Type("Y");
  bool ended = session->WaitForExit(kLimitMs);
  session->Stop();

  if (before.cpu_seconds < 0 || after.cpu_seconds < 0) {
    std::printf("cannot run: /proc/<pid>/stat is not readable here\n");
    return 0;
  }
  double cpu = after.cpu_seconds - before.cpu_seconds;
  double percent = 100.0 * cpu / idle_seconds;
  std::printf("idle in the main menu for %.1f s (pty 80x25, TERM=xterm)\n", idle_seconds);
  std::printf("  CPU (utime+stime): %.2f s, %.2f %% (target: 0, at most %.1f %%)\n", cpu, percent, kMostCpuPercent);
  if (before.run_ns >= 0 && after.run_ns >= 0) {
    std::printf("  time on a CPU (schedstat): %.3f ms\n", static_cast<double>(after.run_ns - before.run_ns) / 1e6);
  }
  long long wake_ups = -1;
  if (before.context_switches >= 0 && after.context_switches >= 0) {
    wake_ups = after.context_switches - before.context_switches;
    std::printf("  wake-ups (context switches): %lld (target: 0, at most %ld)\n", wake_ups, kMostWakeUps);
  }
  std::printf("  bytes sent to the terminal meanwhile: %zu\n", idle_bytes);
  if (!ended) std::printf("  note: the shell did not end on Esc, Y; it was stopped\n");
  bool busy = percent > kMostCpuPercent || wake_ups > kMostWakeUps;
  return busy || !ended ? 1 : 0;
}
