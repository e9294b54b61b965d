// Ending a process group the shell started: politely first, by force when needed,
// a stopped group included, and the leader reaped.
#include "platform/run/started_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/deadline.h"
#include "tests/support/processes.h"

namespace vek {
namespace {

using namespace std::chrono_literals;

// A shell leading a group of its own, with the given traps, that then waits. Its
// output goes nowhere: a member left by a fault must not hold CTest's pipe open.
pid_t StartGroup(const char* traps) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 1);
    dup2(nowhere, 2);
    const std::string script = std::string(traps) + "sleep 300 & while :; do sleep 1; done";
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  usleep(200 * 1000);  // the traps are set
  return pid;
}

// Processes of the group that have not ended; zombies wait for their reaper.
int LiveMembers(pid_t group) {
  int live = 0;
  for (const pid_t pid : test_support::ProcessIds()) {
    const auto stat = test_support::StatOf(pid);
    if (stat && stat->group == group && stat->state != 'Z') ++live;
  }
  return live;
}

constexpr int kCaughtHangUp = 7;

struct GroupCase {
  const char* what;
  const char* traps;
  bool stopped;
  int ended_by;  // the signal that ends the leader; 0: it exits with kCaughtHangUp
};

// A stopped leader that catches SIGHUP (as DOSBox catches SIGTERM) only ends by it
// when the group is continued; else it would wait until SIGKILL.
const GroupCase kGroups[] = {
    {"Obliging", "", false, SIGHUP},
    {"DeafToHangUp", "trap '' HUP; ", false, SIGTERM},
    {"DeafToHangUpAndTerminate", "trap '' HUP TERM; ", false, SIGKILL},
    {"Stopped", "", true, SIGHUP},
    {"StoppedCatchingHangUp", "trap 'exit 7' HUP; ", true, 0},
};

class EndGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(EndGroupTest, NothingOfTheGroupIsLeftAndTheLeaderIsReaped) {
  const GroupCase& c = GetParam();
  const pid_t leader = StartGroup(c.traps);
  ASSERT_GT(leader, 0);
  if (c.stopped) {
    ASSERT_EQ(kill(-leader, SIGSTOP), 0);
  }
  int status = 0;
  {
    const test_support::Deadline deadline(10s, "the group to end", [leader] { kill(-leader, SIGKILL); });
    started_processes::EndGroup(leader, &status);
  }
  if (c.ended_by == 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kCaughtHangUp) << status;
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.ended_by) << status;
  }
  EXPECT_EQ(LiveMembers(leader), 0);
  EXPECT_NE(waitpid(leader, nullptr, WNOHANG), leader) << "the leader was not reaped";
  if (LiveMembers(leader) != 0) kill(-leader, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Groups, EndGroupTest, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.what; });

}  // namespace
}  // namespace vek
