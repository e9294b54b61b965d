/*
 * Runs pick lists on scripted keys and pastes and checks the command they end with, the item
 * chosen, the ending key, and the cells and cursor on the screen. A test queues its input and
 * adjusts settings or items first, then calls Pick, which returns once some key ends the list.
 * Pick leaves its window open so that the rows can still be read, and a test that picks again
 * closes it in between. The bar starts on the item passed in as choice, which comes back as the
 * item it ended on. The later tests go round Pick to try drawing alone, a list that makes its own
 * window, and a framed window.
 */
#include <vector>

#include "kit_fixture.h"

namespace vek {
namespace {

const PickColours kColours{0x3E, 0x3E, 0x5F, 0x1E};

class PickTest : public KitTest {
 protected:
  std::vector<Text> items{"Apple", "  banana", "Cherry", "apricot", "Date"};
  // Reads items when called, so a test may change or clear them after the fixture is built. A
  // number outside the list throws.
  ItemText item_text = [this](int n) { return items.at(static_cast<std::size_t>(n - 1)); };

  // Picks in a window of `rows` rows at column 10, row 5.
  int Pick(int& choice, int rows = 5, bool remove_bar = false) {
    Window* w = nullptr;
    // Ten columns and no frame: item n of an unscrolled list stands in row 4 + n, from column 10
    // on.
    EXPECT_TRUE(kit.OpenWindow(w, {.left = 10, .top = 5, .right = 19, .bottom = 5 + rows - 1, .frame = false,
                                   .window_attr = 0x3E, .frame_attr = 0x3E, .header_attr = 0x3E}));
    EXPECT_TRUE(kit.ShowWindow(w));
    first = 1;
    // The whole result is kept in end, since callers get just the command back and some also check
    // the key.
    end = kit.PickFromList(w, item_text, static_cast<int>(items.size()), kColours, settings, remove_bar, choice, first);
    return end.command;
  }
  int first = 1;
  PickSettings settings;
  PickEnd end;  // of the last Pick
};

TEST_F(PickTest, EndsWithItsCommandForEnterEscAndF1) {
  // Esc after Down gives choice 2: the bar's place comes back even when nothing is picked. Moves
  // stop at both ends, and with all five items in view PgDn goes straight to the last.
  struct Case {
    std::vector<Key> keys;
    int command, choice;
  } cases[] = {
      {{keys::Char(keys::kEnter)}, kPickSelect, 1},
      {{keys::Extended(keys::kDown), keys::Extended(keys::kDown), keys::Char(keys::kEnter)}, kPickSelect, 3},
      {{keys::Extended(keys::kDown), keys::Char(keys::kEsc)}, kPickEscape, 2},
      {{keys::Extended(keys::kF1)}, kPickHelp, 1},
      {{keys::Extended(keys::kEnd), keys::Extended(keys::kDown), keys::Char(keys::kEnter)}, kPickSelect, 5},
      {{keys::Extended(keys::kEnd), keys::Extended(keys::kHome), keys::Extended(keys::kUp), keys::Char(13)},
       kPickSelect, 1},
      {{keys::Extended(keys::kPgDn), keys::Char(13)}, kPickSelect, 5},
  };
  for (const Case& c : cases) {
    terminal.keys.assign(c.keys.begin(), c.keys.end());
    int choice = 1;
    EXPECT_EQ(Pick(choice), c.command);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(end.key, c.keys.back()) << "the key that ended it";
    Close();
  }
}

TEST_F(PickTest, LetterPicksAtOnceFromTheHighlightedItemWrapping) {
  settings.letter_selection = LetterSelection::kPickAtOnce;
  struct Case {
    int start;
    Text typed;
    int choice;
  } cases[] = {
      {1, "a", 1},   // the highlighted item itself counts
      {2, "a", 4},   // apricot: from the highlight on, ignoring case
      {5, "A", 1},   // wraps to item 1
      {1, "b", 2},   // first non-blank character of "  banana"
      {4, "c", 3},
  };
  // The search runs through the whole list once, beginning with the highlighted item: "c" from
  // item 4 passes 4, 5, 1 and 2 before it finds Cherry at 3.
  for (const Case& c : cases) {
    terminal.keys.clear();
    terminal.Type(c.typed);
    int choice = c.start;
    EXPECT_EQ(Pick(choice), kPickSelect) << c.typed;
    EXPECT_EQ(choice, c.choice) << c.start << c.typed;
    Close();
  }
}

TEST_F(PickTest, LetterThatMatchesNothingDoesNothing) {
  settings.letter_selection = LetterSelection::kPickAtOnce;
  terminal.Type("z");
  // Esc is there to end the pick, as the unmatched letter must not. Choice 2 then shows that the
  // letter did not move the bar either.
  terminal.Press(keys::kEsc);
  int choice = 2;
  EXPECT_EQ(Pick(choice), kPickEscape);
  EXPECT_EQ(choice, 2);
}

TEST_F(PickTest, LettersAreIgnoredWhenLetterSelectionIsOff) {
  // The default settings have letters off. Were they on, "d" would pick Date, item 5, before Enter
  // was read.
  terminal.Type("d");
  terminal.Press(keys::kEnter);
  int choice = 1;
  EXPECT_EQ(Pick(choice), kPickSelect);
  EXPECT_EQ(choice, 1);
}

// A paste is no key in a pick list: neither its letters nor its line end pick.
TEST_F(PickTest, APasteIsNoKey) {
  settings.letter_selection = LetterSelection::kPickAtOnce;
  // As typed keys these would pick item 2, or end on item 3 at the line end. Instead Down and
  // Enter alone count, giving item 4.
  terminal.Paste("b\r");
  terminal.PressExtended(keys::kDown);
  terminal.Paste("\r");
  terminal.Press(keys::kEnter);
  int choice = 3;
  EXPECT_EQ(Pick(choice), kPickSelect);
  EXPECT_EQ(choice, 4);
  // The pastes were taken from the queue and dropped, not left for whoever reads next.
  EXPECT_TRUE(terminal.pastes.empty());
  // Nor while a key is awaited.
  terminal.Paste("x");
  terminal.Type("y");
  EXPECT_EQ(WaitForKey(kit), 'y');
}

TEST_F(PickTest, ItemsArePaddedOrCutAndTheBarCoversTheRow) {
  items[0] = "A much longer item text";
  terminal.Press(keys::kEsc);
  int choice = 2;
  Pick(choice);
  // The text is cut after ten characters, while the eight of "  banana" keep their leading blanks
  // and gain two at the end.
  EXPECT_EQ(Row(5, 10, 19), "A much lon");
  EXPECT_EQ(Row(6, 10, 19), "  banana  ");
  // The bar's colour covers the padding as well, all ten columns of the row.
  EXPECT_EQ(kit.Screen().RowAttrs(6, 10, 19), std::string(10, '\x1E'));
  EXPECT_EQ(kit.Screen().RowAttrs(5, 10, 19), std::string(10, '\x3E'));
}

TEST_F(PickTest, BarStaysOrGoesAtTheEnd) {
  terminal.Press(keys::kEnter);
  int choice = 3;
  // Enter does not move the bar, so choice is still 3 for the second pick and both look at row 7,
  // with the bar taken away and then left.
  Pick(choice, 5, true);
  EXPECT_EQ(Attr(7, 10), 0x3E);
  Close();
  terminal.Press(keys::kEnter);
  Pick(choice, 5, false);
  EXPECT_EQ(Attr(7, 10), 0x1E);
}

TEST_F(PickTest, ScrollsToKeepTheBarInAShortWindow) {
  terminal.PressExtended(keys::kEnd);
  terminal.Press(keys::kEnter);
  int choice = 1;
  // With two rows, item 5 in the last one makes 5 - 2 + 1 = 4 the first item shown.
  Pick(choice, 2);
  EXPECT_EQ(choice, 5);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(Row(5, 10, 16), "apricot");
  EXPECT_EQ(Row(6, 10, 13), "Date");
}

TEST_F(PickTest, EmptyListAnswersOnlyEscAndF1) {
  items.clear();
  // Enter, the letter and Down must all be passed over, or the pick would not end with Esc. Asking
  // for an item's text would throw here, as there is none.
  terminal.Press(keys::kEnter);
  terminal.Type("a");
  terminal.PressExtended(keys::kDown);
  terminal.Press(keys::kEsc);
  int choice = 1;
  EXPECT_EQ(Pick(choice), kPickEscape);
}

// Told to, the list ends on a key it has no use for and hands it back; the keys it
// uses (moving, picking, a click, the wheel) it keeps answering itself.
TEST_F(PickTest, KeysTheListDoesNotUseEndItWhenSoSet) {
  // The last field is the key the pick must hand back. Every case starts on item 2, so an unmoved
  // bar can be told from one that went to item 1.
  struct Case {
    const char* what;
    LetterSelection letters;
    std::vector<Key> keys;
    int command, choice;
    Key key;
  };
  const Key enter = keys::Char(keys::kEnter);
  const Case kCases[] = {
      {"a letter, letters off", LetterSelection::kOff, {keys::Char('x')}, kPickOtherKey, 2, keys::Char('x')},
      {"a letter no item starts with", LetterSelection::kPickAtOnce, {keys::Char('z')}, kPickOtherKey, 2,
       keys::Char('z')},
      {"a function key", LetterSelection::kOff, {keys::Extended(keys::kF10)}, kPickOtherKey, 2,
       keys::Extended(keys::kF10)},
      {"Tab", LetterSelection::kOff, {keys::Char(keys::kTab)}, kPickOtherKey, 2, keys::Char(keys::kTab)},
      {"Shift+Tab after a move", LetterSelection::kOff, {keys::Extended(keys::kDown), keys::Extended(keys::kBackTab)},
       kPickOtherKey, 3, keys::Extended(keys::kBackTab)},
      {"a matching letter still picks", LetterSelection::kPickAtOnce, {keys::Char('d')}, kPickSelect, 5,
       keys::Char('d')},
      {"moves and Enter", LetterSelection::kOff, {keys::Extended(keys::kEnd), keys::Extended(keys::kUp), enter},
       kPickSelect, 4, enter},
      {"the wheel moves", LetterSelection::kOff, {keys::Extended(keys::kWheelDown), enter}, kPickSelect, 3, enter},
      {"a click beside the list is passed over", LetterSelection::kOff,
       {keys::Click(5, 30), keys::Char(keys::kEsc)}, kPickEscape, 2, keys::Char(keys::kEsc)},
      {"a click on an item picks it, where it was", LetterSelection::kOff, {keys::Click(5, 12)}, kPickSelect, 1,
       keys::Click(5, 12)},
      {"F1 is still help", LetterSelection::kOff, {keys::Extended(keys::kF1)}, kPickHelp, 2,
       keys::Extended(keys::kF1)},
  };
  // This holds for all cases, while the letter setting changes with each. A click beside the list
  // is the exception: it does not end the pick even now.
  settings.other_keys = OtherKeys::kEndPick;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    settings.letter_selection = c.letters;
    terminal.keys.assign(c.keys.begin(), c.keys.end());
    int choice = 2;
    EXPECT_EQ(Pick(choice), c.command);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(end.key, c.key);
    EXPECT_TRUE(terminal.keys.empty()) << "no key read past the one that ended it";
    Close();
  }
  // An empty list has no use for moving keys either.
  items.clear();
  terminal.keys = {keys::Extended(keys::kDown)};
  int choice = 1;
  EXPECT_EQ(Pick(choice), kPickOtherKey);
  EXPECT_EQ(end.key, keys::Extended(keys::kDown));
}

TEST_F(PickTest, FillPickListOnlyDraws) {
  Window* w = Open(10, 5, 19, 9, false);
  // The last two arguments are the highlighted item, 2, and the first one shown, 1: the bar is in
  // row 6 and Cherry in row 7.
  kit.FillPickList(w, item_text, 5, kColours, settings, 2, 1);
  EXPECT_EQ(Row(7, 10, 15), "Cherry");
  EXPECT_EQ(Attr(6, 10), 0x1E);
  EXPECT_TRUE(terminal.keys.empty());
}

TEST_F(PickTest, PickInWindowPullsTheBottomUpAndClosesItsWindow) {
  Grid before = kit.Screen();
  terminal.PressExtended(keys::kDown);
  // Look at the screen while the pick runs: take the key after the window is drawn.
  int choice = 9;  // outside 1..count: starts on item 1
  terminal.Press(keys::kEnter);
  EXPECT_EQ(kit.PickInWindow(item_text, 5, {.left = 20, .top = 3, .right = 40, .bottom = 20, .header = "Fruit"},
                             kColours, settings, choice)
                .command,
            kPickSelect);
  EXPECT_EQ(choice, 2);
  // The terminal still holds the last picture presented during the pick, while the kit's own
  // screen is already restored, so both can be checked after the call.
  EXPECT_EQ(terminal.shown.At(9, 20).ch, 0xD4);  // frame bottom at row 3 + 5 items + 1
  EXPECT_EQ(terminal.shown.At(9, 20).attr, 0x3E);
  EXPECT_EQ(kit.Screen(), before);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(PickTest, PickInWindowWithoutItemsOrWindowFails) {
  int choice = 1;
  const WindowDescription window{.left = 20, .top = 3, .right = 40, .bottom = 20};
  // No items is tried while windows can still be made, so this failure comes from the count alone;
  // the next has items but no window.
  EXPECT_EQ(kit.PickInWindow(item_text, 0, window, kColours, settings, choice).command, kPickNoWindow);
  kit.FailWindowsAfter(0);
  EXPECT_EQ(kit.PickInWindow(item_text, 5, window, kColours, settings, choice).command, kPickNoWindow);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(PickTest, MoreItemsMarker) {
  settings.more_items_marker = true;
  terminal.PressExtended(keys::kDown);
  terminal.PressExtended(keys::kDown);
  terminal.Press(keys::kEsc);
  int choice = 1;
  // Two steps down in two rows leave items 2 and 3 in view. Items are then hidden both above and
  // below, so both rows carry a marker in the last column.
  Pick(choice, 2);
  EXPECT_EQ(Char(5, 19), 0x18);
  EXPECT_EQ(Char(6, 19), 0x19);
}

// The cursor, hidden as the window left it, stands on the first character of the
// highlighted item at every key, scrolled or not: a screen reader follows it.
TEST_F(PickTest, TheHiddenCursorStandsOnTheHighlightedItem) {
  terminal.keys = {keys::Extended(keys::kDown), keys::Extended(keys::kDown), keys::Extended(keys::kDown),
                   keys::Extended(keys::kEnd),  keys::Extended(keys::kHome), keys::Extended(keys::kPgDn),
                   keys::Char(keys::kEnter)};
  int choice = 1;
  Pick(choice, 3);
  // Three rows from row 5: Down to item 4 scrolls by one, End shows items 3 to 5.
  const std::vector<int> rows = {5, 6, 7, 7, 7, 5, 7};
  // The cursor is recorded as each key is read, before the key acts: the first entry is the
  // starting place, and the last shows where PgDn led. The loop indexes by this count, so a
  // mismatch must stop the test.
  ASSERT_EQ(terminal.cursor_at_key.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE("key " + std::to_string(k + 1));
    const CursorState& cursor = terminal.cursor_at_key[k];
    EXPECT_EQ(cursor.row, rows[k]);
    EXPECT_EQ(cursor.column, 10);
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(terminal.at_key[k].At(cursor.row, cursor.column).attr, kColours.bar) << "the bar is where it stands";
  }
}

// Shown, the cursor moves with the bar the same way; the kit never shows it itself.
TEST_F(PickTest, AShownCursorMovesWithTheBarAndStaysShown) {
  Window* w = Open(20, 3, 40, 10);
  // Showing a window leaves the cursor hidden, so it has to be turned on after Open and before the
  // pick.
  kit.NormalCursor();
  terminal.keys = {keys::Extended(keys::kDown), keys::Char(keys::kEnter)};
  int choice = 2;
  int first_shown = 1;
  kit.PickFromList(w, item_text, static_cast<int>(items.size()), kColours, PickSettings{}, true, choice, first_shown);
  ASSERT_EQ(terminal.cursor_at_key.size(), 2u);
  // The frame moves the first item to row 4, column 21, so item 2 stands in row 5 and Down leads
  // to row 6.
  EXPECT_EQ(terminal.cursor_at_key[0], (CursorState{5, 21, true}));
  EXPECT_EQ(terminal.cursor_at_key[1], (CursorState{6, 21, true}));
  EXPECT_EQ(kit.Cursor(), (CursorState{6, 21, true})) << "after the pick, on the item picked";
}

}  // namespace
}  // namespace vek
