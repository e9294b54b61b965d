// Stops and continues that come in a storm: whatever their number, when the last
// one is a continue the shell runs on, takes the terminal back and redraws.

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// What a stopped shell's /proc files say of it: its signal masks and the system
// call it stopped in, so a failure tells where the stop was taken.
std::string StoppedAt(int pid) {
  std::istringstream status(test_support::ProcFile(pid, "status"));
  std::string told;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Sig", 0) == 0 || line.rfind("ShdPnd", 0) == 0) told += " " + line;
  }
  return told + " syscall " + test_support::ProcFile(pid, "syscall");
}

// The demo's shell at its main menu, in the terminal's foreground below a parent
// that does nothing when it stops, as under a job-control shell.
struct StormedShell {
  StormedShell() {
    SessionOptions options = folder.Options();
    options.arguments = {options.program};
    options.program = RUN_IN_FOREGROUND_BINARY;
    session = std::make_unique<TmuxSession>(options);
    demo::MainMenu(*session);
    if (::testing::Test::HasFatalFailure()) return;
    const int parent = session->ProgramPid(kPatience);
    const std::string children = "task/" + std::to_string(parent) + "/children";
    pid = std::atoi(test_support::ProcFile(parent, children.c_str()).c_str());
  }

  // Twenty stops and continues, the continue last.
  void Storm() const {
    for (int round = 0; round < 20; ++round) {
      kill(pid, SIGTSTP);
      kill(pid, SIGCONT);
    }
  }

  // After the storm the shell runs within the time, or it was left stopped.
  bool RunsWithin(std::chrono::milliseconds time) const {
    const auto end = std::chrono::steady_clock::now() + time;
    while (State(pid) == 'T') {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // Back at the main menu, redrawn, and quit.
  void ExpectRedrawnAndQuits() const {
    ASSERT_TRUE(session->WaitFor([&] { return session->AlternateScreen(); }, kPatience)) << session->Screen();
    Await(*session, "Chess Tutor, coming soon");
    session->SendKey("Escape");
    Await(*session, "Do you really want to quit the shell?");
    session->Type("y");
    ExpectEndedCleanly(*session, kPatience);
  }

  demo::DemoCopy folder;
  std::unique_ptr<TmuxSession> session;
  int pid = 0;
};

TEST(StopStorm, EndingWithAContinueLeavesTheShellRunningAndRedrawn) {
  const StormedShell shell;
  if (HasFatalFailure()) return;
  ASSERT_GT(shell.pid, 0);
  // A few storms: one of them meets the shell inside its handling of a stop.
  for (int storm = 0; storm < 10; ++storm) {
    shell.Storm();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(shell.RunsWithin(3s)) << "stopped after storm " << storm << ":" << StoppedAt(shell.pid);
    kill(shell.pid, SIGCONT);  // so the rest of the test can go on either way
  }
  shell.ExpectRedrawnAndQuits();
}

// Several shells stormed at once, many times each: the load they make on one another
// is what lets a continue come at every point of the shell's handling of a stop, as
// under a busy machine. A continue that came just before the shell sent its stop
// again was removed by that stop before the shell could count it, which left a
// shell stopped in about one such storm in a hundred.
TEST(StopStormUnderLoad, NoStormEndingWithAContinueLeavesAShellStopped) {
  constexpr int kShells = 6;
  constexpr int kStorms = 60;
  std::vector<std::unique_ptr<StormedShell>> shells;
  for (int i = 0; i < kShells; ++i) {
    shells.push_back(std::make_unique<StormedShell>());
    if (HasFatalFailure()) return;
    ASSERT_GT(shells.back()->pid, 0);
  }
  std::mutex mutex;
  std::vector<std::string> left_stopped;
  std::vector<std::thread> stormers;
  for (int i = 0; i < kShells; ++i) {
    stormers.emplace_back([&, i] {
      const StormedShell& shell = *shells[static_cast<std::size_t>(i)];
      for (int storm = 0; storm < kStorms; ++storm) {
        shell.Storm();
        std::this_thread::sleep_for(50ms);
        if (!shell.RunsWithin(3s)) {
          const std::lock_guard<std::mutex> lock(mutex);
          left_stopped.push_back("shell " + std::to_string(i) + " after storm " + std::to_string(storm) + ":" +
                                 StoppedAt(shell.pid));
        }
        kill(shell.pid, SIGCONT);
      }
    });
  }
  for (std::thread& stormer : stormers) stormer.join();
  EXPECT_TRUE(left_stopped.empty()) << left_stopped.size() << " storms left a shell stopped, the first: "
                                    << left_stopped.front();
  for (const auto& shell : shells) shell->ExpectRedrawnAndQuits();
}

}  // namespace
}  // namespace vek::testing
