// A started program and the terminal: the run screen it starts on, the terminal it
// gets back after Ctrl-Z and fg, a terminal it leaves non-blocking, and the end of
// everything the shell started when a signal ends the shell.

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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

namespace fs = std::filesystem;
using demo::Await;
using demo::kPatience;
using demo::QuitFromActionsMenu;
using demo::WriteStartFile;

std::string Contents(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The second run of the same program: the first run's lines are gone, the console
// lines stand from row 1 in bright white on black, the program's output below.
TEST(RunScreen, EveryRunStartsOnAClearedScreenWithTheConsoleLinesAtTheTop) {
  demo::DemoCopy folder;
  const fs::path count = folder.Base() / "count";
  WriteStartFile(folder, "n=$(( $(cat '" + count.string() + "' 2>/dev/null || echo 0) + 1 ))\necho $n > '" +
                             count.string() + "'\necho \"OUTPUT OF RUN $n\"\n");
  TmuxSession session(folder.Options());
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  for (int run = 1; run <= 2; ++run) {
    demo::StartFromActionsMenu(session, "OUTPUT OF RUN " + std::to_string(run));
    Await(session, "Press any key to continue.");
    if (HasFatalFailure()) return;
    const std::vector<std::string> expected = {
        "Vekshell demo disk - running the program.",
        "",
        "The program works in the target directory you chose.",
        "Whatever it writes appears below these lines.",
        "When it has finished, press any key",
        "to come back to the menu.",
        "",
        "OUTPUT OF RUN " + std::to_string(run),
        "Press any key to continue.",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      EXPECT_EQ(session.Line(row), expected[i] + std::string(80 - expected[i].size(), ' '))
          << "run " << run << ", row " << row << "\n" << session.Screen();
    }
    for (int row = 10; row <= 25; ++row) EXPECT_EQ(session.Line(row), std::string(80, ' ')) << session.Screen();
    EXPECT_EQ(session.CellAt(1, 1).PcAttribute(), Byte{0x0F}) << session.Screen();
    EXPECT_EQ(session.CellAt(5, 10).PcAttribute(), Byte{0x0F}) << session.Screen();
    session.Type("x");
    Await(session, "What's new");
  }
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
}

// Ctrl-Z stops the program and the shell as one job of the user's shell; after fg
// the program reads a line as before, with echo, line editing and Enter as a line
// end. At the shell's own screens Ctrl-Z and fg still restore and redraw.
TEST(RunSuspended, AfterFgTheProgramHasItsTerminalAsItHadIt) {
  demo::DemoCopy folder;
  WriteStartFile(folder, "echo STAR CHART SLEEPS\nread line\necho \"PROGRAM GOT $line\"\n");
  SessionOptions options = folder.Options();
  // A user's shell with job control, which answers each stop with a line and fg.
  options.arguments = {"-mc", "\"$0\"; echo JOB STOPPED; read answer; fg; echo JOB STOPPED; read answer; fg",
                       options.program};
  options.program = "/bin/sh";
  TmuxSession session(options);
  demo::ProgramRun(session);
  if (HasFatalFailure()) return;
  session.SendKey("C-z");
  Await(session, "JOB STOPPED");
  session.SendKey("Enter");
  if (HasFatalFailure()) return;
  session.Type("hello");
  session.SendKeys({"BSpace", "Enter"});
  Await(session, "PROGRAM GOT hell");
  Await(session, "Press any key to continue.");
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = session.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "hell" + std::string(76, ' ')), lines.end())
      << "echoed as edited\n" << session.Screen();
  session.Type("x");
  Await(session, "What's new");
  if (HasFatalFailure()) return;

  session.SendKey("C-z");
  ASSERT_TRUE(session.WaitFor([&] { return !session.AlternateScreen(); }, kPatience)) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitFor([&] { return session.AlternateScreen(); }, kPatience)) << session.Screen();
  Await(session, "What's new");
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
}

// After a program that leaves the terminal non-blocking the shell still waits for
// its key and goes on; it never takes the refused read for a lost terminal.
TEST(RunLeavesNonBlocking, TheShellWaitsForItsKeyAndGoesOn) {
  demo::DemoCopy folder;
  WriteStartFile(folder, std::string("exec '") + LEAVE_NONBLOCKING_BINARY + "'\n");
  TmuxSession session(folder.Options());
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  demo::StartFromActionsMenu(session, "LEFT NON-BLOCKING");
  Await(session, "Press any key to continue.");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(session.WaitForExit(500ms)) << session.Screen();
  session.Type("x");
  Await(session, "What's new");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(session.WaitForExit(500ms)) << session.Screen();
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
}

// The key after a run is read with the user's Esc delay: with ESCDELAY=1000, Esc
// and a letter typed soon after are one Alt key, which only goes back to the menu.
TEST(RunScreen, TheKeyAfterARunHasTheUsersEscDelay) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options({{"ESCDELAY", "1000"}}));
  demo::RunEnded(session);
  if (HasFatalFailure()) return;
  session.SendKey("Escape");
  std::this_thread::sleep_for(200ms);
  session.Type("R");
  Await(session, "Start the program");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(session.WaitForText("General notes", kQuietTime)) << session.Screen();
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
}

// What a program leaves running in its process group is ended with the run, before
// the shell's line after it; what it started in a session of its own stays.
TEST(RunLeavesProcesses, TheProgramsGroupEndsWithItsSessionsStay) {
  demo::DemoCopy folder;
  const fs::path pids = folder.Base() / "pids";
  WriteStartFile(folder, "trap '' HUP\nsleep 300 &\nleft=$!\nsetsid sleep 300 &\necho $left $! > '" + pids.string() +
                             "'\necho STAR CHART LEFT TWO\n");
  TmuxSession session(folder.Options());
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  demo::StartFromActionsMenu(session, "Press any key to continue.");
  if (HasFatalFailure()) return;
  int left = 0, server = 0;
  std::istringstream(Contents(pids)) >> left >> server;
  ASSERT_GT(left, 0);
  ASSERT_GT(server, 0);
  EXPECT_FALSE(test_support::Running(left));
  EXPECT_TRUE(test_support::Running(server));
  kill(server, SIGKILL);
  session.Type("x");
  Await(session, "Start the program");
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
}

// Modes a program leaves set (insert mode, origin mode in a scroll region, the
// line-drawing set as G0, autowrap off) are reset before the shell redraws: the
// actions menu comes back cell for cell as it was, on either back end.
class RunLeavesModes : public ::testing::TestWithParam<const char*> {};

TEST_P(RunLeavesModes, TheRedrawnScreenIsAsBefore) {
  demo::DemoCopy folder;
  WriteStartFile(folder, "printf '\\033[4h\\033[?6h\\033[5;10r\\033(0\\033[?7lMODES LEFT\\n'\n");
  TmuxSession session(folder.Options({{"VEKSHELL_TERMINAL", GetParam()}}));
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  const demo::PaneCells before = demo::StillCells(session);
  session.Type("S");
  Await(session, "C:\\DEMO\\TARGET");
  session.SendKey("Enter");
  Await(session, "Press any key to start");
  session.SendKey("Enter");
  // Capitals look the same in the line-drawing set; the shell's line after the run
  // does not, so the key for it is typed once the program has surely ended.
  Await(session, "MODES LEFT");
  std::this_thread::sleep_for(kQuietTime);
  session.Type("x");
  Await(session, "Start the program");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(session.WaitFor([&] { return demo::SameCells(demo::StillCells(session), before, 25, 80); }, kPatience))
      << session.Screen();
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, RunLeavesModes, ::testing::Values("direct", "curses"));

// ---------------------------------------------------------------------------------
// A signal that ends the shell ends the program first, however stubborn.

struct StubbornCase {
  const char* what;
  const char* traps;  // shell commands run by the program first
  int signal;         // sent to the shell
};

const StubbornCase kStubborn[] = {
    {"EndsOnHangUp", "", SIGTERM},
    {"IgnoresHangUp", "trap '' HUP\n", SIGHUP},
    {"IgnoresHangUpAndTerminate", "trap '' HUP TERM\n", SIGINT},
    {"IgnoresQuitToo", "trap '' HUP TERM QUIT\n", SIGQUIT},
};

void PrintTo(const StubbornCase& c, std::ostream* out) { *out << c.what; }

class SignalDuringARunEnds : public ::testing::TestWithParam<StubbornCase> {};

// The program and a process it started in the background: both are gone by the
// time the shell has ended, and the terminal is the user's again.
TEST_P(SignalDuringARunEnds, TheProgramsGroupThenTheShell) {
  const StubbornCase& c = GetParam();
  demo::DemoCopy folder;
  const fs::path pids = folder.Base() / "pids";
  WriteStartFile(folder, std::string(c.traps) + "sleep 300 &\necho $$ $! > '" + pids.string() +
                             "'\necho STAR CHART SLEEPS\nwhile :; do sleep 1; done\n");
  TmuxSession session(folder.Options());
  demo::ProgramRun(session);
  if (HasFatalFailure()) return;
  int program = 0, background = 0;
  std::istringstream(Contents(pids)) >> program >> background;
  ASSERT_GT(program, 0);
  ASSERT_GT(background, 0);
  const int shell = session.ProgramPid(kPatience);
  ASSERT_EQ(kill(shell, c.signal), 0);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_FALSE(test_support::Running(program));
  EXPECT_FALSE(test_support::Running(background));
  if (test_support::Running(program)) kill(program, SIGKILL);
  if (test_support::Running(background)) kill(background, SIGKILL);
  ExpectEndedCleanly(session, kPatience);
}

INSTANTIATE_TEST_SUITE_P(Programs, SignalDuringARunEnds, ::testing::ValuesIn(kStubborn),
                         [](const ::testing::TestParamInfo<StubbornCase>& info) { return info.param.what; });

// A printing command still at work when a signal ends the shell goes with it.
TEST(SignalDuringAPrint, TheCommandAndWhatItStartedEndWithTheShell) {
  demo::DemoCopy folder;
  const fs::path pids = folder.Base() / "pids";
  TmuxSession session(folder.Options(
      {{"VEKSHELL_PORTS", "LPT1=|sleep 300 & echo $$ $! > '" + pids.string() + "' && cat >/dev/null && wait"}}));
  demo::PortChoice(session);
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitFor([&] { return !Contents(pids).empty(); }, kPatience)) << session.Screen();
  int command = 0, background = 0;
  std::istringstream(Contents(pids)) >> command >> background;
  ASSERT_GT(command, 0);
  ASSERT_GT(background, 0);
  ASSERT_EQ(kill(session.ProgramPid(kPatience), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_FALSE(test_support::Running(command));
  EXPECT_FALSE(test_support::Running(background));
  if (test_support::Running(background)) kill(background, SIGKILL);
  ExpectEndedCleanly(session, kPatience);
}

}  // namespace
}  // namespace vek::testing
