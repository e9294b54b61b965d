// Ending a process group the shell started: politely first, by force when needed,
// a stopped group included, and the leader reaped.
#include "platform/run/started_processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vek {
namespace {

// A shell leading a group of its own, with the given traps, that then waits.
pid_t StartGroup(const char* traps) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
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
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat(std::istreambuf_iterator<char>(in), {});
    const auto after_name = stat.rfind(')');
    if (after_name == std::string::npos) continue;
    std::istringstream fields(stat.substr(after_name + 2));
    char state = 0;
    long parent = 0, process_group = 0;
    fields >> state >> parent >> process_group;
    if (process_group == group && state != 'Z') ++live;
  }
  return live;
}

struct GroupCase {
  const char* what;
  const char* traps;
  bool stopped;
  int ended_by;  // the signal that ends the leader
};

const GroupCase kGroups[] = {
    {"Obliging", "", false, SIGHUP},
    {"DeafToHangUp", "trap '' HUP; ", false, SIGTERM},
    {"DeafToHangUpAndTerminate", "trap '' HUP TERM; ", false, SIGKILL},
    {"Stopped", "", true, SIGHUP},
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
  started_processes::EndGroup(leader, &status);
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), c.ended_by);
  }
  EXPECT_EQ(LiveMembers(leader), 0);
  EXPECT_NE(waitpid(leader, nullptr, WNOHANG), leader) << "the leader was not reaped";
}

INSTANTIATE_TEST_SUITE_P(Groups, EndGroupTest, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.what; });

}  // namespace
}  // namespace vek
