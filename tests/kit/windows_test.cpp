/*
 * Checks the kit's windows cell by cell: frames, headers, shadows, stacking, moving, the explode
 * effect, and closing by hand or through a holder. Shown windows form a stack; showing one keeps
 * what lies beneath it, hiding the top one puts that back, and writes go to the interior of the
 * window on top. Many tests therefore take a grid before and compare it after, often over a
 * painted pattern so that a wrongly restored cell stands out. Time and display are followed
 * through the pauses the clock records and the terminal's count of presents. Screen places count
 * from 1, the row before the column.
 */
#include "kit_fixture.h"

#include "platform/kit/window.h"

namespace vek {
namespace {

// Ten cells, corners included, to fit a window from column 5 to 14.
const Text kFrameTop = "\xD5\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB8";

TEST_F(KitTest, FrameCornersLinesAndInterior) {
  Open(5, 3, 14, 6);
  EXPECT_EQ(Row(3, 5, 14), kFrameTop);
  EXPECT_EQ(Row(4, 5, 14), "\xB3        \xB3");
  EXPECT_EQ(Row(6, 5, 14), "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBE");
  // The frame and the interior have colours of their own: 0x1E and 0x1F are what Open uses here.
  EXPECT_EQ(Attr(3, 5), 0x1E);
  EXPECT_EQ(Attr(4, 6), 0x1F);
  // Writes count from the interior's top-left cell.
  kit.WriteAt("x", 1, 1, 0x2A);
  EXPECT_EQ(Char(4, 6), 'x');
  EXPECT_EQ(Attr(4, 6), 0x2A);
}

// The room is the top line without its corners, and the header starts at left + 1 + (room -
// length) / 2, rounded down. For "abc" in 8 columns that is 2 + 2 = 4, with two blanks before it
// and three after.
struct HeaderCase {
  int left, right;
  Text header;
  int start;         // first column of the header
  Text shown;        // the header as it stands in the top line
};

class HeaderPlacement : public KitTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderPlacement, CentredAndCutToTheTopLine) {
  const HeaderCase& c = GetParam();
  Open(c.left, 2, c.right, 5, true, c.header);
  EXPECT_EQ(Row(2, c.start, c.start + static_cast<int>(c.shown.size()) - 1), c.shown);
  EXPECT_EQ(Attr(2, c.start), 0x4F);
  // Both corners stay whole, even when the header is cut to fill all the room between them.
  EXPECT_EQ(Char(2, c.left), 0xD5);
  EXPECT_EQ(Char(2, c.right), 0xB8);
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderPlacement,
                         ::testing::Values(HeaderCase{1, 10, "ab", 5, "ab"},        // 8 columns of room
                                           HeaderCase{1, 10, "abc", 4, "abc"},      // odd blank on the right
                                           HeaderCase{1, 10, "abcdefgh", 2, "abcdefgh"},
                                           HeaderCase{1, 10, "abcdefghijk", 2, "abcdefgh"},
                                           HeaderCase{1, 80, Text(100, 'h'), 2, Text(78, 'h')}));

TEST_F(KitTest, ShadowRecoloursTwoColumnsRightAndTheRowBelow) {
  PaintPattern();
  Grid before = kit.Screen();
  kit.shadow = true;
  Open(10, 5, 20, 8);
  // The shadow lies one row lower and two columns further right than the window: rows 6 to 9 in
  // columns 21 and 22, and row 9 from column 12. Characters under it stay and just the colour
  // changes.
  for (int row = 6; row <= 9; ++row) {
    for (int column = 21; column <= 22; ++column) {
      EXPECT_EQ(Attr(row, column), 0x07) << row << "," << column;
      EXPECT_EQ(Char(row, column), before.At(row, column).ch);
    }
  }
  for (int column = 12; column <= 22; ++column) EXPECT_EQ(Attr(9, column), 0x07) << column;
  // The cells next to the shadow keep their look.
  EXPECT_EQ(kit.Screen().At(5, 21), before.At(5, 21));
  EXPECT_EQ(kit.Screen().At(9, 11), before.At(9, 11));
  EXPECT_EQ(kit.Screen().At(10, 15), before.At(10, 15));
}

TEST_F(KitTest, NoShadowWhenItWouldLeaveTheScreen) {
  PaintPattern();
  Grid before = kit.Screen();
  kit.shadow = true;
  Open(60, 5, 79, 8);   // right + 2 = 81
  Close();
  Open(10, 20, 20, 25);  // bottom + 1 = 26
  // Here the row below is what does not fit, yet the columns on the right stay plain too: a shadow
  // is left out whole, not cut at the edge.
  for (int column = 21; column <= 22; ++column) EXPECT_EQ(kit.Screen().At(21, column), before.At(21, column));
  Close();
  kit.shadow = false;
  Open(10, 5, 20, 8);
  EXPECT_EQ(kit.Screen().At(6, 21), before.At(6, 21));
}

TEST_F(KitTest, HideRestoresExactlyWhatLayBeneathStackedWindows) {
  PaintPattern();
  kit.HiddenCursor();
  // Taken after the pattern is painted, so this is the patterned screen, not a blank one.
  Grid empty_screen = kit.Screen();
  Byte attr_before = kit.TextAttribute();
  kit.shadow = true;
  Open(3, 3, 40, 12, true, "first");
  kit.WriteAt("inside first", 2, 2, 0x1F);
  Grid with_first = kit.Screen();
  CursorState cursor_first = kit.Cursor();
  Open(20, 8, 60, 20, true, "second");
  // The cursor is changed inside the second window so that closing it has something to undo.
  kit.NormalCursor();
  kit.WriteAt("inside second", 2, 2, 0x1F);
  // The shadow of this one just fits, reaching column 79 and row 25, and overlaps the second
  // window's.
  Open(30, 15, 77, 24, false);
  Close();
  Close();
  // Two windows have gone by now, and the first must be back with its own text, shadow and cursor.
  EXPECT_EQ(kit.Screen(), with_first) << kit.Screen().Dump();
  EXPECT_EQ(kit.Cursor(), cursor_first);
  // Writes address the first window's interior again.
  kit.WriteAt("!", 1, 1, 0x1F);
  EXPECT_EQ(Char(4, 4), '!');
  Close();
  kit.WriteAt("", 1, 1, 0x00);
  Grid expected = empty_screen;
  EXPECT_EQ(kit.Screen(), expected) << kit.Screen().Dump();
  EXPECT_EQ(kit.TextAttribute(), attr_before);
  EXPECT_FALSE(kit.Cursor().visible);
  EXPECT_EQ(kit.HideTopWindow(), nullptr);
}

TEST_F(KitTest, SavedWindowShowsItsContentsAgain) {
  Window* w = nullptr;
  ASSERT_TRUE(kit.OpenWindow(w, {.left = 2, .top = 2, .right = 20, .bottom = 6, .window_attr = 0x1F, .frame_attr = 0x1F,
                                 .header_attr = 0x1F, .header = "t"}));
  ASSERT_TRUE(kit.ShowWindow(w));
  kit.WriteAt("kept", 1, 1, 0x1F);
  // Hiding hands the window back instead of ending it. Its contents stay with it, which is why it
  // can be shown again below.
  ASSERT_EQ(kit.HideTopWindow(), w);
  EXPECT_EQ(Row(3, 3, 6), "    ");
  ASSERT_TRUE(kit.ShowWindow(w));
  EXPECT_EQ(Row(3, 3, 6), "kept");
}

TEST_F(KitTest, ExplodeGrowsFromTheCentreWithAPausePerStep) {
  kit.explode = true;
  kit.explode_delay_ms = 7;
  Window* w = Open(10, 5, 30, 12);   // 8 rows: 4 steps
  EXPECT_EQ(clock.pauses, std::vector<int>(4, 7));
  EXPECT_EQ(Row(5, 10, 11), "\xD5\xCD");
  // Each of the two effects is paced as one animation.
  EXPECT_EQ(clock.paced, std::vector<bool>(4, true));
  EXPECT_EQ(clock.steps_open, 0);
  // Cleared so that the counts below belong to hiding alone, which takes one pause fewer than
  // showing.
  clock.pauses.clear();
  clock.paced.clear();
  ASSERT_EQ(kit.HideTopWindow(), w);
  EXPECT_EQ(clock.pauses, std::vector<int>(3, 7));
  EXPECT_EQ(clock.paced, std::vector<bool>(3, true));
  // Zero means that every paced run that was begun has also been ended.
  EXPECT_EQ(clock.steps_open, 0);
  EXPECT_EQ(Row(8, 10, 30), Text(21, ' '));
  // The explode setting is fixed when the window is made.
  kit.explode = false;
  clock.pauses.clear();
  ASSERT_TRUE(kit.ShowWindow(w));
  EXPECT_EQ(clock.pauses.size(), 4u);
}

TEST_F(KitTest, PausesShowTheScreenFirst) {
  kit.explode = true;
  kit.explode_delay_ms = 7;
  int presents = terminal.presents;
  // Four rows make two steps, and each step is presented once before its pause; otherwise the
  // pause would hold the previous picture.
  Open(10, 5, 30, 8);
  EXPECT_EQ(terminal.presents - presents, 2);
}

TEST_F(KitTest, MoveTopWindowRefusedAtTheBottomWithAndWithoutShadow) {
  kit.shadow = true;
  Open(10, 10, 20, 17);  // shadow row 18
  int moves = 0;
  for (int i = 0; i < 15; ++i) moves += kit.MoveTopWindow(0, 1) ? 1 : 0;
  // The shadow counts as part of the window: from row 18 it can go down 7 rows to 25, which leaves
  // the frame's bottom in row 24. A refused move changes nothing, so the further tries do no harm.
  EXPECT_EQ(moves, 7);
  EXPECT_EQ(Char(24, 10), 0xD4);
  EXPECT_EQ(Attr(25, 15), 0x07);
  Close();
  EXPECT_EQ(Row(24, 10, 22), Text(13, ' '));

  kit.shadow = false;
  Open(10, 10, 20, 17);
  moves = 0;
  for (int i = 0; i < 15; ++i) moves += kit.MoveTopWindow(0, 1) ? 1 : 0;
  // Without a shadow the frame itself may reach the last row: 17 + 8 = 25.
  EXPECT_EQ(moves, 8);
  EXPECT_EQ(Char(25, 10), 0xD4);
  // The sides are limited as well: 10 - 10 = 0 is left of the screen and 20 + 61 = 81 right of it,
  // while 20 + 60 = 80 just fits.
  EXPECT_FALSE(kit.MoveTopWindow(-10, 0));
  EXPECT_FALSE(kit.MoveTopWindow(61, 0));
  EXPECT_TRUE(kit.MoveTopWindow(60, 0));
}

TEST_F(KitTest, MovedWindowTakesItsTextAndRestoresTheOldPlace) {
  PaintPattern();
  Grid before = kit.Screen();
  kit.shadow = true;
  Open(10, 5, 30, 9, true, "head");
  kit.WriteAt("moving", 1, 1, 0x1F);
  // The first number moves columns, the second rows: the corner goes from row 5, column 10 to row
  // 8, column 12, so the interior now begins at row 9, column 13.
  ASSERT_TRUE(kit.MoveTopWindow(2, 3));
  EXPECT_EQ(Row(9, 13, 18), "moving");
  kit.WriteAt("X", 1, 1, 0x1F);
  EXPECT_EQ(Char(9, 13), 'X');
  EXPECT_EQ(kit.Screen().At(5, 10), before.At(5, 10));
  Close();
  // What is restored must be what lay at the new place. Putting back the cells kept from the old
  // one would spoil the pattern.
  EXPECT_EQ(kit.Screen(), before) << kit.Screen().Dump();
}

TEST_F(KitTest, RaiseWindowBringsALowerWindowToTheTop) {
  Window* low = Open(2, 2, 30, 10, true, "low");
  kit.WriteAt("low text", 1, 1, 0x1F);
  Open(10, 5, 50, 15, true, "high");
  ASSERT_TRUE(kit.RaiseWindow(low));
  EXPECT_EQ(Row(3, 3, 10), "low text");
  // The lower window's bottom right corner lies inside the other window, so it can be seen only
  // when its own window is on top.
  EXPECT_EQ(Char(10, 30), 0xBE);
  EXPECT_EQ(kit.HideTopWindow(), low);
}

TEST_F(KitTest, WindowCreationFailures) {
  Window* w = nullptr;
  // A right edge left of the left edge is refused, and so is a window that begins beyond the last
  // column.
  EXPECT_FALSE(kit.OpenWindow(
      w, {.left = 10, .top = 5, .right = 9, .bottom = 8, .window_attr = 0, .frame_attr = 0, .header_attr = 0}));
  EXPECT_FALSE(kit.OpenWindow(
      w, {.left = 81, .top = 5, .right = 90, .bottom = 8, .window_attr = 0, .frame_attr = 0, .header_attr = 0}));
  // One more window may be made before the failures start, and -1 turns them off again. Showing
  // has a switch of its own, as it can fail for a window that was made.
  kit.FailWindowsAfter(1);
  EXPECT_TRUE(kit.OpenWindow(
      w, {.left = 1, .top = 1, .right = 5, .bottom = 5, .window_attr = 0, .frame_attr = 0, .header_attr = 0}));
  EXPECT_FALSE(kit.OpenWindow(
      w, {.left = 1, .top = 1, .right = 5, .bottom = 5, .window_attr = 0, .frame_attr = 0, .header_attr = 0}));
  kit.FailWindowsAfter(-1);
  kit.FailShowsAfter(0);
  EXPECT_FALSE(kit.ShowWindow(w));
}

const WindowDescription kOuter{
    .left = 5, .top = 3, .right = 40, .bottom = 12, .window_attr = 0x1F, .frame_attr = 0x1E, .header_attr = 0x4F,
    .header = "outer"};
// Overlaps the outer window in columns 20 to 40 and rows 8 to 12, so closing it has to bring back
// part of that window and part of the screen.
const WindowDescription kInner{.left = 20, .top = 8, .right = 60, .bottom = 20, .window_attr = 0x2F};

// Held windows close when they go, the last made first, each giving back what lay
// beneath it: whatever order the scopes end in, the screen comes back whole.
TEST_F(KitTest, AShownWindowClosesItselfInStackOrder) {
  PaintPattern();
  const Grid before = kit.Screen();
  Grid with_outer;
  {
    const ShownWindow outer = kit.OpenShown(kOuter);
    ASSERT_TRUE(outer);
    kit.WriteAt("outer text", 1, 1, 0x1F);
    with_outer = kit.Screen();
    {
      ShownWindow inner = kit.OpenShown(kInner);
      ASSERT_TRUE(inner);
      EXPECT_EQ(kit.ShownWindowCount(), 2);
      ShownWindow moved = std::move(inner);  // the new holder closes it, once
      // The holder moved from is empty, so its end closes nothing. If it still closed a window,
      // the outer one would go as well.
      EXPECT_FALSE(inner);
    }
    EXPECT_EQ(kit.ShownWindowCount(), 1);
    EXPECT_EQ(kit.Screen(), with_outer);
    EXPECT_EQ(Char(4, 6), 'o') << "writes go to the outer window again";
  }
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_EQ(kit.Screen(), before);
}

TEST_F(KitTest, AWindowThatCannotBeMadeOrShownLeavesNothing) {
  PaintPattern();
  const Grid before = kit.Screen();
  for (int failure = 0; failure < 3; ++failure) {
    SCOPED_TRACE(failure);
    // A new kit for each turn, so that a failure set in one does not carry over to the next. The
    // three turns fail in making the window, in showing it, and for its place off the screen.
    Kit fresh(terminal, clock);
    fresh.WriteAt("x", 1, 1, 0x07);
    const Grid start = fresh.Screen();
    if (failure == 0) fresh.FailWindowsAfter(0);
    if (failure == 1) fresh.FailShowsAfter(0);
    WindowDescription off_screen = kOuter;
    off_screen.left = 81;
    off_screen.right = 90;
    const ShownWindow window = fresh.OpenShown(failure == 2 ? off_screen : kOuter);
    EXPECT_FALSE(window);
    EXPECT_EQ(window.get(), nullptr);
    EXPECT_EQ(fresh.ShownWindowCount(), 0);
    EXPECT_EQ(fresh.Screen(), start);
  }
  EXPECT_EQ(kit.Screen(), before);
}

// A kept window outlives its holder until the kit closes the top window; a holder
// whose window was closed that way leaves the window made after it alone.
TEST_F(KitTest, AKeptWindowStaysForCloseTopWindow) {
  PaintPattern();
  const Grid before = kit.Screen();
  {
    ShownWindow title = kit.OpenShown(kOuter);
    ASSERT_TRUE(title);
    // From here on the holder's end no longer closes the window; that is left to CloseTopWindow.
    title.Keep();
  }
  EXPECT_EQ(kit.ShownWindowCount(), 1);
  EXPECT_EQ(Char(3, 5), 0xD5);
  kit.CloseTopWindow();
  EXPECT_EQ(kit.Screen(), before);

  {
    ShownWindow first = kit.OpenShown(kOuter);
    kit.CloseTopWindow();
    const ShownWindow second = kit.OpenShown(kOuter);  // likely made where the first was
    // The first holder's window is already gone. Since the second may have the same address,
    // comparing addresses would not tell them apart, and Close would take down the wrong one.
    first.Close();
    EXPECT_EQ(kit.ShownWindowCount(), 1) << "the second stands";
    EXPECT_EQ(Char(3, 5), 0xD5);
  }
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_EQ(kit.Screen(), before);
  kit.CloseTopWindow();  // none shown: nothing happens
  EXPECT_EQ(kit.Screen(), before);
}

// An exception passing leaves the windows as they stood when it came.
TEST_F(KitTest, AnExceptionLeavesTheWindowsStanding) {
  Grid at_throw;
  try {
    const ShownWindow outer = kit.OpenShown(kOuter);
    const ShownWindow inner = kit.OpenShown(kInner);
    at_throw = kit.Screen();
    // Unwinding ends both holders while the exception is on its way, and they must not close their
    // windows then, or the screen of that moment would be lost.
    throw KeysExhausted();
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(kit.ShownWindowCount(), 2);
  EXPECT_EQ(kit.Screen(), at_throw);
}

// The kit's shadows and explode are the program's look; a window's description
// only takes a window out of them.
TEST_F(KitTest, ShadowAndExplodeNeedTheKitAndTheDescription) {
  struct Case {
    bool kit_on, described;
    bool effect;
  };
  // The effect needs both switches: either one alone gives neither shadow nor explode.
  const Case kCases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.kit_on) + " " + std::to_string(c.described));
    PaintPattern();
    clock.pauses.clear();
    kit.shadow = c.kit_on;
    kit.explode = c.kit_on;
    WindowDescription d = kOuter;
    d.shadow = c.described;
    d.explode = c.described;
    {
      const ShownWindow window = kit.OpenShown(d);
      ASSERT_TRUE(window);
      EXPECT_EQ(window.get()->has_shadow, c.effect);
      // The window ends at column 40 and row 12, so the shadow's corner is at 42 and 13. Without a
      // shadow the pattern's own attribute shows there, row plus column, 55.
      EXPECT_EQ(Attr(13, 42), c.effect ? 0x07 : (13 + 42)) << "the shadow's bottom right cell";
    }
    // Checked after the scope has ended, so the pauses of closing are counted too.
    EXPECT_EQ(clock.pauses.empty(), !c.effect) << "pauses of the explode, in and out";
  }
}

TEST_F(KitTest, WindowsPartlyOffTheScreenDrawOnlyWhatIsOnIt) {
  Open(70, 20, 95, 40, true, "far");
  EXPECT_EQ(Char(20, 70), 0xD5);
  // Row 25 shows the frame's side, as its bottom would be in row 40. The window is cut at the edge
  // of the screen, not shrunk to fit it.
  EXPECT_EQ(Char(25, 70), 0xB3);
  kit.WriteAt(Text(300, 'z'), 1, 1, 0x1F);
  EXPECT_EQ(Char(21, 80), 'z');
  Close();
  EXPECT_EQ(Row(21, 70, 80), Text(11, ' '));
}

// Without motion a window opens and closes at once: the same screen, no pause, and
// nothing presented on the way.
TEST_F(KitTest, WithoutMotionAnExplodingWindowOpensAndClosesAtOnce) {
  PaintPattern();
  const Grid before = kit.Screen();
  Grid exploded;
  {
    // The animated window runs on a terminal and clock of its own, so its pauses and presents do
    // not enter the counts taken below.
    ScriptedTerminal other_terminal;
    RecordingClock other_clock;
    Kit moving{other_terminal, other_clock};
    moving.explode = true;
    // Copies the pattern cell by cell, so both kits start from the same screen and the two results
    // can be compared whole.
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        moving.FillAt(1, before.At(row, column).ch, row, column, before.At(row, column).attr);
    Window* w = nullptr;
    ASSERT_TRUE(moving.OpenWindow(w, {.left = 10, .top = 5, .right = 30, .bottom = 12, .window_attr = 0x1F,
                                      .frame_attr = 0x1E, .header_attr = 0x4F, .header = "t"}));
    ASSERT_TRUE(moving.ShowWindow(w));
    // Makes sure that the window compared with was really animated.
    ASSERT_FALSE(other_clock.pauses.empty());
    exploded = moving.Screen();
  }
  kit.motion = false;
  kit.explode = true;
  kit.explode_delay_ms = 7;
  const int presents = terminal.presents;
  Window* w = Open(10, 5, 30, 12, true, "t");
  EXPECT_EQ(clock.pauses, std::vector<int>{});
  EXPECT_EQ(terminal.presents, presents);
  // The colours and header given above match those of Open, so any difference would come from
  // leaving out the animation.
  EXPECT_EQ(kit.Screen(), exploded) << "the explode's last frame";
  ASSERT_EQ(kit.HideTopWindow(), w);
  EXPECT_EQ(clock.pauses, std::vector<int>{});
  EXPECT_EQ(kit.Screen(), before);
  EXPECT_EQ(terminal.presents, presents);
}

// Without motion only the pauses of an animation go; a pause of its own stays.
TEST_F(KitTest, WithoutMotionOnlyTheAnimationsPausesAreSkipped) {
  kit.motion = false;
  {
    // While this object lives, pauses count as part of an animation. Its scope ends before the
    // pause of 200, which is therefore kept.
    PacedSteps paced(kit);
    kit.Pause(15);
    kit.Pause(15);
  }
  EXPECT_EQ(clock.pauses, std::vector<int>{});
  kit.Pause(200);
  EXPECT_EQ(clock.pauses, std::vector<int>{200});
}

}  // namespace
}  // namespace vek
