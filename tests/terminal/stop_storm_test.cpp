// Stops and continues that come in a storm: whatever their number, when the last
// one is a continue the shell runs on, takes the terminal back and redraws.

#include <signal.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "tests/support/processes.h"
#include "tests/terminal/demo_walk.h"
#include "tests/terminal/ended_cleanly.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::Await;
using demo::kPatience;

// The process state letter: R, S, T (stopped) ...; '?' when it is gone.
char State(int pid) {
  const auto stat = test_support::StatOf(pid);
  return stat ? stat->state : '?';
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
  const std::string children = "task/" + std::to_string(parent) + "/children";
  const int shell = std::atoi(test_support::ProcFile(parent, children.c_str()).c_str());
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
