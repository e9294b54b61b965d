// The mouse through the kit: a click on an item picks it as Enter would, the wheel
// moves the bar; where the shell waits for any key a click counts and the wheel
// does not, and where pages turn the wheel turns them.

#include <vector>

#include "kit_fixture.h"

namespace vek {
namespace {

// The fourth value, 0x1E, is what the bar's row takes; the other items stand in 0x3E.
const PickColours kColours{0x3E, 0x3E, 0x5F, 0x1E};

class MouseTest : public KitTest {
 protected:
  std::vector<Text> items{"Apple", "Banana", "Cherry", "Date", "Elder"};
  // Items count from 1. at() throws for any number outside the list, 0 included, so a wrong item
  // number fails the test at once.
  ItemText item_text = [this](int n) { return items.at(static_cast<std::size_t>(n - 1)); };

  // Picks in an unframed window of `rows` rows, columns 10 to 19 from row 5.
  int Pick(const std::vector<Key>& keys, int& choice, int rows = 7) {
    terminal.keys.assign(keys.begin(), keys.end());
    Window* w = nullptr;
    // Without a frame, item n of an unscrolled list stands in row 4 + n. Seven rows leave rows 10
    // and 11 blank below the five items.
    EXPECT_TRUE(kit.OpenWindow(w, {.left = 10, .top = 5, .right = 19, .bottom = 5 + rows - 1, .frame = false,
                                   .window_attr = 0x3E, .frame_attr = 0x3E, .header_attr = 0x3E}));
    EXPECT_TRUE(kit.ShowWindow(w));
    // The pick changes first when it scrolls, so a scrolled case must not hand its value to the
    // next one.
    first = 1;
    int command =
        kit.PickFromList(w, item_text, static_cast<int>(items.size()), kColours, PickSettings{}, false, choice, first)
            .command;
    Close();
    return command;
  }
  int first = 1;
};

TEST_F(MouseTest, AClickOnAnItemPicksItAndAClickElsewhereDoesNothing) {
  // A click that should miss is followed by Enter, which then picks item 1, where the bar started.
  // A click's row comes before its column: Click(7, 12) is the third row from row 5, so item 3.
  const Key enter = keys::Char(keys::kEnter);
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int rows;
    int choice;
  } cases[] = {
      {"third item", {keys::Click(7, 12)}, 7, 3},
      {"first item, left edge", {keys::Click(5, 10)}, 7, 1},
      {"last item, right edge", {keys::Click(9, 19)}, 7, 5},
      {"above the list", {keys::Click(4, 12), enter}, 7, 1},
      {"left of it", {keys::Click(7, 9), enter}, 7, 1},
      {"right of it", {keys::Click(7, 20), enter}, 7, 1},
      {"a row below the last item", {keys::Click(10, 12), enter}, 7, 1},
      {"scrolled: the rows show items 4 and 5", {keys::Extended(keys::kEnd), keys::Click(5, 11)}, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int choice = 1;
    EXPECT_EQ(Pick(c.keys, choice, c.rows), kPickSelect);
    EXPECT_EQ(choice, c.choice);
    // For the misses this shows that Enter was read too, so the click had not ended the pick.
    EXPECT_TRUE(terminal.keys.empty()) << "the click picked at once";
  }
}

TEST_F(MouseTest, TheWheelMovesTheBarWithinTheList) {
  const Key up = keys::Extended(keys::kWheelUp);
  const Key down = keys::Extended(keys::kWheelDown);
  const Key enter = keys::Char(keys::kEnter);
  // Each wheel step moves one item and stops at the ends: six steps down from item 1 stay on 5,
  // one up stays on 1.
  struct Case {
    std::vector<Key> keys;
    int choice;
  } cases[] = {
      {{down, down, enter}, 3},
      {{down, down, up, enter}, 2},
      {{up, enter}, 1},
      {{down, down, down, down, down, down, enter}, 5},
  };
  for (const Case& c : cases) {
    int choice = 1;
    EXPECT_EQ(Pick(c.keys, choice), kPickSelect);
    EXPECT_EQ(choice, c.choice);
  }
}

TEST_F(MouseTest, WaitingForAnyKeyAClickCountsAndTheWheelDoesNot) {
  terminal.keys = {keys::Extended(keys::kWheelUp), keys::Extended(keys::kWheelDown), keys::Click(3, 4),
                   keys::Char('x')};
  // One wait reads past both wheel keys and returns at the click, leaving 'x' for the next wait.
  EXPECT_EQ(WaitForKey(kit), keys::kMouseClick);
  EXPECT_EQ(kit.LastClick().row, 3);
  EXPECT_EQ(kit.LastClick().column, 4);
  EXPECT_EQ(WaitForKey(kit), 'x');
}

TEST_F(MouseTest, WhereThePagesTurnTheWheelTurnsThem) {
  // The wheel comes back as the page key itself, so a caller needs no case of its own for it.
  terminal.keys = {keys::Extended(keys::kWheelDown), keys::Extended(keys::kWheelUp), keys::Click(1, 1),
                   keys::Extended(keys::kPgDn)};
  EXPECT_EQ(WaitForPageKey(kit), keys::kPgDn);
  EXPECT_EQ(WaitForPageKey(kit), keys::kPgUp);
  EXPECT_EQ(WaitForPageKey(kit), keys::kMouseClick);
  EXPECT_EQ(WaitForPageKey(kit), keys::kPgDn);
}

}  // namespace
}  // namespace vek
