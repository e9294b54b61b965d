// After the shell ends, the normal screen keeps what was written there (a program's
// output, the console lines of its run) and the cursor stands at the start of a
// fresh line below it, so the prompt that follows overwrites nothing.

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

bool Blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

void ExpectCursorOnAFreshLine(TmuxSession& session, bool right_below_the_text) {
  const PaneCursor cursor = session.Cursor();
  EXPECT_EQ(cursor.column, 1) << session.Screen();
  ASSERT_GE(cursor.row, 2) << session.Screen();
  if (right_below_the_text) {
    EXPECT_FALSE(Blank(session.Line(cursor.row - 1))) << "the text ends right above the cursor\n" << session.Screen();
  }
  for (int row = cursor.row; row <= 25; ++row) EXPECT_TRUE(Blank(session.Line(row))) << row << "\n" << session.Screen();
}

// Without an alternate screen the shell's own screen is the normal one: it keeps
// what lay under the title window, the screen as cleared at the start, and the
// cursor stands at its top-left corner, where the shell had it.
struct EndCase {
  const char* term;  // empty: tmux's own, with an alternate screen
  bool alternate_screen;
};

TEST(AfterTheEnd, TheNormalScreenStaysAndTheCursorIsOnAFreshLine) {
  const EndCase cases[] = {{"", true}, {"vt100", false}, {"linux", false}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(*c.term == '\0' ? "the terminal's own TERM" : c.term);
    demo::DemoCopy folder;
    std::vector<std::pair<std::string, std::string>> environment;
    if (*c.term != '\0') environment.emplace_back("TERM", c.term);
    TmuxSession session(folder.Options(environment));
    demo::RunEnded(session);
    if (HasFatalFailure()) return;
    session.Type("x");
    demo::Await(session, "Start the program");
    session.SendKeys({"Escape", "Escape"});
    demo::Await(session, "Do you really want to quit the shell?");
    session.Type("Y");
    ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
    EXPECT_TRUE(session.TerminalRestored());
    if (c.alternate_screen) {
      const std::string screen = session.Screen();
      EXPECT_NE(screen.find("|STAR CHART SLEEPS "), std::string::npos) << screen;
      // Whole, after the ^C the terminal echoed.
      EXPECT_NE(screen.find("Press any key to continue.    "), std::string::npos) << screen;
    }
    if (!c.alternate_screen) {
      for (int row = 1; row <= 25; ++row) EXPECT_TRUE(Blank(session.Line(row))) << row << "\n" << session.Screen();
      EXPECT_EQ(session.Cursor().row, 1) << session.Screen();
      EXPECT_EQ(session.Cursor().column, 1);
      continue;
    }
    ExpectCursorOnAFreshLine(session, c.alternate_screen);
  }
}

}  // namespace
}  // namespace vek::testing
