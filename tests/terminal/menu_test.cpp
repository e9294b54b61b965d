// The main menu end to end on the demo catalogue: from the set choice through the
// title and the introduction to the menu, a program's actions menu and notes, and
// the quit question, ending with exit status 0 and the terminal given back.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shipped_demo.h"
#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;

class MenuEndToEnd : public ::testing::Test {
 protected:
  SessionOptions Options() const {
    SessionOptions options;
    options.folder = demo_.Path();
    return options;
  }

  static void ReachTheMenu(TmuxSession& session) { demo::MainMenu(session); }

  ShippedDemoFolder demo_;

  // The pane once it has stopped changing: windows grow and shrink in steps.
  static std::vector<std::string> StillScreen(TmuxSession& session) {
    std::vector<std::string> last = session.Lines();
    session.WaitFor([&] {
      std::this_thread::sleep_for(100ms);
      std::vector<std::string> now = session.Lines();
      bool same = now == last;
      last = now;
      return same;
    });
    return last;
  }

  static std::optional<Byte> Attribute(TmuxSession& session, int row, int column) {
    return session.CellAt(row, column).PcAttribute();
  }
};

TEST_F(MenuEndToEnd, MenuActionsNotesAndQuit) {
  TmuxSession session(Options());
  ReachTheMenu(session);

  // The frame with the key-hint header, the heads and the four programs.
  EXPECT_NE(session.Line(5).find("Select <↑>, <↓>, Open <ENTER>, Quit <ESC>"), std::string::npos)
      << session.Screen();
  EXPECT_EQ(session.TextAt(10, 6, 7), "Program") << session.Screen();
  EXPECT_EQ(session.TextAt(12, 6, 23), "Star Chart, Version 1.2") << session.Screen();
  EXPECT_EQ(session.TextAt(14, 6, 26), "Ledger, household accounts") << session.Screen();
  EXPECT_EQ(Attribute(session, 12, 6), Byte{0x1E});  // the bar on program 1
  EXPECT_EQ(Attribute(session, 14, 6), Byte{0x3E});
  EXPECT_EQ(Attribute(session, 7, 6), Byte{0x3E});

  // The first letter opens Ledger's actions menu at once.
  session.Type("L");
  ASSERT_TRUE(session.WaitForText("Program:  Ledger")) << session.Screen();
  // The items come last, after the pick window has grown.
  ASSERT_TRUE(session.WaitForText("What's new")) << session.Screen();
  EXPECT_EQ(session.TextAt(12, 7, 14), "Read the notes") << session.Screen();
  EXPECT_EQ(Attribute(session, 12, 7), Byte{0x1E});

  // Notes: with two sets the general notes page first, then the program's own.
  session.Type("R");
  ASSERT_TRUE(session.WaitForText("General notes")) << session.Screen();
  EXPECT_EQ(session.CharAt(1, 1), "╒");
  EXPECT_EQ(session.CharAt(25, 80), "╛");
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText("Ledger keeps a book")) << session.Screen();
  EXPECT_NE(session.Line(1).find("Notes - Ledger"), std::string::npos) << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText("Program:  Ledger")) << session.Screen();

  // Esc leaves the actions menu; the bar stays on Ledger.
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForTextGone("Read the notes")) << session.Screen();
  EXPECT_TRUE(session.WaitFor([&] { return Attribute(session, 14, 6) == Byte{0x1E}; })) << session.Screen();
  EXPECT_EQ(Attribute(session, 12, 6), Byte{0x3E});

  // F1 and a letter that starts no program change nothing.
  const std::vector<std::string> menu = StillScreen(session);
  session.SendKey("F1");
  session.Type("q");
  EXPECT_FALSE(session.WaitFor([&] { return session.Lines() != menu; }, 300ms)) << session.Screen();

  // No at the quit question keeps the menu; the first letter of "Yes" quits.
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText("Do you really want to quit the shell?")) << session.Screen();
  session.Type("N");
  ASSERT_TRUE(session.WaitForTextGone("Do you really want to quit")) << session.Screen();
  EXPECT_TRUE(StillScreen(session) == menu) << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText("Do you really want to quit the shell?")) << session.Screen();
  session.Type("y");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Line(row), std::string(80, ' ')) << session.Screen();
}

TEST_F(MenuEndToEnd, StartWithoutStartFileShowsTheStopPage) {
  TmuxSession session(Options());
  ReachTheMenu(session);
  session.Type("C");
  ASSERT_TRUE(session.WaitForText("Program:  Chess Tutor")) << session.Screen();
  session.Type("S");
  ASSERT_TRUE(session.WaitForText("Not available yet")) << session.Screen();
  EXPECT_FALSE(session.WaitForText("Working path:", 200ms)) << "no target directory dialog";
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText("Program:  Chess Tutor")) << session.Screen();
  session.SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(session.WaitForText("Do you really want to quit the shell?")) << session.Screen();
  session.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}

}  // namespace
}  // namespace vek::testing

namespace vek::testing {
namespace {

// Alt with a letter is one key, neither Esc nor the letter: any key at the title
// prompt, nothing in the menu's pick list (no quit question, no program opened).
TEST_F(MenuEndToEnd, AltLettersAreOneKeyNeitherEscNorTheLetter) {
  TmuxSession session(Options());
  demo::Title(session);
  if (HasFatalFailure()) return;
  session.SendKey("M-x");
  ASSERT_TRUE(session.WaitForText("Welcome to the Vekshell")) << session.Screen();
  EXPECT_FALSE(session.ExitStatus().has_value());
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("Chess Tutor, coming soon")) << session.Screen();
  const std::vector<std::string> menu = StillScreen(session);
  session.SendKeys({"M-y", "M-S", "M-q"});
  EXPECT_FALSE(session.WaitFor([&] { return session.Lines() != menu; }, 500ms)) << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText("Do you really want to quit the shell?")) << session.Screen();
  session.Type("y");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// An empty ESCDELAY counts as unset: Esc answers at once, so a key typed well
// after it is a key of its own, not Alt with it.
TEST_F(MenuEndToEnd, AnEmptyEscDelayLeavesEscQuick) {
  SessionOptions options = Options();
  options.environment = {{"ESCDELAY", ""}};
  TmuxSession session(options);
  demo::Title(session);
  if (HasFatalFailure()) return;
  session.SendKey("Escape");
  std::this_thread::sleep_for(300ms);
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}


// ESCDELAY says how long Esc waits for the rest of a key, on the terminal the shell
// writes directly too. With a second, a letter 300 ms after Esc is Alt with it: any
// key at the title prompt. Unset, the shell's own short wait holds: Esc stands alone
// and ends the shell at the prompt.
TEST_F(MenuEndToEnd, EscDelayDecidesWhetherALateLetterIsAltWithEsc) {
  struct Case {
    const char* setting;
    bool alt;
  };
  for (const Case& c : {Case{"export ESCDELAY=1000", true}, Case{"unset ESCDELAY", false}}) {
    SCOPED_TRACE(c.setting);
    SessionOptions options = Options();
    options.program = "/bin/sh";
    options.arguments = {"-c", std::string(c.setting) + "; exec \"$0\"", VEKSHELL_BINARY};
    options.environment = {{"VEKSHELL_TERMINAL", "direct"}};
    TmuxSession session(options);
    demo::Title(session);
    if (HasFatalFailure()) return;
    session.SendKey("Escape");
    std::this_thread::sleep_for(300ms);
    session.Type("x");
    if (c.alt) {
      ASSERT_TRUE(session.WaitForText("Welcome to the Vekshell")) << session.Screen();
      EXPECT_FALSE(session.ExitStatus().has_value());
    } else {
      ASSERT_TRUE(session.WaitForExit()) << session.Screen();
      EXPECT_EQ(session.ExitStatus(), 0);
    }
  }
}

}  // namespace
}  // namespace vek::testing
