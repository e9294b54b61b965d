#include "tests/terminal/matrix/mosh_link.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

namespace vek::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A server left by a killed run ends by itself once no client has spoken to it
// for this long (seconds).
constexpr const char* kServerIdleSeconds = "60";
constexpr auto kServerEndWait = 5s;

bool ServerRunning(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name == "mosh-server";
}

}  // namespace

bool MoshLink::Available() {
  return RunProgram({"sh", "-c", "command -v mosh-server && command -v mosh-client"}).status == 0;
}

std::optional<SessionOptions> MoshLink::Start(const SessionOptions& program, const fs::path& work) {
  work_ = work;
  const std::string w = ShellQuote(work.string());
  const std::string command = "env " + EnvironmentAndCommand(program);
  std::ofstream(work / "run.sh") << "stty -g > " << w << "/stty-before 2>/dev/null\n"
                                 << "cd " << ShellQuote(program.folder.string()) << " || exit 126\n"
                                 << command << "\n"
                                 << "echo $? > " << w << "/status.tmp\n"
                                 << "stty -g > " << w << "/stty-after 2>/dev/null\n"
                                 << "mv " << w << "/status.tmp " << w << "/status\n";
  // mosh-server prints the port and key on its standard output and its pid on its
  // error output, then leaves a detached server that waits for the client. -c 8:
  // the TERM it sets is xterm, whose description names REP.
  const CommandResult started =
      RunProgram({"env", "LC_ALL=C.UTF-8", std::string("MOSH_SERVER_NETWORK_TMOUT=") + kServerIdleSeconds, "timeout",
                  "20", "sh", "-c", "exec mosh-server \"$@\" 2>&1", "sh", "new", "-i", "127.0.0.1", "-c", "8", "-l",
                  "LC_ALL=C.UTF-8", "--", "sh", (work / "run.sh").string()});
  std::smatch connect;
  std::smatch pid;
  static const std::regex kConnect("MOSH CONNECT ([0-9]+) ([A-Za-z0-9/+]+)");
  static const std::regex kPid("detached, pid = ([0-9]+)");
  if (std::regex_search(started.output, pid, kPid)) server_ = static_cast<pid_t>(std::stoi(pid[1]));
  if (!std::regex_search(started.output, connect, kConnect)) {
    error_ = "mosh-server did not start: " + started.output;
    return std::nullopt;
  }
  SessionOptions client;
  client.program = "mosh-client";
  client.arguments = {"127.0.0.1", connect[1]};
  // Typed keys are never shown before the server has them: the screen is the server's.
  client.environment = {{"MOSH_KEY", connect[2]}, {"MOSH_PREDICTION_DISPLAY", "never"}};
  return client;
}

MoshLink::~MoshLink() {
  if (server_ <= 0 || !ServerRunning(server_)) return;
  kill(server_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kServerEndWait;
  while (ServerRunning(server_) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
  if (ServerRunning(server_)) kill(server_, SIGKILL);
}

std::string MoshLink::Read(const char* name) const {
  std::ifstream in(work_ / name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<int> MoshLink::ExitStatus() const {
  const std::string status = Read("status");
  if (status.empty()) return std::nullopt;
  return std::stoi(status);
}

bool MoshLink::TerminalRestored() const {
  const std::string before = Read("stty-before");
  return !before.empty() && before == Read("stty-after");
}

}  // namespace vek::testing
