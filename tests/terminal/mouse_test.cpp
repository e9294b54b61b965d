// The mouse end to end: the shell asks the terminal for SGR mouse reports while it
// has the screen, and the reports tmux passes on pick items, move the bar, turn
// pages and stand for "any key". VEKSHELL_MOUSE=0 leaves the mouse to the terminal,
// and reporting is off whenever the terminal is not the shell's.

#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::Await;
using demo::kPatience;

// "11" while the pane reports clicks in the SGR form, "00" when not.
std::string MouseFlags(TmuxSession& session) {
  std::string flags = session.Tmux({"display-message", "-p", "-t", "vek", "#{mouse_standard_flag}#{mouse_sgr_flag}"});
  while (!flags.empty() && (flags.back() == '\n' || flags.back() == '\r')) flags.pop_back();
  return flags;
}

bool MouseFlagsBecome(TmuxSession& session, const std::string& flags) {
  return session.WaitFor([&] { return MouseFlags(session) == flags; }, kPatience);
}

// Row and column (from 1) of the first cell of text on the pane; 0, 0 when absent.
std::pair<int, int> Find(TmuxSession& session, const std::string& text) {
  const std::vector<std::string> lines = session.Lines();
  for (std::size_t r = 0; r < lines.size(); ++r) {
    std::size_t at = lines[r].find(text);
    if (at == std::string::npos) continue;
    int column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(lines[r][i]) & 0xC0) != 0x80) ++column;
    }
    return {static_cast<int>(r) + 1, column};
  }
  return {0, 0};
}

// A press and release of the left button, as the terminal reports them.
void Click(TmuxSession& session, int row, int column) {
  const std::string place = std::to_string(column) + ";" + std::to_string(row);
  session.Type("\x1b[<0;" + place + "M\x1b[<0;" + place + "m");
}

void ClickOn(TmuxSession& session, const std::string& text) {
  auto [row, column] = Find(session, text);
  ASSERT_NE(row, 0) << text << "\n" << session.Screen();
  Click(session, row, column + 1);
}

void Wheel(TmuxSession& session, bool up) { session.Type(up ? "\x1b[<64;40;12M" : "\x1b[<65;40;12M"); }

TEST(Mouse, ClicksPickInEveryPickListAndCountAsAnyKey) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::SetChoice(session);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(MouseFlagsBecome(session, "11")) << MouseFlags(session);
  // The set choice picks at once.
  ClickOn(session, "│Deutsch ");  // the item, not the text beside the list
  Await(session, "Bitte eine Taste drücken, oder");
  if (HasFatalFailure()) return;
  // The title waits for any key: a click is one.
  Click(session, 12, 40);
  Await(session, "Willkommen auf der Vekshell");
  Click(session, 3, 3);
  Await(session, "Vokabeltrainer, drei Sprachen");
  if (HasFatalFailure()) return;
  // The main menu: the clicked program opens.
  ClickOn(session, "Haushaltsbuch");
  Await(session, "Programm:  Haushaltsbuch");
  if (HasFatalFailure()) return;
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForTextGone("Programm:  Haushaltsbuch", kPatience)) << session.Screen();
  session.SendKey("Escape");
  Await(session, "Möchten Sie die Oberfläche wirklich verlassen?");
  if (HasFatalFailure()) return;
  // The quit question, a pick-at-once list too.
  auto [row, column] = Find(session, "Ja ");
  ASSERT_NE(row, 0) << session.Screen();
  Click(session, row, column);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_EQ(MouseFlags(session), "00");
}

TEST(Mouse, OtherClicksDoNothing) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const demo::PaneCells menu = demo::StillCells(session);
  Click(session, 1, 1);    // the title window's edge
  Click(session, 20, 70);  // beside the menu
  session.Type("\x1b[<2;12;12M\x1b[<2;12;12m");  // the right button on an item
  // The menu answers the key after them, so they have been read and passed over.
  session.SendKey("Escape");
  Await(session, "Do you really want to quit the shell?");
  if (HasFatalFailure()) return;
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitFor([&] { return demo::SameCells(demo::StillCells(session), menu, 25, 80); }, kPatience))
      << session.Screen();
}

TEST(Mouse, TheWheelMovesTheBarAndTurnsTheViewersPages) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  Wheel(session, false);
  Wheel(session, false);
  Wheel(session, true);
  session.SendKey("Enter");
  Await(session, "Program:  Word Trainer");
  if (HasFatalFailure()) return;
  session.Type("R");
  Await(session, "General notes");
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  Await(session, "How a lesson runs");
  if (HasFatalFailure()) return;
  Wheel(session, false);
  Await(session, "This is the second page of the notes.");
  if (HasFatalFailure()) return;
  EXPECT_EQ(session.Screen().find("How a lesson runs"), std::string::npos) << session.Screen();
  Wheel(session, true);
  Await(session, "How a lesson runs");
}

// The mouse modes go only to a terminal whose description has mouse reports; the
// old form of a report (ESC [ M and three bytes, as the linux console sends it) is
// taken whole as a click, never as typed characters.
TEST(Mouse, OnlyTerminalsWithAMouseGetItAndOldReportsAreClicks) {
  const std::pair<std::string, std::string> kCases[] = {{"tmux-256color", "11"}, {"linux", "11"}, {"vt220", "00"}};
  for (const auto& [term, flags] : kCases) {
    SCOPED_TRACE(term);
    demo::DemoCopy folder;
    TmuxSession session(folder.Options({{"TERM", term}}));
    demo::MainMenu(session);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(MouseFlagsBecome(session, flags)) << MouseFlags(session);
    if (flags == "00") continue;
    auto [row, column] = Find(session, "Chess Tutor");
    ASSERT_NE(row, 0) << session.Screen();
    auto report = [](int button, int r, int c) {
      return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + c) + static_cast<char>(32 + r);
    };
    session.Type(report(0, row, column + 1) + report(3, row, column + 1));
    Await(session, "Program:  Chess Tutor");
    if (HasFatalFailure()) return;
    session.SendKey("Escape");
    ASSERT_TRUE(session.WaitForTextGone("Program:  Chess Tutor", kPatience)) << session.Screen();
  }
}

// Reporting is on only while the shell shows its own screen: not during a program
// run, not while it is stopped, not after the end, not after a signal ends it,
// never with VEKSHELL_MOUSE=0.
TEST(Mouse, ReportingIsOffWheneverTheTerminalIsNotTheShells) {
  {
    demo::DemoCopy folder;
    TmuxSession session(folder.Options());
    demo::ActionsMenu(session);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(MouseFlagsBecome(session, "11")) << MouseFlags(session);
    demo::StartFromActionsMenu(session);
    if (HasFatalFailure()) return;
    EXPECT_EQ(MouseFlags(session), "00");
    session.SendKey("C-c");
    Await(session, "Press any key to continue.");
    EXPECT_EQ(MouseFlags(session), "00");
    session.Type("x");
    Await(session, "Start the program");
    EXPECT_TRUE(MouseFlagsBecome(session, "11")) << MouseFlags(session);
    kill(session.ProgramPid(), SIGTERM);
    ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
    EXPECT_EQ(MouseFlags(session), "00");
  }
  {
    demo::DemoCopy folder;
    SessionOptions options = folder.Options();
    // A user's shell with job control, which answers the stop with a line and fg.
    options.arguments = {"-mc", "\"$0\"; echo JOB STOPPED; read answer; fg", options.program};
    options.program = "/bin/sh";
    TmuxSession session(options);
    demo::MainMenu(session);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(MouseFlagsBecome(session, "11")) << MouseFlags(session);
    session.SendKey("C-z");
    Await(session, "JOB STOPPED");
    EXPECT_EQ(MouseFlags(session), "00");
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitFor([&] { return session.AlternateScreen(); }, kPatience)) << session.Screen();
    EXPECT_TRUE(MouseFlagsBecome(session, "11")) << MouseFlags(session);
  }
  {
    demo::DemoCopy folder;
    TmuxSession session(folder.Options({{"VEKSHELL_MOUSE", "0"}}));
    demo::MainMenu(session);
    if (HasFatalFailure()) return;
    EXPECT_EQ(MouseFlags(session), "00");
  }
}

}  // namespace
}  // namespace vek::testing
