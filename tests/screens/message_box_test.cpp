/*
 * Draws the message box and the wait box through a Kit on a scripted terminal and compares the
 * resulting cells. A message box that is shown reads its key inside the call, so a key is queued
 * beforehand, and the layout checks use the picture the terminal kept, because the kit's own
 * screen is already restored. The wait box returns at once and is read from the live screen until
 * CloseWaitBox. Header and prompt come from the message table, which tests overwrite or clear to
 * reach the edge cases.
 */
#include "screens/message_box.h"

#include "screens_fixture.h"

namespace vek {
namespace {

class MessageBoxTest : public ScreensTest {
 protected:
  // Message 9 is the message box header, 18 its key prompt and 49 the wait box header. The layout
  // tests have the lengths 6, 4 and 11 written into their arithmetic, so a changed text needs
  // changed numbers there.
  MessageBoxTest() {
    messages.Set(9, "Notice");
    messages.Set(18, "Key!");
    messages.Set(49, "Please wait");
  }
  // Shows the box and keeps the screen as it stood while the box waited for its key.
  Grid ShowAndCapture(const Text& first, const Text& second, bool& shown) {
    // A box that is shown returns only after it has read a key, so the key has to be queued before
    // the call.
    terminal.Press('x');
    shown = ShowMessageBox(ui, first, second);
    // By now the box is gone from kit.Screen(); the terminal still holds the last picture
    // presented to it, the one with the box.
    return terminal.shown;
  }
  // The frame of a window from left, top to right, bottom in the frame attribute.
  void ExpectFrame(const Grid& g, int left, int top, int right, int bottom, Byte attr, const Text& header) {
    // Columns between the side frames. The header is centred in them, an odd remainder going to
    // the right: for columns 8 to 22 and 6 characters, room is 13 and the start is 9 + 7 / 2 = 12.
    int room = right - left - 1;
    int header_start = left + 1 + (room - static_cast<int>(header.size())) / 2;
    for (int column = left; column <= right; ++column) {
      Byte top_ch = column == left ? kTopLeft : column == right ? kTopRight : kHorizontal;
      Byte bottom_ch = column == left ? kBottomLeft : column == right ? kBottomRight : kHorizontal;
      // Header cells replace the frame line and have their own attribute, so they are left out
      // here and the callers check them.
      bool in_header = column >= header_start && column < header_start + static_cast<int>(header.size());
      if (!in_header) {
        EXPECT_EQ(g.At(top, column).ch, top_ch) << "top frame, column " << column;
        EXPECT_EQ(g.At(top, column).attr, attr) << "top frame, column " << column;
      }
      EXPECT_EQ(g.At(bottom, column).ch, bottom_ch) << "bottom frame, column " << column;
      EXPECT_EQ(g.At(bottom, column).attr, attr) << "bottom frame, column " << column;
    }
    // The corners were checked with the top and bottom lines, so only the rows between them
    // remain.
    for (int row = top + 1; row < bottom; ++row) {
      EXPECT_EQ(g.At(row, left).ch, kVertical) << "row " << row;
      EXPECT_EQ(g.At(row, right).ch, kVertical) << "row " << row;
      EXPECT_EQ(g.At(row, right).attr, attr) << "row " << row;
    }
  }
};

// One pair of line lengths and the box expected for it. L is the longer of the two: lines of 3 and
// 20 give a right frame at 20 + 12 = 32.
struct BoxCase {
  int first_length;
  int second_length;
  int right;        // L + 12
  bool has_shadow;  // only when right + 2 stays on the screen
};

TEST_F(MessageBoxTest, BoxFollowsTheLongerLineWithShadowOnlyWhereItFits) {
  // Either line may be the longer one. A right frame at 78 is the last with a shadow, which ends
  // at column 80; at 79 and 80 it would pass the edge, so there is none at all, not even below the
  // box.
  const BoxCase cases[] = {
      {10, 4, 22, true}, {3, 20, 32, true}, {66, 0, 78, true}, {67, 5, 79, false}, {12, 68, 80, false},
  };
  // The fixture turns shadows off, so this test has to ask for them.
  kit.shadow = true;
  for (const BoxCase& c : cases) {
    SCOPED_TRACE("lines of " + std::to_string(c.first_length) + " and " + std::to_string(c.second_length));
    PaintPattern();
    Grid before = kit.Screen();
    Text first(static_cast<std::size_t>(c.first_length), 'a');
    Text second(static_cast<std::size_t>(c.second_length), 'b');
    bool shown = false;
    Grid g = ShowAndCapture(first, second, shown);
    EXPECT_TRUE(shown);

    ExpectFrame(g, 8, 4, c.right, 11, kDistinctScheme.AlertFrame, "Notice");
    int room = c.right - 9;
    // The same centring as in ExpectFrame, worked out again because that helper skips the header
    // cells.
    int header_start = 9 + (room - 6) / 2;
    EXPECT_EQ(g.RowText(4, header_start, header_start + 5), "Notice");
    EXPECT_EQ(g.RowAttrs(4, header_start, header_start + 5), Repeat(kDistinctScheme.AlertHeader, 6));

    int width = c.right - 9;  // interior columns 9 .. right - 1
    // One blank, the line, then blanks up to the frame. With right at 22 the width is 13, so a
    // line of 10 is followed by 2 blanks. A full comparison also proves that nothing of the
    // pattern shows through.
    EXPECT_EQ(g.RowText(6, 9, c.right - 1), " " + first + Blanks(width - 1 - c.first_length));
    EXPECT_EQ(g.RowText(7, 9, c.right - 1), " " + second + Blanks(width - 1 - c.second_length));
    EXPECT_EQ(g.RowText(9, 9, c.right - 1), " Key!" + Blanks(width - 5));
    for (int row : {5, 8, 10}) EXPECT_EQ(g.RowText(row, 9, c.right - 1), Blanks(width)) << "row " << row;
    // Row 9 is missing here because the prompt in it has an attribute of its own, checked next.
    for (int row : {5, 6, 7, 8, 10})
      EXPECT_EQ(g.RowAttrs(row, 9, c.right - 1), Repeat(kDistinctScheme.AlertText, width)) << "row " << row;
    EXPECT_EQ(g.RowAttrs(9, 10, 13), Repeat(kDistinctScheme.AlertPrompt, 4));

    // The shadow recolours two columns right of the box and the row below it.
    for (int row = 5; row <= 12; ++row) {
      // The loop stops at the screen edge: with right at 79 only column 80 is compared, with right
      // at 80 nothing is. Without a shadow these cells must still be the pattern's.
      for (int column = c.right + 1; column <= c.right + 2 && column <= kScreenColumns; ++column) {
        Byte expected = c.has_shadow ? 0x07 : before.At(row, column).attr;
        EXPECT_EQ(g.At(row, column).attr, expected) << "row " << row << ", column " << column;
        EXPECT_EQ(g.At(row, column).ch, before.At(row, column).ch);
      }
    }
    // The shadow is set off from the box, so below it the first dark column is 10, two right of
    // the left frame.
    for (int column = 10; column <= c.right; ++column) {
      Byte expected = c.has_shadow ? 0x07 : before.At(12, column).attr;
      EXPECT_EQ(g.At(12, column).attr, expected) << "below the box, column " << column;
    }
    EXPECT_EQ(kit.Screen(), before) << "the box leaves the screen as it found it";
    EXPECT_EQ(kit.ShownWindowCount(), 0);
  }
}

// The interior ends at column 79 here, which gives 71 columns: one leading blank and at most 70
// characters. The cases put the overlong line first, second and in both places.
TEST_F(MessageBoxTest, LinesPastColumn68KeepTheBoxInsideTheScreen) {
  // L of 80 would put the right frame at column 92; it stops at the screen edge,
  // and both lines stop at the frame as the prompt does.
  struct Case {
    std::size_t first, second;
  };
  for (const Case& c : {Case{80, 5}, Case{71, 5}, Case{5, 75}, Case{72, 79}}) {
    SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
    messages.Set(18, Text(80, 'k'));
    bool shown = false;
    Grid g = ShowAndCapture(Text(c.first, 'a'), Text(c.second, 'b'), shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(g.RowText(4, 80, 80), "\xB8");
    EXPECT_EQ(g.RowText(11, 8, 8), "\xD4");
    EXPECT_EQ(g.RowText(11, 80, 80), "\xBE");
    for (int row = 5; row <= 10; ++row) EXPECT_EQ(g.RowText(row, 80, 80), "\xB3") << "row " << row;
    // What is left of each line after the cut: 80 becomes 70 and fills the row, 5 stays 5 and is
    // followed by 65 blanks.
    const std::size_t first = std::min<std::size_t>(c.first, 70), second = std::min<std::size_t>(c.second, 70);
    EXPECT_EQ(g.RowText(6, 9, 80), " " + Text(first, 'a') + Blanks(70 - static_cast<int>(first)) + "\xB3");
    EXPECT_EQ(g.RowText(7, 9, 80), " " + Text(second, 'b') + Blanks(70 - static_cast<int>(second)) + "\xB3");
    EXPECT_EQ(g.RowText(9, 9, 80), " " + Text(70, 'k') + "\xB3");
  }
}

TEST_F(MessageBoxTest, HeaderIsCutToTheTopFrameLine) {
  messages.Set(9, "A header much longer than the box");
  bool shown = false;
  Grid g = ShowAndCapture("ab", "", shown);  // right column 14: room for 5 characters
  // The literal is split because a hex escape takes in every hex digit after it, and the A would
  // be read as part of \xD5.
  EXPECT_EQ(g.RowText(4, 8, 14), "\xD5" "A hea" "\xB8");
}

// With L at 0 the right frame is at column 12, the narrowest box, with 3 interior columns. An
// empty header must leave the top line unbroken.
TEST_F(MessageBoxTest, EmptyMessagesStillShowTheBoxWithAPlainTopLine) {
  messages.Clear();
  bool shown = false;
  Grid g = ShowAndCapture("", "", shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(g.RowText(4, 8, 12), "\xD5\xCD\xCD\xCD\xB8");
  for (int row = 5; row <= 10; ++row) EXPECT_EQ(g.RowText(row, 9, 11), "   ") << "row " << row;
}

TEST_F(MessageBoxTest, EveryKindOfKeyEndsTheBoxAndExtendedKeysLeaveNothingBehind) {
  struct KeyCase {
    Key key;
    const char* name;
  };
  const KeyCase cases[] = {{keys::Char(13), "Enter"},       {keys::Char(27), "Esc"},
                           {keys::Char('q'), "a letter"},   {keys::Extended(keys::kF1), "F1"},
                           {keys::Extended(keys::kUp), "Up"}};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The second key shows how much was consumed: an extended key counts as one, so exactly 'z'
    // must remain.
    terminal.keys = {c.key, keys::Char('z')};
    EXPECT_TRUE(ShowMessageBox(ui, "one", "two"));
    // This has to stop the test on failure, since the read below relies on a key being queued.
    ASSERT_EQ(terminal.keys.size(), 1u);
    EXPECT_EQ(WaitForKey(kit), 'z') << "the next reader gets the next key, not half of the last";
  }
}

TEST_F(MessageBoxTest, BoxThatCannotBeMadeOrShownReadsNoKeyAndLeavesNothing) {
  PaintPattern();
  Grid before = kit.Screen();
  terminal.Press('x');
  // 0 makes the next window creation fail and -1 lifts that again, so the second call gets past
  // creation and fails at showing.
  kit.FailWindowsAfter(0);
  EXPECT_FALSE(ShowMessageBox(ui, "one", "two"));
  kit.FailWindowsAfter(-1);
  kit.FailShowsAfter(0);
  EXPECT_FALSE(ShowMessageBox(ui, "one", "two"));
  // The queued key must still be there: a box nobody saw must not swallow a key meant for the next
  // reader.
  EXPECT_EQ(terminal.keys.size(), 1u);
  EXPECT_EQ(kit.Screen(), before);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(MessageBoxTest, WaitBoxLayout) {
  PaintPattern();
  Grid before = kit.Screen();
  ASSERT_TRUE(OpenWaitBox(ui, "Loading"));
  const Grid& g = kit.Screen();
  ExpectFrame(g, 4, 13, 76, 17, kDistinctScheme.DialogFrame, "Please wait");
  // The interior runs from column 5 to 75, 71 columns, so the 11 characters of the header start at
  // 5 + 30 = 35.
  int header_start = 5 + (71 - 11) / 2;
  EXPECT_EQ(g.RowText(13, header_start, header_start + 10), "Please wait");
  EXPECT_EQ(g.RowAttrs(13, header_start, header_start + 10), Repeat(kDistinctScheme.DialogHeader, 11));
  EXPECT_EQ(g.RowText(14, 5, 75), Blanks(71));
  EXPECT_EQ(g.RowText(15, 5, 75), " Loading" + Blanks(63));
  EXPECT_EQ(g.RowText(16, 5, 75), Blanks(71));
  for (int row = 14; row <= 16; ++row) EXPECT_EQ(g.RowAttrs(row, 5, 75), Repeat(kDistinctScheme.DialogText, 71));
  EXPECT_TRUE(terminal.keys.empty()) << "the wait box waits for nothing";
  EXPECT_EQ(kit.ShownWindowCount(), 1);
  CloseWaitBox(ui);
  EXPECT_EQ(kit.Screen(), before);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

// Nothing else shows the screen while a file is read, so the box must stand on the
// terminal, shadow and all, the moment it is open.
TEST_F(MessageBoxTest, WaitBoxIsOnTheTerminalAsSoonAsItIsOpen) {
  PaintPattern();
  kit.shadow = true;
  kit.explode = true;
  kit.Flush();
  ASSERT_TRUE(OpenWaitBox(ui, "Loading"));
  // The test does not flush after opening, so the two agree only if OpenWaitBox itself brought the
  // finished box to the terminal.
  EXPECT_EQ(terminal.shown, kit.Screen()) << PrintableDump(terminal.shown);
  EXPECT_EQ(terminal.shown.RowText(15, 5, 13), " Loading ");
  // Row 18 is one below the bottom frame and column 78 two right of the right frame, the far
  // corner of the shadow.
  EXPECT_EQ(terminal.shown.At(18, 78).attr, 0x07) << "the shadow below the box";
  EXPECT_EQ(terminal.cursor_shown, (CursorState{15, 6, false})) << "hidden, on the text";
  CloseWaitBox(ui);
}

// The longest text that fits: it takes columns 6 to 75 and touches the right frame at 76, with the
// blank screen after it.
TEST_F(MessageBoxTest, WaitBoxHoldsSeventyCharactersInsideItsFrame) {
  ASSERT_TRUE(OpenWaitBox(ui, Text(70, 'w')));
  EXPECT_EQ(Row(15, 4, 77), Text("\xB3 ") + Text(70, 'w') + "\xB3 ");
  CloseWaitBox(ui);
}

TEST_F(MessageBoxTest, PromptAndWaitTextLongerThanTheirBoxStopAtTheFrameAndLeaveNothingBehind) {
  PaintPattern();
  Grid before = kit.Screen();
  messages.Set(18, Text(60, 'k'));
  bool shown = false;
  Grid g = ShowAndCapture("short", "line", shown);  // L = 5: interior to column 16
  ASSERT_TRUE(shown);
  // The right frame is at 5 + 12 = 17, so after the leading blank 7 of the 60 characters fit, in
  // columns 10 to 16.
  EXPECT_EQ(g.RowText(9, 10, 17), Text(7, 'k') + "\xB3");
  // This comparison also covers the cells outside the frame, which the row check above does not
  // read.
  EXPECT_EQ(kit.Screen(), before) << kit.Screen().Dump();

  ASSERT_TRUE(OpenWaitBox(ui, Text(90, 'w')));
  EXPECT_EQ(Row(15, 4, 77), Text("\xB3 ") + Text(70, 'w') + "\xB3" + Row(15, 77, 77));
  CloseWaitBox(ui);
  EXPECT_EQ(kit.Screen(), before) << kit.Screen().Dump();
}

TEST_F(MessageBoxTest, WaitBoxThatCannotBeMadeOrShownReportsFalse) {
  kit.FailWindowsAfter(0);
  EXPECT_FALSE(OpenWaitBox(ui, "Loading"));
  kit.FailWindowsAfter(-1);
  kit.FailShowsAfter(0);
  EXPECT_FALSE(OpenWaitBox(ui, "Loading"));
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  // Nothing was painted in this test, so the row must still be blank; text from a failed open
  // would show here.
  EXPECT_EQ(Row(15), Blanks(80));
}

// CloseWaitBox is given no window, so a message box shown in between has to remove exactly its own
// window. The two do not overlap: the message box ends at row 11 and the wait box starts at row
// 13.
TEST_F(MessageBoxTest, MessageBoxOverAWaitBoxLeavesTheWaitBoxForItsClose) {
  PaintPattern();
  Grid before = kit.Screen();
  ASSERT_TRUE(OpenWaitBox(ui, Text(70, 'w')));
  Grid with_wait_box = kit.Screen();

  messages.Set(9, "");
  bool shown = false;
  Grid g = ShowAndCapture("first line", "second", shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(g.RowText(6, 10, 19), "first line");
  EXPECT_EQ(g.RowText(15, 4, 77), with_wait_box.RowText(15, 4, 77)) << "the wait box stays visible below";
  // After its key the message box is gone and the wait box is the one window still shown.
  EXPECT_EQ(kit.Screen(), with_wait_box);
  EXPECT_EQ(kit.ShownWindowCount(), 1);

  CloseWaitBox(ui);
  EXPECT_EQ(kit.Screen(), before);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

// The cursor, hidden, stands on the prompt's first character while the box waits.
TEST_F(MessageBoxTest, TheHiddenCursorStandsOnThePrompt) {
  bool shown = false;
  ShowAndCapture("First line", "Second", shown);
  ASSERT_TRUE(shown);
  // Box from column 8, row 4: interior row 5, column 2 is screen row 9, column 10.
  EXPECT_EQ(terminal.cursor_shown, (CursorState{9, 10, false}));
  EXPECT_EQ(terminal.shown.At(9, 10), (Cell{'K', kDistinctScheme.AlertPrompt}));
}

}  // namespace
}  // namespace vek
