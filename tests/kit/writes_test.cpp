/*
 * Drives a Kit on a scripted terminal and checks what ends up in its screen cells: clipped writes,
 * writes into windows, console lines and their scrolling, keys, and the handing over of the
 * terminal. The tests write through the kit, then compare rows, characters or attributes by screen
 * row and column, both counted from 1. While a window is open, the coordinates given to a write
 * count from its first inner cell, not from the screen's corner. Once the terminal is handed over,
 * the tests look at the terminal's own console output instead.
 */
#include <algorithm>

#include "kit_fixture.h"

namespace vek {
namespace {

TEST_F(KitTest, WritesClipAtTheScreenEdgeWhateverTheCoordinates) {
  // Columns 79 and 80 take "ab"; the "c" would be column 81 and is dropped, not wrapped to row 2.
  kit.WriteAt("abc", 1, 79, 0x0F);
  EXPECT_EQ(Row(1, 79, 80), "ab");
  kit.WriteAt("xyz", 0, -1, 0x0F);
  kit.WriteAt("xyz", 26, 1, 0x0F);
  kit.WriteAt("xyz", -1000000, 2000000000, 0x0F);
  // From column 70 to the edge there are 80 - 70 + 1 = 11 cells, so a huge count is cut to 11.
  kit.FillAt(1000000, '#', 25, 70, 0x0F);
  EXPECT_EQ(Row(25, 70, 80), Text(11, '#'));
  // A negative count fills nothing, and the cell keeps its blank.
  kit.FillAt(-5, '#', 24, 1, 0x0F);
  EXPECT_EQ(Char(24, 1), ' ');
  // Rows 23, 24 and 25 take "123"; the "45" would fall below the last row.
  kit.WriteDown("12345", 23, 80, 0x0F);
  EXPECT_EQ(Char(23, 80), '1');
  EXPECT_EQ(Char(25, 80), '3');
  EXPECT_EQ(Attr(23, 80), 0x0F);
}

// Cut at the interior's last column, not the frame's: nothing is left of the text
// on the screen once the window has gone; a window past the screen's edge cuts
// at the edge.
TEST_F(KitTest, WriteInsideStopsAtTheInteriorsLastColumn) {
  struct Case {
    const char* what;
    int left, right, column;
    Text text, shown;  // the row from the interior's first column to the window's right
  };
  // With the frame at 10 and 20, the interior is columns 11 to 19, nine cells, and the tenth
  // character compared is the right frame. Text from interior column 3 has seven cells left, hence
  // "abcdefg". In the last case the window starts at 70, so columns 71 to 80 show ten characters
  // and no frame.
  const Case kCases[] = {
      {"fits", 10, 20, 2, "abc", " abc     \xB3"},
      {"cut at the frame", 10, 20, 3, "abcdefghijk", "  abcdefg\xB3"},
      {"starts on the frame: nothing", 10, 20, 10, "abc", "         \xB3"},
      {"starts past the frame: nothing", 10, 20, 15, "abc", "         \xB3"},
      {"a window over the edge cuts at the screen's", 70, 90, 1, Text(30, 'x'), Text(10, 'x')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Grid before = kit.Screen();
    // The top frame is on row 3, so interior row 1 is screen row 4.
    Open(c.left, 3, c.right, 6);
    kit.WriteInside(c.text, 1, c.column, 0x2F);
    EXPECT_EQ(Row(4, c.left + 1, std::min(c.right, kScreenColumns)), c.shown);
    Close();
    EXPECT_EQ(kit.Screen(), before);
  }
}

TEST_F(KitTest, WriteDownPutsOneCharacterPerRow) {
  Open(5, 3, 71, 9);
  // Blanks are written on purpose: only the attribute can show where they went. Interior row 1,
  // column 1 is screen cell (4, 6), so rows 4 to 6 change and row 7 keeps the window's own 0x1F.
  kit.WriteDown("   ", 1, 1, 0x5F);
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(Attr(row, 6), 0x5F);
  EXPECT_EQ(Attr(7, 6), 0x1F);
}

TEST_F(KitTest, ClearWindowUsesTheTextAttribute) {
  Open(5, 3, 20, 9);
  kit.WriteAt("junk", 1, 1, 0x1F);
  kit.SetTextBackground(0);
  kit.SetTextColour(15);
  // The attribute is background * 16 + text colour, here 0 * 16 + 15 = 0x0F.
  EXPECT_EQ(kit.TextAttribute(), 0x0F);
  kit.ClearWindow();
  EXPECT_EQ(Row(4, 6, 9), "    ");
  EXPECT_EQ(Attr(4, 6), 0x0F);
  EXPECT_EQ(Char(3, 5), 0xD5);  // the frame stays
}

// The empty line moves the cursor from row 1 to row 2, and ConsoleWrite leaves it behind its text
// so that "." joins "Unable". The remembered lines follow the same rule: an empty line counts as
// one, a line written in two parts is one entry, and clearing the window forgets them.
TEST_F(KitTest, ConsoleLinesStandAtTheCursorAndAreRemembered) {
  kit.SetTextBackground(0);
  kit.SetTextColour(15);
  kit.ClearWindow();
  kit.ConsoleWriteLine("");
  kit.ConsoleWriteLine("File X not found");
  kit.ConsoleWrite("Unable");
  kit.ConsoleWriteLine(".");
  EXPECT_EQ(Row(2, 1, 16), "File X not found");
  EXPECT_EQ(Row(3, 1, 7), "Unable.");
  EXPECT_EQ(Attr(2, 1), 0x0F);
  EXPECT_EQ(kit.ConsoleLines(), (std::vector<Text>{"", "File X not found", "Unable."}));
  kit.ClearWindow();
  EXPECT_TRUE(kit.ConsoleLines().empty());
}

TEST_F(KitTest, ConsoleScrollsTheWindowAtItsBottom) {
  Open(1, 1, 10, 3, false);
  kit.ConsoleWriteLine("one");
  kit.ConsoleWriteLine("two");
  // "three" fills the bottom row, and its line end scrolls the window up by one: "one" is lost and
  // "four" lands on the freed row 3.
  kit.ConsoleWriteLine("three");
  kit.ConsoleWrite("four");
  EXPECT_EQ(Row(1, 1, 5), "two  ");
  EXPECT_EQ(Row(2, 1, 5), "three");
  EXPECT_EQ(Row(3, 1, 4), "four");
}

// An extended key arrives as a 0 followed by its code. WaitForKey swallows the 0 and returns the
// code, while ReadKey hands out both, one per call.
TEST_F(KitTest, WaitForKeyReturnsTheSecondCodeOfExtendedKeys) {
  terminal.Press(keys::kEnter);
  terminal.Press(keys::kEsc);
  terminal.PressExtended(keys::kUp);
  terminal.PressExtended(keys::kF1);
  EXPECT_EQ(WaitForKey(kit), 0x0D);
  EXPECT_EQ(WaitForKey(kit), 0x1B);
  EXPECT_EQ(WaitForKey(kit), 0x48);
  EXPECT_EQ(kit.ReadKey(), 0);
  EXPECT_EQ(kit.ReadKey(), 0x3B);
}

TEST_F(KitTest, DisplayKindFollowsTheTerminalsColours) {
  EXPECT_EQ(kit.DisplayKind(), kDisplayVga);
  ScriptedTerminal mono(false);
  Kit mono_kit(mono, clock);
  EXPECT_EQ(mono_kit.DisplayKind(), kDisplayMonochrome);
}

TEST_F(KitTest, TheTerminalIsHandedOverUntilTheScreenIsTakenBack) {
  Open(1, 1, 80, 25, false);
  kit.SetTextColour(15);
  kit.SetTextBackground(0);
  kit.ClearWindow();
  kit.ConsoleWriteLine("Starting");
  kit.HandOverTerminal();
  EXPECT_TRUE(terminal.suspended);
  EXPECT_EQ(terminal.console_output, "Starting\n");
  kit.ConsoleWrite("Press a key");
  terminal.Press('x');
  int presents = terminal.presents;
  WaitForKey(kit);
  EXPECT_EQ(terminal.presents, presents);  // nothing drawn over the program's output
  EXPECT_EQ(terminal.console_output, "Starting\nPress a key");
  // Closing the window is what takes the screen back, with a single resume.
  Close();
  EXPECT_FALSE(terminal.suspended);
  EXPECT_EQ(terminal.resumes, 1);
}

// A runner writes the lines it adds to the run screen by number; the kit writes
// them where the run screen's lines stand, in the set's words or else in English.
TEST_F(KitTest, TheRunnersLinesStandOnTheRunScreenInTheSetsWords) {
  struct Case {
    Text given;
    Text shown;
  };
  // Empty words count as not given, so the first case falls back to the English line.
  const Case cases[] = {{"", Text(OwnLineEnglish(kNoDisplayLine))}, {"Ohne Anzeige kein DOSBox", "Ohne Anzeige kein DOSBox"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    OwnWords words;
    words.Give(kNoDisplayLine, c.given);
    kit.SetOwnWords(words);
    Open(1, 1, 80, 25, false);
    kit.ClearWindow();
    // The terminal's output adds up over the cases, so it is emptied before each run.
    terminal.console_output.clear();
    kit.ConsoleWriteLine("Starting");
    kit.HandOverTerminal().WriteLine(kNoDisplayLine);
    EXPECT_EQ(terminal.console_output, "Starting\n" + c.shown + "\n");
    EXPECT_EQ(kit.ConsoleLines(), (std::vector<Text>{"Starting", c.shown})) << "it stays after the end";
    Close();
  }
}

// The words for the size notice go to the terminal, which shows the notice.
TEST_F(KitTest, TheSizeNoticesWordsGoToTheTerminal) {
  // Notes each call, so the test sees how often the words are passed on as well as what they are.
  // The first SetOwnWords has no words for the notice and still passes on an empty text.
  struct WordsTerminal : ScriptedTerminal {
    void SetSizeNoticeWords(const Text& words) override { notice_words.push_back(words); }
    std::vector<Text> notice_words;
  } words_terminal;
  Kit words_kit{words_terminal, clock};
  OwnWords words;
  words.Give(kNoDisplayLine, "Keine Anzeige");
  words_kit.SetOwnWords(words);
  words.Give(kSizeNoticeLine, "Zu klein");
  words_kit.SetOwnWords(words);
  EXPECT_EQ(words_terminal.notice_words, (std::vector<Text>{"", "Zu klein"}));
}

}  // namespace
}  // namespace vek
