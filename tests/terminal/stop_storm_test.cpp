// Stops and continues that come in a storm: whatever their number, when the last
// one is a continue the shell runs on, takes the terminal back and redraws.

#include <signal.h>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/ended_cleanly.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::Await;
using demo::kPatience;

std::string ProcFile(int pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process state letter: R, S, T (stopped) ...
char State(int pid) {
  const std::string stat = ProcFile(pid, "stat");
  const auto after_name = stat.rfind(')');
  return after_name == std::string::npos || after_name + 2 >= stat.size() ? '?' : stat[after_name + 2];
}

TEST(StopStorm, EndingWithAContinueLeavesTheShellRunningAndRedrawn) {
  demo::DemoCopy folder;
  SessionOptions options = folder.Options();
  options.arguments = {options.program};
  options.program = RUN_IN_FOREGROUND_BINARY;
  TmuxSession session(options);
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const int parent = session.ProgramPid(kPatience);
  const int shell = std::stoi(ProcFile(parent, "task/" + std::to_string(parent) + "/children"));
  ASSERT_GT(shell, 0);
  // A few storms: one of them meets the shell inside its handling of a stop.
  for (int storm = 0; storm < 10; ++storm) {
    for (int round = 0; round < 20; ++round) {
      kill(shell, SIGTSTP);
      kill(shell, SIGCONT);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(session.WaitFor([&] { return State(shell) != 'T'; }, 3s)) << "stopped after storm " << storm;
    kill(shell, SIGCONT);  // so the rest of the test can go on either way
  }
  ASSERT_TRUE(session.WaitFor([&] { return session.AlternateScreen(); }, kPatience)) << session.Screen();
  Await(session, "Chess Tutor, coming soon");
  session.SendKey("Escape");
  Await(session, "Do you really want to quit the shell?");
  session.Type("y");
  ExpectEndedCleanly(session, kPatience);
}

}  // namespace
}  // namespace vek::testing
