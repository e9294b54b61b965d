// The terminal back ends end to end: the kit demo program inside tmux at 80 x 25, on
// the back end the terminal type calls for (direct where it speaks the common ANSI
// sequences in UTF-8, curses elsewhere) or the one VEKSHELL_TERMINAL names.
#include <signal.h>

#include <gtest/gtest.h>

#include "tests/terminal/ended_cleanly.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

SessionOptions Demo(const std::string& mode, std::vector<std::pair<std::string, std::string>> environment = {}) {
  SessionOptions options;
  options.program = KIT_DEMO_BINARY;
  options.arguments = {mode};
  options.environment = std::move(environment);
  return options;
}

// The demo window: columns 10-50, rows 5-12, window 1Fh, frame 1Eh, header 4Fh.
constexpr int kLeft = 10, kTop = 5, kRight = 50, kBottom = 12;

TEST(CursesTerminal, FramedWindowWithHeaderInColours) {
  TmuxSession tmux(Demo("frame"));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  EXPECT_EQ(tmux.CharAt(kTop, kLeft), "╒") << tmux.Screen();
  EXPECT_EQ(tmux.CharAt(kTop, kLeft + 1), "═");
  EXPECT_EQ(tmux.CharAt(kTop, kRight), "╕");
  EXPECT_EQ(tmux.CharAt(kTop + 1, kLeft), "│");
  EXPECT_EQ(tmux.CharAt(kBottom - 1, kRight), "│");
  EXPECT_EQ(tmux.CharAt(kBottom, kLeft), "╘");
  EXPECT_EQ(tmux.CharAt(kBottom, kLeft + 20), "═");
  EXPECT_EQ(tmux.CharAt(kBottom, kRight), "╛");
  std::string top = tmux.TextAt(kTop, kLeft, kRight - kLeft + 1);
  EXPECT_NE(top.find("Kit Demo"), std::string::npos) << top;
  EXPECT_EQ(tmux.TextAt(kTop + 2, kLeft + 3, 11), "Press a key");
  // Control codes and CP437 letters are shown as their PC glyphs.
  EXPECT_EQ(tmux.TextAt(kTop + 3, kLeft + 3, 10), "äöü ↑↓←⌂ ☺");

  auto cells = tmux.Cells();
  auto attr = [&](int row, int column) { return cells[row - 1][column - 1].PcAttribute(); };
  EXPECT_EQ(attr(kTop, kLeft), Byte{0x1E});
  EXPECT_EQ(attr(kBottom, kRight), Byte{0x1E});
  int header_column = kLeft;
  while (header_column < kRight && cells[kTop - 1][header_column - 1].text != "K") ++header_column;
  EXPECT_EQ(attr(kTop, header_column), Byte{0x4F});
  EXPECT_EQ(attr(kTop + 2, kLeft + 3), Byte{0x1F});  // bright white on blue
  EXPECT_EQ(attr(kTop + 1, kLeft + 1), Byte{0x1F});
  EXPECT_EQ(attr(kTop + 3, kLeft + 3), Byte{0x1A});
  // Black is drawn as black, never as the terminal's default background.
  EXPECT_EQ(attr(1, 1), Byte{0x07});
  EXPECT_EQ(attr(kBottom + 1, kLeft + 2), Byte{0x07});  // shadow below
  EXPECT_EQ(attr(kTop + 1, kRight + 1), Byte{0x07});    // shadow to the right

  tmux.SendKey("Enter");
  ExpectEndedCleanly(tmux);
  // The console lines given to Stop stay on the terminal.
  EXPECT_TRUE(tmux.WaitForText("kit demo ended")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("second line ä")) << tmux.Screen();
  EXPECT_FALSE(tmux.WaitForText("Press a key", 100ms));
}

// TERM=screen has 8 colours and 64 pairs: bright foregrounds come out as bold.
TEST(CursesTerminal, EightColourTerminal) {
  TmuxSession tmux(Demo("frame", {{"TERM", "screen"}}));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  auto cells = tmux.Cells();
  const PaneCell& text = cells[kTop + 1][kLeft + 2];
  EXPECT_TRUE(text.bold);
  EXPECT_EQ(text.foreground, 7);
  EXPECT_EQ(text.PcAttribute(), Byte{0x1F});
  EXPECT_EQ(cells[kTop - 1][kLeft - 1].PcAttribute(), Byte{0x1E});
  EXPECT_EQ(cells[kTop + 2][kLeft + 2].PcAttribute(), Byte{0x1A});
  EXPECT_EQ(cells[0][0].PcAttribute(), Byte{0x07});
  EXPECT_FALSE(cells[0][0].bold);
  tmux.SendKey("Enter");
  ExpectEndedCleanly(tmux);
}

struct KeyCase {
  std::string name;  // tmux key name, or literal text when literal is set
  std::string shown;
  bool literal = false;
};

void ExpectKeys(TmuxSession& tmux, const std::vector<KeyCase>& cases) {
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  for (const KeyCase& c : cases) {
    if (c.literal) {
      tmux.Type(c.name);
    } else {
      tmux.SendKey(c.name);
    }
    EXPECT_TRUE(tmux.WaitForText("Last " + c.shown, 2s)) << c.name << "\n" << tmux.Screen();
  }
}

TEST(CursesTerminal, KeysArriveAsPcCodes) {
  TmuxSession tmux(Demo("keys"));
  ExpectKeys(tmux, {{"Up", "00 48"},       {"Down", "00 50"},   {"Left", "00 4B"},  {"Right", "00 4D"},
                    {"Home", "00 47"},     {"End", "00 4F"},    {"PageUp", "00 49"}, {"PageDown", "00 51"},
                    {"IC", "00 52"},       {"DC", "00 53"},     {"F1", "00 3B"},    {"F5", "00 3F"},
                    {"F10", "00 44"},      {"Enter", "0D 00"},  {"BSpace", "08 00"}, {"Tab", "09 00"},
                    {"a", "61 00", true},  {"ä", "84 00", true}, {"Ü", "9A 00", true}, {"ß", "E1 00", true},
                    {"M-x", "00 2D"},      {"M-Y", "00 15"},    {"M-1", "00 78"},   {"M-Enter", "00 1C"},
                    {"Up", "00 48"}});
  tmux.SendKey("Escape");
  ExpectEndedCleanly(tmux);
}

// Inside tmux with TERM=xterm-256color, Home and End arrive as ESC [ 1 ~ and ESC [ 4 ~,
// which that terminal's description does not name.
TEST(CursesTerminal, HomeAndEndUnderAForeignTerm) {
  TmuxSession tmux(Demo("keys", {{"TERM", "xterm-256color"}}));
  ExpectKeys(tmux, {{"Home", "00 47"}, {"End", "00 4F"}, {"Up", "00 48"}, {"F2", "00 3C"},
                    {"\x1b[7~", "00 47", true}, {"\x1b[8~", "00 4F", true}});
  // An unknown sequence is dropped whole; none of its letters becomes a key.
  tmux.Type("\x1b[99~");
  tmux.SendKey("Down");
  EXPECT_TRUE(tmux.WaitForText("Last 00 50")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Key 39"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Key 7E"), std::string::npos) << tmux.Screen();
  tmux.SendKey("Escape");
  ExpectEndedCleanly(tmux);
}

// 80 x 24 is enough while row 25 holds no text; text there needs the 25th row and
// is never hidden. Smaller still, the notice waits for the size needed.
TEST(CursesTerminal, TooSmallTerminalWaitsForTheSizeNeeded) {
  struct Case {
    const char* mode;
    int rows;
    const char* notice;  // empty: the screen shows at once
  };
  const Case cases[] = {
      {"frame", 24, ""},
      {"frame", 23, "vekshell needs 80 x 24 characters (this terminal is 80 x 23); Ctrl-C quits"},
      {"bottom", 24, "vekshell needs 80 x 25 characters (this terminal is 80 x 24); Ctrl-C quits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " on " + std::to_string(c.rows) + " rows");
    SessionOptions options = Demo(c.mode);
    options.rows = c.rows;
    TmuxSession tmux(options);
    if (*c.notice == '\0') {
      ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
      EXPECT_EQ(tmux.CharAt(kBottom, kRight), "╛") << tmux.Screen();
      tmux.SendKey("Enter");
      ExpectEndedCleanly(tmux);
      continue;
    }
    ASSERT_TRUE(tmux.WaitForText(c.notice)) << tmux.Screen();
    EXPECT_FALSE(tmux.WaitForText("Press a key", 200ms));
    const auto read = tmux.ProgramBytesRead();
    tmux.SendKey("x");  // keys while the screen cannot be seen are dropped
    ASSERT_TRUE(tmux.WaitForBytesRead(read, 1)) << "read while the notice shows";
    tmux.Resize(80, 25);
    ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
    EXPECT_EQ(tmux.CharAt(kTop, kLeft), "╒") << tmux.Screen();
    if (std::string(c.mode) == "bottom") {
      EXPECT_EQ(tmux.TextAt(25, 12, 14), "Text on row 25") << tmux.Screen();
    }
    EXPECT_FALSE(tmux.WaitForText("Ctrl-C quits", 100ms));
    tmux.SendKey("Enter");
    ExpectEndedCleanly(tmux);
  }
}

TEST(CursesTerminal, ResizeRedrawsAtTheTopLeft) {
  TmuxSession tmux(Demo("keys"));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  tmux.Resize(100, 30);
  tmux.SendKey("Up");
  ASSERT_TRUE(tmux.WaitForText("Last 00 48")) << tmux.Screen();
  EXPECT_EQ(tmux.CharAt(kTop, kLeft), "╒") << tmux.Screen();
  EXPECT_EQ(tmux.CharAt(kBottom, kRight), "╛");
  // Beyond the 80 x 25 screen the terminal stays blank and uncoloured.
  EXPECT_EQ(tmux.CellAt(1, 81).background, -1);
  EXPECT_EQ(tmux.CellAt(26, 1).background, -1);
  EXPECT_EQ(tmux.TextAt(26, 1, 20), std::string(20, ' '));
  tmux.Resize(80, 23);
  ASSERT_TRUE(tmux.WaitForText("80 x 24")) << tmux.Screen();
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText("Kit Demo")) << tmux.Screen();
  EXPECT_EQ(tmux.CharAt(kBottom, kLeft), "╘");
  EXPECT_EQ(tmux.TextAt(kTop + 2, kLeft + 3, 9), "Key 00 48");
  tmux.SendKey("Escape");
  ExpectEndedCleanly(tmux);
}

TEST(CursesTerminal, InterruptRestoresTheTerminalAndEndsWithZero) {
  TmuxSession tmux(Demo("frame"));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  EXPECT_TRUE(tmux.AlternateScreen());
  tmux.SendKey("C-c");
  ExpectEndedCleanly(tmux);
}

TEST(CursesTerminal, TerminateAndHangUpRestoreTheTerminal) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    TmuxSession tmux(Demo("frame"));
    ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
    int pid = tmux.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, signal_number), 0);
    ExpectEndedCleanly(tmux);
  }
}

TEST(CursesTerminal, FaultRestoresTheTerminal) {
  TmuxSession tmux(Demo("fail"));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  tmux.SendKey("Enter");
  ExpectEndedCleanly(tmux);
  EXPECT_TRUE(tmux.WaitForText("internal error")) << tmux.Screen();
}

TEST(CursesTerminal, RunHandsTheTerminalOverAndTakesItBack) {
  TmuxSession tmux(Demo("run"));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  tmux.SendKey("Enter");
  // The console lines, then what the child printed, then console text written later.
  ASSERT_TRUE(tmux.WaitForText("press a key")) << tmux.Screen();
  EXPECT_FALSE(tmux.AlternateScreen());
  std::string screen = tmux.Screen();
  auto before = screen.find("before the run ä");
  auto child = screen.find("child ran: demo.bat");
  auto after = screen.find("press a key");
  EXPECT_TRUE(before < child && child < after) << screen;
  EXPECT_EQ(screen.find("╒"), std::string::npos) << screen;
  // The key is read from the bare tty, an extended key included.
  tmux.SendKey("Right");
  ASSERT_TRUE(tmux.WaitForText("Back, key 00 4D")) << tmux.Screen();
  EXPECT_TRUE(tmux.AlternateScreen());
  EXPECT_EQ(tmux.CharAt(kTop, kLeft), "╒") << tmux.Screen();
  EXPECT_EQ(tmux.TextAt(kTop + 1, kLeft + 1, 16), "before the run ä") << tmux.Screen();
  EXPECT_EQ(tmux.CellAt(kTop + 4, kLeft + 3).PcAttribute(), Byte{0x1F});
  tmux.SendKey("Enter");
  ExpectEndedCleanly(tmux);
}

// Ctrl-C while a child program runs ends the child, not the shell; the child gets
// its keyboard signals back in their default meaning.
TEST(CursesTerminal, InterruptDuringAChildIsTheChildsBusiness) {
  TmuxSession tmux(Demo("child"));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("child waits")) << tmux.Screen();
  tmux.SendKey("C-c");
  ASSERT_TRUE(tmux.WaitForText("press a key")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("child got"), std::string::npos) << tmux.Screen();
  EXPECT_FALSE(tmux.ExitStatus().has_value());
  tmux.SendKey("z");
  ASSERT_TRUE(tmux.WaitForText("Back, key 7A 00")) << tmux.Screen();
  tmux.SendKey("C-c");  // and afterwards Ctrl-C ends the shell again, restoring the terminal
  ExpectEndedCleanly(tmux);
}

TEST(CursesTerminal, ChildGetsTheTerminalInItsNormalMode) {
  TmuxSession tmux(Demo("child"));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("child waits")) << tmux.Screen();
  tmux.Type("hello");  // echoed and edited by the tty itself
  tmux.SendKeys({"BSpace", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("child got hell")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("press a key")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Back, key 0D 00")) << tmux.Screen();
  tmux.SendKey("Enter");
  ExpectEndedCleanly(tmux);
}

TEST(CursesTerminal, StartFailsCleanlyWithoutAKnownTerminal) {
  struct Case {
    std::string term;
    std::string message;
  };
  for (const Case& c : {Case{"", "TERM is not set"}, Case{"no-such-terminal", "no-such-terminal"}}) {
    TmuxSession tmux(Demo("frame", {{"TERM", c.term}}));
    ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
    EXPECT_EQ(tmux.ExitStatus(), 2);
    EXPECT_TRUE(tmux.TerminalRestored());
    EXPECT_TRUE(tmux.WaitForText(c.message)) << tmux.Screen();
    EXPECT_FALSE(tmux.WaitForText("Press a key", 100ms));
  }
}

// VEKSHELL_TERMINAL picks the back end: curses draws the same window on a terminal
// the shell could write itself; direct refuses a terminal it cannot write exactly.
TEST(CursesTerminal, EitherBackEndCanBeChosen) {
  struct Case {
    std::string choice;
    std::string locale;
    std::string message;  // empty: the window is drawn
  };
  const Case kCases[] = {
      {"curses", "C.UTF-8", ""},
      {"direct", "C.UTF-8", ""},
      {"curses", "C", ""},
      {"direct", "C", "cannot be written directly"},
      {"ncurses", "C.UTF-8", "VEKSHELL_TERMINAL must be"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.choice + " in " + c.locale);
    TmuxSession tmux(Demo("frame", {{"VEKSHELL_TERMINAL", c.choice}, {"LC_ALL", c.locale}}));
    if (!c.message.empty()) {
      ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
      EXPECT_EQ(tmux.ExitStatus(), 2);
      EXPECT_TRUE(tmux.TerminalRestored());
      EXPECT_TRUE(tmux.WaitForText(c.message)) << tmux.Screen();
      continue;
    }
    ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
    EXPECT_EQ(tmux.CharAt(kTop, kLeft), c.locale == "C" ? "┌" : "╒") << tmux.Screen();
    EXPECT_EQ(tmux.CellAt(kTop + 2, kLeft + 3).background, 4) << tmux.Screen();
    tmux.SendKey("Enter");
    ExpectEndedCleanly(tmux);
  }
}

TEST(CursesTerminal, StartFailsCleanlyWithoutATty) {
  SessionOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", "exec \"$0\" frame < /dev/null", KIT_DEMO_BINARY};
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 2);
  EXPECT_TRUE(tmux.WaitForText("must be a terminal")) << tmux.Screen();
}

// Without a UTF-8 locale, frames come from the terminal's line-drawing set and other
// glyphs from readable ASCII.
TEST(CursesTerminal, WithoutUtf8FramesUseLineDrawing) {
  TmuxSession tmux(Demo("frame", {{"LC_ALL", "C"}}));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  EXPECT_EQ(tmux.CharAt(kTop, kLeft), "┌") << tmux.Screen();
  EXPECT_EQ(tmux.CharAt(kTop, kLeft + 1), "─");
  EXPECT_EQ(tmux.CharAt(kBottom, kRight), "┘");
  EXPECT_EQ(tmux.CharAt(kTop + 1, kLeft), "│");
  EXPECT_EQ(tmux.TextAt(kTop + 3, kLeft + 3, 3), "aou");
  tmux.SendKey("Enter");
  ExpectEndedCleanly(tmux);
}

// A terminal without colours: bright is bold, a lit background inverse video.
TEST(CursesTerminal, MonochromeTerminal) {
  TmuxSession tmux(Demo("frame", {{"TERM", "vt100"}}));
  ASSERT_TRUE(tmux.WaitForText("Press a key")) << tmux.Screen();
  PaneCell text = tmux.CellAt(kTop + 2, kLeft + 3);
  EXPECT_TRUE(text.reverse);
  EXPECT_TRUE(text.bold);
  EXPECT_EQ(text.foreground, -1);
  PaneCell outside = tmux.CellAt(1, 1);
  EXPECT_FALSE(outside.reverse);
  EXPECT_FALSE(outside.bold);
  tmux.SendKey("Enter");
  ExpectEndedCleanly(tmux);
}

}  // namespace
}  // namespace vek::testing
