// Ending a process group the shell started: politely first, by force when needed,
// a stopped group included, and the leader reaped.
#include "platform/host/started_processes.h"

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

// In a child: a group of its own, its output nowhere, so a member left by a fault
// does not hold CTest's pipe open.
void LeadQuietGroup() {
  setpgid(0, 0);
  const int nowhere = open("/dev/null", O_WRONLY);
  dup2(nowhere, 1);
  dup2(nowhere, 2);
}

// A shell leading a group of its own, with the given traps, that then waits.
pid_t StartGroup(const char* traps) {
  const pid_t pid = fork();
  if (pid == 0) {
    LeadQuietGroup();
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

// ---------------------------------------------------------------------------------
// What a program leaves outside its group: a job in a group of its own (as a shell
// with job control leaves it) and a server in a session of its own.

struct Left {
  pid_t job = 0;
  pid_t server = 0;
};

// Runs a program that leaves both and ends; it is waited for, as a run's program is.
Left RunProgramLeaving(const char* traps) {
  int report[2];
  if (pipe(report) != 0) return {};
  const pid_t program = fork();
  if (program == 0) {
    LeadQuietGroup();
    Left left;
    left.job = fork();
    if (left.job == 0) {
      setpgid(0, 0);
      const std::string script = std::string(traps) + "while :; do sleep 1; done";
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    left.server = fork();
    if (left.server == 0) {
      setsid();
      execl("/bin/sleep", "sleep", "300", static_cast<char*>(nullptr));
      _exit(127);
    }
    (void)!write(report[1], &left, sizeof left);
    _exit(0);
  }
  close(report[1]);
  Left left;
  if (read(report[0], &left, sizeof left) != static_cast<ssize_t>(sizeof left)) left = {};
  close(report[0]);
  waitpid(program, nullptr, 0);
  usleep(200 * 1000);  // the traps are set
  return left;
}

struct LeftoverCase {
  const char* what;
  const char* traps;
  bool stopped;
};

const LeftoverCase kLeftovers[] = {
    {"Obliging", "", false},
    {"DeafToHangUpAndTerminate", "trap '' HUP TERM; ", false},
    {"Stopped", "", true},
};

void PrintTo(const LeftoverCase& c, std::ostream* out) { *out << c.what; }

class EndLeftoversTest : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(EndLeftoversTest, TheJobEndsAndIsReapedTheServerStaysUntilItEnds) {
  const LeftoverCase& c = GetParam();
  started_processes::BecomeSubreaper();
  const Left left = RunProgramLeaving(c.traps);
  ASSERT_GT(left.job, 0);
  ASSERT_GT(left.server, 0);
  if (c.stopped) {
    ASSERT_EQ(kill(-left.job, SIGSTOP), 0);
  }
  {
    const test_support::Deadline deadline(10s, "the leftovers to end", [left] { kill(-left.job, SIGKILL); });
    started_processes::EndLeftovers();
  }
  EXPECT_EQ(LiveMembers(left.job), 0);
  EXPECT_FALSE(test_support::StatOf(left.job).has_value()) << "the job was not reaped";
  EXPECT_TRUE(test_support::Running(left.server));
  if (LiveMembers(left.job) != 0) kill(-left.job, SIGKILL);
  // Once the server ends, the shell it was orphaned to reaps it at the next sweep.
  kill(left.server, SIGKILL);
  for (int tries = 0; tries < 500 && test_support::Running(left.server); ++tries) usleep(10 * 1000);
  started_processes::EndLeftovers();
  EXPECT_FALSE(test_support::StatOf(left.server).has_value()) << "the ended server was not reaped";
  waitpid(left.server, nullptr, WNOHANG);
}

INSTANTIATE_TEST_SUITE_P(Jobs, EndLeftoversTest, ::testing::ValuesIn(kLeftovers),
                         [](const ::testing::TestParamInfo<LeftoverCase>& info) { return info.param.what; });

// A group still registered (a printing command at work) is not a leftover.
TEST(EndLeftovers, ARegisteredGroupIsLeftToItsOwner) {
  started_processes::BecomeSubreaper();
  const pid_t leader = StartGroup("");
  ASSERT_GT(leader, 0);
  started_processes::Add(leader);
  {
    const test_support::Deadline deadline(10s, "the leftovers to end", [leader] { kill(-leader, SIGKILL); });
    started_processes::EndLeftovers();
  }
  EXPECT_TRUE(test_support::Running(leader));
  EXPECT_GE(LiveMembers(leader), 2);  // and its sleep 300
  const test_support::Deadline deadline(10s, "the group to end", [leader] { kill(-leader, SIGKILL); });
  started_processes::EndGroup(leader);
  started_processes::Remove(leader);
  EXPECT_EQ(LiveMembers(leader), 0);
}

// Members of a group the shell has become the reaper of are reaped as it ends:
// none is left a zombie (which would also keep the group alive through every grace).
TEST(EndGroup, OrphanedMembersAreReaped) {
  started_processes::BecomeSubreaper();
  const pid_t leader = fork();
  if (leader == 0) {
    LeadQuietGroup();
    execl("/bin/sh", "sh", "-c", "sleep 300 & exit 0", static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(leader, leader);
  usleep(200 * 1000);
  {
    const test_support::Deadline deadline(10s, "the group to end", [leader] { kill(-leader, SIGKILL); });
    started_processes::EndGroup(leader);
  }
  EXPECT_EQ(LiveMembers(leader), 0);
  EXPECT_EQ(waitpid(-leader, nullptr, WNOHANG), -1) << "a member was left a zombie";
}

}  // namespace
}  // namespace vek
