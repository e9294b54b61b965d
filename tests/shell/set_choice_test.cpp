// The set choice: the full-screen window, labels, descriptions, the pick box.
#include "shell/set_choice.h"

#include "shell_fixture.h"

namespace vek::testing {
namespace {

// Attributes expected on the screen: kTitle on the labels, kBar on the item under the pick bar,
// kPick on the other items and on the frame of the pick box.
constexpr Byte kTitle = 0x1F;
constexpr Byte kBar = 0x1E;
constexpr Byte kPick = 0x3E;

// Calls ChooseSet directly instead of running the start-up, so SetUp has to put the colour scheme
// in place itself; the tests fill in the catalogue.
class SetChoiceTest : public ShellTest {
 protected:
  void SetUp() override { context.colours = kColourScheme; }
  bool Choose() { return ChooseSet(context.ui, context.catalogue); }
};

TEST_F(SetChoiceTest, ThreeSetsLayout) {
  context.catalogue = DemoCatalogue(3);
  // With no keys scripted, the first key read ends the call, and the grid keeps the window as
  // first drawn.
  RunUntilKeysRunOut([&] { Choose(); });
  EXPECT_EQ(Ch(1, 1), 0xD5);
  EXPECT_EQ(Ch(25, 80), 0xBE);
  EXPECT_EQ(Row(1, 33, 47), "Demo collection");
  EXPECT_EQ(Attrs(1, 33, 47), Same(15, 0x4F));
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    std::string n = std::to_string(i);
    EXPECT_EQ(Row(i + 3, 3, 10), "Label " + n + " ");
    EXPECT_EQ(Attrs(i + 3, 3, 9), Same(7, kTitle));
    // "Item 1" and 31 blanks make 37 cells, columns 38 to 74: the bar colours the whole inside of
    // the box, not just the text.
    EXPECT_EQ(Row(i + 3, 38, 74), "Item " + n + std::string(31, ' '));
    EXPECT_EQ(Attrs(i + 3, 38, 74), Same(37, i == 1 ? kBar : kPick));
    EXPECT_EQ(Row(i + 14, 3, 22), "Description of set " + n);
  }
  // The pick box with its frame on rows 3 to 7, columns 37 to 75, and a shadow.
  EXPECT_EQ(Ch(3, 37), 0xD5);
  EXPECT_EQ(Ch(3, 75), 0xB8);
  EXPECT_EQ(Ch(7, 37), 0xD4);
  EXPECT_EQ(Ch(7, 75), 0xBE);
  EXPECT_EQ(Attrs(7, 37, 37), Same(1, kPick));
  EXPECT_EQ(Attrs(8, 39, 77), Same(39, 0x07));
  EXPECT_EQ(Row(8, 37, 77), std::string(41, ' '));
  // DemoCatalogue gives the fourth set a description too; blanks on row 4 + 14 = 18 show that
  // SetCount limits the list.
  EXPECT_EQ(Row(18, 3, 10), std::string(8, ' '));
}

TEST_F(SetChoiceTest, TenSetsAllVisibleAndMoreAreLimitedToTen) {
  for (int count : {10, 12}) {
    SCOPED_TRACE(count);
    ScriptedTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    GlobalCatalogue catalogue = DemoCatalogue(count);
    Ui ui{kit2, kColourScheme, context.messages, Text()};
    try {
      ChooseSet(ui, catalogue);
    } catch (const KeysExhausted&) {
    }
    const Grid& screen = kit2.Screen();
    // Ten items take rows 4 to 13, so the lower frame is on row 14; ten descriptions take rows 15
    // to 24, just above the window's own frame on row 25.
    EXPECT_EQ(screen.At(14, 37).ch, 0xD4);
    EXPECT_EQ(screen.RowText(13, 38, 44), "Item 10");
    EXPECT_EQ(screen.RowText(13, 3, 10), "Label 10");
    EXPECT_EQ(screen.RowText(24, 3, 23), "Description of set 10");
    EXPECT_EQ(screen.RowText(15, 3, 22), "Description of set 1");
  }
}

TEST_F(SetChoiceTest, LongDescriptionIsCutAtTheFrame) {
  context.catalogue = DemoCatalogue(2);
  context.catalogue.CatalogueSets[0].Description = Text(80, 'd');
  RunUntilKeysRunOut([&] { Choose(); });
  // 77 characters fill columns 3 to 79, and the frame keeps column 80.
  EXPECT_EQ(Row(15, 3, 80), Text(77, 'd') + "\xB3");
  EXPECT_EQ(Ch(15, 2), ' ');
}

TEST_F(SetChoiceTest, Answers) {
  struct Case {
    const char* what;
    int set_count;
    std::vector<Key> keys;
    bool result;
    int chosen;
  };
  const Case cases[] = {
      {"Enter on set 1", 3, {keys::Char(keys::kEnter)}, true, 1},
      {"Down, Enter", 3, {keys::Extended(keys::kDown), keys::Char(keys::kEnter)}, true, 2},
      {"letters do nothing here", 3, {keys::Char('I'), keys::Char(keys::kEnter)}, true, 1},
      {"Esc", 3, {keys::Char(keys::kEsc)}, false, 1},
      {"no sets", 0, {}, false, 1},
      {"negative count", -4, {}, false, 1},
      {"empty item still pickable", 2, {keys::Extended(keys::kDown), keys::Char(keys::kEnter)}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    context.catalogue = DemoCatalogue(c.set_count);
    // Slot 1 is there even for a count of 0 or -4, as DemoCatalogue fills the slots whatever the
    // count.
    context.catalogue.CatalogueSets[1].ItemText.clear();
    // With no sets the script is empty, so an attempt to read a key would throw KeysExhausted and
    // fail the case.
    terminal.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(Choose(), c.result);
    EXPECT_EQ(context.catalogue.ChosenSet, c.chosen);
    EXPECT_EQ(kit.ShownWindowCount(), 0);
    EXPECT_EQ(Screen(), Grid());
  }
}

TEST_F(SetChoiceTest, WindowFailuresAnswerFalse) {
  context.catalogue = DemoCatalogue(3);
  kit.FailWindowsAfter(0);
  EXPECT_FALSE(Choose());
  // Back to -1 first, so that the second false comes from showing a window and not from opening
  // it.
  kit.FailWindowsAfter(-1);
  kit.FailShowsAfter(0);
  EXPECT_FALSE(Choose());
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST(SetItemTextTest, IsTheItemTextOfTheSet) {
  GlobalCatalogue catalogue = DemoCatalogue(3);
  // Sets are counted from 1: number 2 reads slot 1, while 11 gives an empty text.
  EXPECT_EQ(SetItemText(catalogue, 2), "Item 2");
  EXPECT_EQ(SetItemText(catalogue, 11), "");
}

}  // namespace
}  // namespace vek::testing
