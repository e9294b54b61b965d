// The capture parser decides every colour assertion, so it is checked on its own;
// and the servers of the sessions must not outlive a test run.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/deadline.h"
#include "tests/support/processes.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;

TEST(StyledCapture, ColoursCarryAcrossCellsAndLines) {
  // As tmux 3.3 writes it for TERM=screen and tmux-256color.
  const std::string capture =
      "\x1b[1m\x1b[37m\x1b[44mAB \x1b[0m\x1b[39m\x1b[49m x\x1b[97m\x1b[41m\xe2\x95\x90\n"
      "Q\x1b[38;5;200m\x1b[49mZ\n"
      "\x1b[7m\x1b[30;46mr\x1b[m.\n";
  auto cells = ParseStyledCapture(capture, 6, 4);
  ASSERT_EQ(cells.size(), 4u);
  ASSERT_EQ(cells[0].size(), 6u);
  EXPECT_EQ(cells[0][0].text, "A");
  EXPECT_EQ(cells[0][0].PcAttribute(), Byte{0x1F});  // bold white on blue
  EXPECT_EQ(cells[0][2].PcAttribute(), Byte{0x1F});  // a coloured blank
  EXPECT_EQ(cells[0][3].background, -1);
  EXPECT_FALSE(cells[0][3].PcAttribute().has_value());
  EXPECT_EQ(cells[0][5].text, "═");
  EXPECT_EQ(cells[0][5].PcAttribute(), Byte{0x4F});  // colour 15 on red
  EXPECT_EQ(cells[1][0].foreground, 15);             // the style goes on into the next line
  EXPECT_EQ(cells[1][1].foreground, 200);
  EXPECT_FALSE(cells[1][1].PcAttribute().has_value());
  EXPECT_TRUE(cells[2][0].reverse);
  EXPECT_EQ(cells[2][0].PcAttribute(), Byte{0x30});
  EXPECT_FALSE(cells[2][1].reverse);
  EXPECT_EQ(cells[2][1].foreground, -1);
  EXPECT_EQ(cells[2][5].text, " ");  // short lines are filled with blanks
  EXPECT_EQ(cells[3][0].text, " ");
}

// A test killed by its time-out runs no destructor: its server lives on, with its
// socket in the folder of this build tree (here a folder of its own inside it), and
// the first step of the next run ends it.
TEST(TmuxServers, OneLeftByAKilledTestIsEndedByTheNextRun) {
  const fs::path servers = fs::path(VEKSHELL_TMUX_SERVERS) / ("killed-" + std::to_string(getpid()));
  int report[2];
  ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);  // else the server keeps it open
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    SessionOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", "echo waiting; exec sleep 100"};
    options.servers = servers;
    TmuxSession session(options);
    session.WaitForText("waiting");
    const std::string paths = session.Socket() + "\n" + session.WorkDirectory().string();
    if (write(report[1], paths.data(), paths.size()) < 0) _exit(1);
    kill(getpid(), SIGKILL);
  }
  close(report[1]);
  std::string paths;
  {
    const test_support::Deadline deadline(30s, "the test that is killed", [child] { kill(child, SIGKILL); });
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) paths.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    waitpid(child, nullptr, 0);
  }
  const std::string socket = paths.substr(0, paths.find('\n'));
  const std::string work = paths.find('\n') == std::string::npos ? "" : paths.substr(paths.find('\n') + 1);
  if (!work.empty()) fs::remove_all(work);  // the killed test's, left like its server
  ASSERT_EQ(fs::path(socket).parent_path(), servers) << paths;

  const int server = std::atoi(RunProgram({"tmux", "-S", socket, "display-message", "-p", "#{pid}"}).output.c_str());
  ASSERT_TRUE(test_support::Running(server)) << "the server outlived its test";
  // Only this folder: the build tree's own holds the servers of tests running now.
  EXPECT_EQ(RunProgram({VEKSHELL_CMAKE, "-DFOLDER=" + servers.string(), "-P", END_LEFT_SERVERS}).status, 0);
  for (int wait = 0; wait < 500 && test_support::Running(server); ++wait) usleep(10000);
  EXPECT_FALSE(test_support::Running(server)) << "the server was not ended";
  EXPECT_TRUE(fs::is_empty(servers));
  fs::remove_all(servers);
}

}  // namespace
}  // namespace vek::testing
