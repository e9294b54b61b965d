// The actions menu: geometry from messages 84 and 85, texts, picks and results.
#include "shell/actions_menu.h"

#include "shell_fixture.h"

namespace vek::testing {
namespace {

// The bar and DialogHighlight share one value, so the tests tell them apart by position.
constexpr Byte kBar = 0x1E;
constexpr Byte kDialog = 0x3E;
constexpr Byte kHighlight = 0x1E;  // DialogHighlight

class ActionsMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    PrepareAsAfterStartup();
    // Known lengths fix the geometry: the longer text, 40, puts the right border at 5 + 40 + 6 =
    // 51 and makes the pick list 43 columns wide.
    context.messages.Set(84, Text(30, 'a'));
    context.messages.Set(85, Text(40, 'b'));
  }
  bool Choose(int n, int& action) { return ChooseAction(context.ui, context.programs, n, action); }
};

TEST_F(ActionsMenuTest, GeometryFollowsTheLongerOfMessages84And85) {
  int action = -1;
  // No key is queued, so the run ends while the menu waits for one and its windows are still on
  // the screen to be examined.
  RunUntilKeysRunOut([&] { Choose(1, action); });
  // Window columns 5 to 51, rows 4 to 18, DialogHint as header.
  EXPECT_EQ(Ch(4, 5), 0xD5);
  EXPECT_EQ(Ch(4, 51), 0xB8);
  EXPECT_EQ(Ch(18, 5), 0xD4);
  EXPECT_EQ(Ch(18, 51), 0xBE);
  EXPECT_EQ(Row(4, 7, 48), context.ui.dialog_hint);
  EXPECT_EQ(Attrs(19, 7, 53), Same(47, 0x07));  // its shadow
  // Message 22, a blank, then two blanks before the name in DialogHighlight.
  EXPECT_EQ(Row(6, 7, 21), "Program:  Chess");
  EXPECT_EQ(Attrs(6, 7, 16), Same(10, kDialog));
  EXPECT_EQ(Attrs(6, 17, 21), Same(5, kHighlight));
  EXPECT_EQ(Row(8, 7, 36), Text(30, 'a'));
  EXPECT_EQ(Row(9, 7, 46), Text(40, 'b'));
  // The pick list: columns 7 to 49, rows 12 to 15, item 1 barred, rows 16-17 blank.
  EXPECT_EQ(Row(12, 7, 49), "Notes" + std::string(38, ' '));
  EXPECT_EQ(Attrs(12, 7, 49), Same(43, kBar));
  EXPECT_EQ(Attrs(12, 50, 50), Same(1, kDialog));
  EXPECT_EQ(Row(13, 7, 19), "Print notes  ");
  EXPECT_EQ(Row(15, 7, 13), "Upgrade");
  EXPECT_EQ(Row(16, 6, 50), std::string(45, ' '));
  EXPECT_EQ(Row(17, 6, 50), std::string(45, ' '));
  // A shadow of the pick window would fall on columns 50 and 51, two to the right of its edge at
  // 49.
  EXPECT_EQ(Attrs(13, 50, 51), Same(1, kDialog) + Same(1, kDialog));  // the pick window casts no shadow
}

TEST_F(ActionsMenuTest, PicksAndResults) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool result;
    int action;
  };
  const Case cases[] = {
      {"Enter on item 1", {keys::Char(keys::kEnter)}, true, 1},
      {"Down twice, Enter", {keys::Extended(keys::kDown), keys::Extended(keys::kDown), keys::Char(keys::kEnter)},
       true, 3},
      {"first letter of message 82", {keys::Char('s')}, true, 3},
      {"first letter of message 83", {keys::Char('U')}, true, 4},
      {"Esc", {keys::Char(keys::kEsc)}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid before = Screen();
    terminal.keys.assign(c.keys.begin(), c.keys.end());
    // Starts outside the valid items, so a call that leaves action unwritten is noticed.
    int action = -1;
    EXPECT_EQ(Choose(1, action), c.result);
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(Screen(), before);
    EXPECT_TRUE(kit.shadow);
    EXPECT_EQ(kit.ShownWindowCount(), 0);
  }
}

TEST_F(ActionsMenuTest, EveryCallStartsOnItem1) {
  Extended(keys::kDown);
  Press(keys::kEnter);
  int action = 0;
  ASSERT_TRUE(Choose(1, action));
  ASSERT_EQ(action, 2);
  // action still holds 2 from the first call; the bar must stand on item 1 all the same, so the
  // incoming value selects nothing.
  RunUntilKeysRunOut([&] { Choose(1, action); });
  EXPECT_EQ(Attrs(12, 7, 49), Same(43, kBar));
  EXPECT_EQ(Attrs(13, 7, 49), Same(43, kDialog));
}

TEST_F(ActionsMenuTest, LongItemIsCutAtThePickEdge) {
  context.messages.Set(80, Text(60, 'n'));
  int action = 0;
  RunUntilKeysRunOut([&] { Choose(1, action); });
  // The list spans columns 7 to 49, so 43 of the 60 characters fit and column 50 stays blank.
  EXPECT_EQ(Row(12, 7, 50), Text(43, 'n') + " ");
}

TEST_F(ActionsMenuTest, LongTextsAreFittedInsideTheScreen) {
  // Instruction lines of 75: the window stops at column 80 and the lines at its frame.
  context.messages.Set(84, Text(75, 'a'));
  // The label fills columns 7 to 46, and after two blanks the name starts in column 49.
  context.messages.Set(22, Text(40, 'L'));
  int action = 0;
  RunUntilKeysRunOut([&] { Choose(1, action); });
  // The rule of length plus 11 would give column 86 for a text of 75, so the border is held at 80.
  // The lines then have columns 7 to 79, 73 characters, and the pick list ends at 78.
  EXPECT_EQ(Ch(4, 80), 0xB8);
  EXPECT_EQ(Row(8, 7, 80), Text(73, 'a') + "\xB3");
  EXPECT_EQ(Row(6, 7, 48), Text(40, 'L') + "  ");
  EXPECT_EQ(Row(6, 49, 53), "Chess");
  EXPECT_EQ(Row(12, 7, 78), "Notes" + std::string(67, ' '));
  EXPECT_EQ(Attrs(12, 7, 78), Same(72, kBar));
}

TEST_F(ActionsMenuTest, NameIsCutAtTheFrame) {
  context.messages.Set(22, Text(30, 'L'));
  // Program numbers count from 1 while the entries count from 0, so this is the program that
  // Choose(1, ...) shows.
  context.programs.ProgramEntries[0].Name = Text(30, 'N');
  int action = 0;
  RunUntilKeysRunOut([&] { Choose(1, action); });
  // Inner columns run to 50; the name starts at screen column 39.
  EXPECT_EQ(Row(6, 39, 51), Text(12, 'N') + "\xB3");
}

TEST_F(ActionsMenuTest, WindowFailures) {
  int action = -1;
  kit.FailWindowsAfter(0);
  EXPECT_FALSE(Choose(1, action));
  // The value left in action depends on which window failed, 1 for the outer one and 0 for the
  // pick list, but the result is false both times.
  EXPECT_EQ(action, 1);
  kit.FailWindowsAfter(1);  // the actions window, not its pick list
  action = -1;
  EXPECT_FALSE(Choose(1, action));
  EXPECT_EQ(action, 0);
  // When the pick list fails, the actions window already open must be closed again and the kit's
  // shadow setting restored.
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_TRUE(kit.shadow);
}

TEST(ActionItemTextTest, ItemsAreMessages80To83) {
  MessageTable messages = DemoMessages();
  // Item n is message 79 + n, so the first and last items check both ends of the range.
  EXPECT_EQ(ActionItemText(messages, 1), "Notes");
  EXPECT_EQ(ActionItemText(messages, 4), "Upgrade");
}

}  // namespace
}  // namespace vek::testing
