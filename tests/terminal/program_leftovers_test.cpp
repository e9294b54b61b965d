// What a program leaves behind on the shell's terminal: modes it switched on (the
// alternate screen, every kind of report, reverse video, a hidden cursor) are off
// again after the run, at the end and when a signal ends the shell while the
// program still holds the terminal; processes it left in other groups of the
// shell's session end with the run, while the shell's parent and siblings and a
// process that left the session stay.

#include <signal.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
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
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The private modes a program may switch on, as DECSET numbers: reverse video,
// application cursor keys, the cursor hidden (25 off), the alternate screen, every
// kind and form of mouse report, focus and paste reports.
constexpr const char* kProgramModesOn =
    "\\033[?5h\\033[?1h\\033=\\033[?25l\\033[?1049h\\033[?1000h\\033[?1002h\\033[?1003h\\033[?1005h\\033[?1006h"
    "\\033[?1015h\\033[?1004h\\033[?2004h";
const int kReportModes[] = {5, 1000, 1002, 1003, 1005, 1006, 1015, 1004, 2004};
constexpr const char* kModesMarker = "PROGRAM MODES ON";

// Everything written to the pane from now on, as the terminal receives it: what
// tmux itself cannot tell (focus and paste reports, reverse video, the forms of
// mouse report it does not know) is read from the bytes.
class PaneLog {
 public:
  PaneLog(TmuxSession& session, fs::path path) : path_(std::move(path)) {
    std::ofstream(path_, std::ios::trunc).flush();
    session.Tmux({"pipe-pane", "-O", "-t", "vek", "cat >> '" + path_.string() + "'"});
  }
  std::string Bytes() const { return Contents(path_); }

  // Each private mode set (h) or reset (l) after the first `after` in the log, as
  // the last sequence naming it left it.
  std::map<int, bool> ModesAfter(const std::string& after) const {
    const std::string log = Bytes();
    std::map<int, bool> modes;
    const std::size_t start = log.find(after);
    if (start == std::string::npos) return modes;
    for (std::size_t at = log.find("\033[?", start); at != std::string::npos; at = log.find("\033[?", at + 1)) {
      std::size_t end = at + 3;
      while (end < log.size() && (std::isdigit(static_cast<unsigned char>(log[end])) || log[end] == ';')) ++end;
      if (end >= log.size() || (log[end] != 'h' && log[end] != 'l')) continue;
      std::istringstream numbers(log.substr(at + 3, end - at - 3));
      for (std::string number; std::getline(numbers, number, ';');) {
        if (!number.empty()) modes[std::stoi(number)] = log[end] == 'h';
      }
    }
    return modes;
  }

  // True once mode was reset after the marker, whatever came next.
  bool ResetAfter(const std::string& marker, int mode) const {
    const std::string log = Bytes();
    const std::size_t start = log.find(marker);
    return start != std::string::npos && log.find("\033[?" + std::to_string(mode) + "l", start) != std::string::npos;
  }

 private:
  fs::path path_;
};

std::string Describe(const std::map<int, bool>& modes) {
  std::string text;
  for (const auto& [mode, on] : modes) text += std::to_string(mode) + (on ? "h " : "l ");
  return text;
}

// The modes as tmux has them for its pane: alternate screen, cursor, keypad and
// cursor keys, the mouse reports it knows.
std::string PaneFlags(TmuxSession& session) {
  return session.Tmux({"display-message", "-p", "-t", "vek",
                       "alternate=#{alternate_on} cursor=#{cursor_flag} keypad=#{keypad_flag} "
                       "cursor-keys=#{keypad_cursor_flag} mouse=#{mouse_any_flag}#{mouse_standard_flag}"
                       "#{mouse_button_flag}#{mouse_all_flag}#{mouse_utf8_flag}#{mouse_sgr_flag}"});
}
constexpr const char* kUsersFlags = "alternate=0 cursor=1 keypad=0 cursor-keys=0 mouse=000000\n";

// ---------------------------------------------------------------------------------
// A signal while the program holds the terminal, in its alternate screen with
// every report on and the cursor hidden: the user's terminal is given back whole,
// not only its tty modes.

class SignalWhileAProgramHoldsTheTerminal : public ::testing::TestWithParam<int> {};

TEST_P(SignalWhileAProgramHoldsTheTerminal, EveryModeOfTheProgramIsOff) {
  demo::DemoCopy folder;
  WriteStartFile(folder, std::string("printf '") + kProgramModesOn + "'\necho " + kModesMarker +
                             "\nwhile :; do sleep 1; done\n");
  TmuxSession session(folder.Options());
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  const PaneLog log(session, folder.Base() / "pane.log");
  demo::StartFromActionsMenu(session, kModesMarker);
  if (HasFatalFailure()) return;
  ASSERT_EQ(kill(session.ProgramPid(kPatience), GetParam()), 0);
  ExpectEndedCleanly(session, kPatience);
  EXPECT_TRUE(session.WaitFor([&] { return PaneFlags(session) == kUsersFlags; }, kPatience)) << PaneFlags(session);
  const auto all_off = [&] {
    const auto modes = log.ModesAfter("\033[?5h");
    for (int mode : kReportModes) {
      if (!modes.contains(mode) || modes.at(mode)) return false;
    }
    return true;
  };
  EXPECT_TRUE(session.WaitFor(all_off, kPatience)) << Describe(log.ModesAfter("\033[?5h"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileAProgramHoldsTheTerminal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// ---------------------------------------------------------------------------------
// A program that ends with the modes on: they are reset when the shell takes the
// terminal back, before it switches on its own again (the mouse, perhaps paste
// reports), and every one is off after the shell's end; on either back end.

class ProgramLeavesModes : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramLeavesModes, ResetOnTakeBackAndOffAtTheEnd) {
  demo::DemoCopy folder;
  WriteStartFile(folder, std::string("printf '") + kProgramModesOn + "'\necho " + kModesMarker + "\n");
  TmuxSession session(folder.Options({{"VEKSHELL_TERMINAL", GetParam()}}));
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  const PaneLog log(session, folder.Base() / "pane.log");
  demo::StartFromActionsMenu(session, "Press any key to continue.");
  if (HasFatalFailure()) return;
  session.Type("x");
  Await(session, "Start the program");
  if (HasFatalFailure()) return;
  for (int mode : kReportModes) {
    EXPECT_TRUE(session.WaitFor([&] { return log.ResetAfter(kModesMarker, mode); }, kPatience))
        << "mode " << mode << " after the run: " << Describe(log.ModesAfter(kModesMarker));
  }
  // What tmux knows of the pane: the menu on the alternate screen, no motion or
  // drag reports, no UTF-8 form.
  EXPECT_EQ(session.Tmux({"display-message", "-p", "-t", "vek",
                          "#{alternate_on} #{mouse_button_flag}#{mouse_all_flag}#{mouse_utf8_flag}"}),
            "1 000\n");
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
  EXPECT_TRUE(session.WaitFor([&] { return PaneFlags(session) == kUsersFlags; }, kPatience)) << PaneFlags(session);
  const auto all_off = [&] {
    const auto modes = log.ModesAfter(kModesMarker);
    for (int mode : kReportModes) {
      if (modes.contains(mode) && modes.at(mode)) return false;
    }
    return true;
  };
  EXPECT_TRUE(session.WaitFor(all_off, kPatience)) << Describe(log.ModesAfter(kModesMarker));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ProgramLeavesModes, ::testing::Values("direct", "curses"));

// The same modes left by what ran while the shell was stopped at its own screens:
// reset when it goes on and takes the terminal again.
class ModesLeftWhileStopped : public ::testing::TestWithParam<const char*> {};

TEST_P(ModesLeftWhileStopped, ResetWhenTheShellGoesOn) {
  demo::DemoCopy folder;
  SessionOptions options = folder.Options({{"VEKSHELL_TERMINAL", GetParam()}});
  // A user's shell with job control, which runs a program of its own at the stop.
  options.arguments = {"-mc",
                       std::string("\"$0\"; printf '") + kProgramModesOn + "\\033[?1049l\\033[?25h'; echo " +
                           kModesMarker + "; read answer; fg",
                       options.program};
  options.program = "/bin/sh";
  TmuxSession session(options);
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const PaneLog log(session, folder.Base() / "pane.log");
  session.SendKey("C-z");
  Await(session, kModesMarker);
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  Await(session, "Chess Tutor, coming soon");
  if (HasFatalFailure()) return;
  for (int mode : kReportModes) {
    EXPECT_TRUE(session.WaitFor([&] { return log.ResetAfter(kModesMarker, mode); }, kPatience))
        << "mode " << mode << " after the stop: " << Describe(log.ModesAfter(kModesMarker));
  }
  EXPECT_EQ(session.Tmux({"display-message", "-p", "-t", "vek",
                          "#{alternate_on} #{mouse_button_flag}#{mouse_all_flag}#{mouse_utf8_flag}"}),
            "1 000\n");
  session.SendKey("Escape");
  Await(session, "Do you really want to quit the shell?");
  session.Type("y");
  ExpectEndedCleanly(session, kPatience);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ModesLeftWhileStopped, ::testing::Values("direct", "curses"));

// ---------------------------------------------------------------------------------
// Processes left behind

// The shell started below a shell of its own, beside a process of that shell: the
// shell is no session leader, and its parent and sibling share its session.
SessionOptions BelowAParentWithASibling(const demo::DemoCopy& folder, const fs::path& sibling_pid) {
  SessionOptions options = folder.Options();
  options.arguments = {"-c", "sleep 300 & echo $! > '" + sibling_pid.string() + "'; \"$0\"; status=$?; kill $!; exit $status",
                       options.program};
  options.program = "/bin/sh";
  return options;
}

// A start file that turns on job control leaves a job in a process group of its
// own, which would write over the menu a moment later: it ends with the run. A
// process that left the session stays, and so do the shell's parent and sibling.
TEST(ProgramLeavesAJob, InAGroupOfItsOwnItEndsWithTheRun) {
  demo::DemoCopy folder;
  const fs::path pids = folder.Base() / "pids";
  const fs::path sibling_pid = folder.Base() / "sibling";
  // setsid forks when started as a job leading its group: the server says its pid.
  WriteStartFile(folder, "set -m\n(trap '' HUP; sleep 3; echo OVER THE MENU) &\necho $! > '" + pids.string() +
                             "'\nsetsid sh -c 'echo $$ >> \"$0\"; exec sleep 300' '" + pids.string() +
                             "' &\nwhile [ $(wc -l < '" + pids.string() + "') -lt 2 ]; do sleep 0.1; done\n"
                             "echo STAR CHART LEAVES A JOB\n");
  TmuxSession session(BelowAParentWithASibling(folder, sibling_pid));
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  demo::StartFromActionsMenu(session, "Press any key to continue.");
  if (HasFatalFailure()) return;
  int job = 0, server = 0, sibling = 0;
  std::istringstream(Contents(pids)) >> job >> server;
  std::istringstream(Contents(sibling_pid)) >> sibling;
  ASSERT_GT(job, 0);
  ASSERT_GT(server, 0);
  ASSERT_GT(sibling, 0);
  const auto job_group = test_support::StatOf(job);
  EXPECT_FALSE(test_support::Running(job)) << "the job, in group " << (job_group ? job_group->group : 0);
  EXPECT_TRUE(test_support::Running(server));
  EXPECT_TRUE(test_support::Running(sibling));
  const int parent = session.ProgramPid(kPatience);
  EXPECT_TRUE(test_support::Running(parent));
  kill(server, SIGKILL);
  if (test_support::Running(job)) kill(job, SIGKILL);
  session.Type("x");
  Await(session, "Start the program");
  EXPECT_FALSE(session.WaitForText("OVER THE MENU", 4s)) << session.Screen();
  QuitFromActionsMenu(session);
  ExpectEndedCleanly(session, kPatience);
}

// A signal during the run ends the job as well, before the terminal is given back.
TEST(ProgramLeavesAJob, ASignalDuringTheRunEndsItToo) {
  demo::DemoCopy folder;
  const fs::path pids = folder.Base() / "pids";
  WriteStartFile(folder, "set -m\n(trap '' HUP TERM; while :; do sleep 1; done) &\necho $! > '" + pids.string() +
                             "'\necho STAR CHART SLEEPS\nwhile :; do sleep 1; done\n");
  TmuxSession session(folder.Options());
  demo::ProgramRun(session);
  if (HasFatalFailure()) return;
  int job = 0;
  std::istringstream(Contents(pids)) >> job;
  ASSERT_GT(job, 0);
  ASSERT_EQ(kill(session.ProgramPid(kPatience), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_FALSE(test_support::Running(job));
  if (test_support::Running(job)) kill(job, SIGKILL);
  ExpectEndedCleanly(session, kPatience);
}

}  // namespace
}  // namespace vek::testing
