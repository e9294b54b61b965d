// How large the terminal must be for the grid, and the size notice's forms: each
// shown at exactly its own length, the next shorter one a column below it.

#include "platform/term/screen_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

TEST(SizeNotice, EachFormAtExactlyItsLengthAndTheNextOneColumnLess) {
  struct Case {
    int width, height, rows_needed;
    std::string notice;      // at exactly its length
    std::string one_less;    // a column narrower
  };
  const Case cases[] = {
      {74, 20, 24, "vekshell needs 80 x 24 characters (this terminal is 74 x 20); Ctrl-C quits",
       "vekshell needs 80 x 24 characters; Ctrl-C quits"},
      {47, 30, 24, "vekshell needs 80 x 24 characters; Ctrl-C quits", "needs 80 x 24; Ctrl-C quits"},
      {27, 10, 24, "needs 80 x 24; Ctrl-C quits", "80 x 24; Ctrl-C quits"},
      {21, 4, 24, "80 x 24; Ctrl-C quits", "80 x 24"},
      {7, 3, 24, "80 x 24", "80x24"},
      {5, 2, 24, "80x24", "80x2"},
      {5, 2, 25, "80x25", "80x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    ASSERT_EQ(static_cast<int>(c.notice.size()), c.width);
    EXPECT_EQ(SizeNotice(c.width, c.height, c.rows_needed), c.notice);
    EXPECT_EQ(SizeNotice(c.width - 1, c.height, c.rows_needed), c.one_less);
  }
  // Text on row 25 of an 80 x 24 terminal: the full sentence always fits.
  EXPECT_EQ(SizeNotice(80, 24, 25), "vekshell needs 80 x 25 characters (this terminal is 80 x 24); Ctrl-C quits");
  EXPECT_EQ(SizeNotice(0, 0, 24), "");
  EXPECT_EQ(SizeNotice(-3, 0, 24), "");
}

// With a set's words the notice is the size needed and the words, each CP437
// character one column however the terminal takes it; too narrow, the size alone.
TEST(SizeNotice, TheSetsWordsFollowTheSizeNeeded) {
  const Text words = "Zu klein f\x81r die Oberfl\x84" "che";  // für, Oberfläche: 27 characters
  struct Case {
    int width;
    bool utf8;
    std::string notice;
  };
  const Case cases[] = {
      {36, true, "80 x 24: Zu klein f\u00fcr die Oberfl\u00e4che"},
      {80, true, "80 x 24: Zu klein f\u00fcr die Oberfl\u00e4che"},
      {36, false, "80 x 24: Zu klein fur die Oberflache"},
      {35, true, "80 x 24"},
      {7, true, "80 x 24"},
      {6, true, "80x24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(SizeNotice(c.width, 20, 24, words, c.utf8), c.notice);
  }
  EXPECT_EQ(SizeNotice(74, 20, 24, Text(), true),
            "vekshell needs 80 x 24 characters (this terminal is 74 x 20); Ctrl-C quits")
      << "no words: the English forms";
}

// Row 25 may hold frame edges, shadows and blanks; any text there needs the row.
TEST(RowsNeeded, TwentyFourUnlessRowTwentyFiveShowsText) {
  struct Case {
    const char* what;
    Byte ch;
    Byte attr;
    int rows;
  };
  const Case cases[] = {
      {"blank", ' ', 0x07, 24},         {"blank in colour", ' ', 0x1F, 24}, {"NUL", 0x00, 0x07, 24},
      {"double frame edge", 0xCD, 0x1E, 24}, {"single corner", 0xD9, 0x1E, 24}, {"shade fill", 0xB1, 0x17, 24},
      {"full block", 0xDB, 0x07, 24},   {"a letter", 'A', 0x07, 25},        {"a letter in shadow", 'e', 0x07, 25},
      {"a digit", '7', 0x70, 25},       {"an umlaut", 0x84, 0x1F, 25},      {"an arrow", 0x19, 0x1F, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int column : {1, 40, 80}) {
      Grid grid;
      for (int col = 1; col <= kScreenColumns; ++col) grid.Set(kScreenRows, col, Cell{0xCD, 0x1E});
      grid.Set(kScreenRows, column, Cell{c.ch, c.attr});
      EXPECT_EQ(RowsNeeded(grid), c.rows) << "column " << column;
    }
  }
  // Text anywhere above row 25 does not matter.
  Grid grid;
  for (int row = 1; row < kScreenRows; ++row) grid.Set(row, 1, Cell{'X', 0x07});
  EXPECT_EQ(RowsNeeded(grid), 24);
}

}  // namespace
}  // namespace vek
