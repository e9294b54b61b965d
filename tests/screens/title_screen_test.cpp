/*
 * Runs the title screen against a scripted terminal and a recording clock, then compares the
 * resulting grid cell by cell with one built by hand. The fixture paints a backdrop and sets five
 * messages; a test queues its key first, because ShowTitleScreen waits for one, and then checks
 * the return value, the open flag, the pauses and the screen. Expected grids start from
 * EmptyTitleWindow, to which PutBars and Put add whatever should be standing at that moment. The
 * SlideIn tests drive that one animation directly, without the title screen around it.
 */
#include "screens/title_screen.h"

#include <vector>

#include "screens_fixture.h"

namespace vek {
namespace {

// Differs from the shadow's attribute 0x07, so a missing or misplaced shadow fails the attribute
// comparison.
constexpr Byte kBackdrop = 0x70;

class TitleScreenTest : public ScreensTest {
 protected:
  TitleScreenTest() {
    kit.shadow = true;
    kit.explode = true;
    // Differs from the 4 ms of a slide-in step, which lets the pause test tell where the explosion
    // ends and the slide-ins begin.
    kit.explode_delay_ms = 7;
    messages.Set(1, "VEKSHELL");
    messages.Set(2, "Version 1");
    // Message 3 appears twice: as the window header and as the line on screen row 14.
    messages.Set(3, "Demo");
    messages.Set(4, "A B");
    messages.Set(5, "Press any key");
    for (int row = 1; row <= kScreenRows; ++row) kit.FillAt(kScreenColumns, ' ', row, 1, kBackdrop);
  }

  // The title window as drawn before anything slides in: frame, header, blank
  // interior and the shadow, on the backdrop.
  Grid EmptyTitleWindow(const Text& header) const {
    // The interior is 75 columns by 21 rows and starts at screen row 3, column 3, so an interior
    // position plus 2 gives the screen position: interior 11, 34 is screen 13, 36.
    Grid g;
    g.Fill(Cell{' ', kBackdrop});
    const ColourScheme& c = kDistinctScheme;
    for (int column = 2; column <= 78; ++column) {
      g.Set(2, column, Cell{kHorizontal, c.TitleFrame});
      g.Set(24, column, Cell{kHorizontal, c.TitleFrame});
    }
    for (int row = 3; row <= 23; ++row) {
      g.Set(row, 2, Cell{kVertical, c.TitleFrame});
      g.Set(row, 78, Cell{kVertical, c.TitleFrame});
      for (int column = 3; column <= 77; ++column) g.Set(row, column, Cell{' ', c.TitleText});
    }
    // The corners come after the lines because the loops above have already put line characters in
    // these four cells.
    g.Set(2, 2, Cell{kTopLeft, c.TitleFrame});
    g.Set(2, 78, Cell{kTopRight, c.TitleFrame});
    g.Set(24, 2, Cell{kBottomLeft, c.TitleFrame});
    g.Set(24, 78, Cell{kBottomRight, c.TitleFrame});
    // Integer division puts the odd blank on the right: "Demo" gives 3 + 71 / 2 = 38 and fills
    // columns 38 to 41. An empty header writes nothing and leaves the top line whole.
    int start = 3 + (75 - static_cast<int>(header.size())) / 2;
    Put(g, 2, start, header, c.TitleHeader);
    // The shadow changes attributes only, so the backdrop's characters stay. It is offset two
    // columns right and one row down, hence the start at row 3 here and at column 4 below.
    for (int row = 3; row <= 25; ++row) {
      g.SetAttr(row, 79, 0x07);
      g.SetAttr(row, 80, 0x07);
    }
    for (int column = 4; column <= 80; ++column) g.SetAttr(25, column, 0x07);
    return g;
  }
  // The bar rectangle: screen rows 4 to 8 between screen columns 7 and 73.
  static void PutBars(Grid& g) {
    Byte bar = kDistinctScheme.TitleBar;
    Put(g, 4, 7, Blanks(67), bar);
    Put(g, 8, 7, Blanks(67), bar);
    // Only the two edge columns are coloured; the cells between them keep the interior's
    // attribute, and message 1 stands there on row 6.
    for (int row = 5; row <= 7; ++row) {
      g.Set(row, 7, Cell{' ', bar});
      g.Set(row, 73, Cell{' ', bar});
    }
  }
  static void Put(Grid& g, int row, int column, const Text& text, Byte attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
      g.Set(row, column + static_cast<int>(i), Cell{static_cast<Byte>(text[i]), attr});
  }
  // Characters and attributes are compared separately, row by row, so a failure names the row and
  // tells a wrong text from a wrong colour.
  void ExpectScreen(const Grid& expected) {
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(Row(row), expected.RowText(row)) << "characters of screen row " << row;
      EXPECT_EQ(RowAttrs(row, 1, kScreenColumns), expected.RowAttrs(row)) << "attributes of screen row " << row;
    }
  }

  // Set by ShowTitleScreen separately from its result: after Esc the result is false but this is
  // true, while a window that fails leaves both false.
  bool title_window_open = false;
};

TEST_F(TitleScreenTest, DrawingStandsCompleteAtThePromptAndEscKeepsIt) {
  terminal.Press(27);
  EXPECT_FALSE(ShowTitleScreen(ui, title_window_open));
  EXPECT_TRUE(title_window_open);
  EXPECT_EQ(kit.ShownWindowCount(), 1) << "the title window stays open";

  Grid expected = EmptyTitleWindow("Demo");
  PutBars(expected);
  const Byte text = kDistinctScheme.TitleText;
  Put(expected, 6, 36, "VEKSHELL", text);    // interior 4, 38 - 8 div 2 = 34
  Put(expected, 13, 36, "Version 1", text);  // interior 11, 38 - 9 div 2 = 34
  Put(expected, 14, 38, "Demo", text);       // interior 12, 38 - 2 = 36
  Put(expected, 15, 39, "A B", text);        // interior 13, 38 - 1 = 37
  Put(expected, 22, 7, "Press any key", kDistinctScheme.TitlePrompt);
  ExpectScreen(expected);
  EXPECT_EQ(terminal.shown, kit.Screen()) << "the drawing was on the terminal while the key was awaited";
}

// The 75-character message fills the interior exactly, since 38 - 75 div 2 = 1. Its last
// character, at screen column 77, is therefore the one cell the blanking leaves behind, while the
// bars and the prompt disappear.
TEST_F(TitleScreenTest, AnyOtherKeyBlanksTheInteriorButColumn75) {
  messages.Set(2, Text("<") + Text(73, 'm') + ">");  // 75 characters: interior columns 1 to 75
  terminal.PressExtended(keys::kF1);
  terminal.Press('z');
  EXPECT_TRUE(ShowTitleScreen(ui, title_window_open));
  EXPECT_TRUE(title_window_open);
  EXPECT_EQ(kit.ShownWindowCount(), 1);
  ASSERT_EQ(terminal.keys.size(), 1u) << "the extended key was consumed whole";

  Grid expected = EmptyTitleWindow("Demo");
  expected.Set(13, 77, Cell{'>', kDistinctScheme.TitleText});
  ExpectScreen(expected);
}

// Message 3 is cleared too, so the header goes as well as the texts.
TEST_F(TitleScreenTest, EveryMessageEmptyLeavesWindowAndBarsOnly) {
  messages.Clear();
  terminal.Press(27);
  EXPECT_FALSE(ShowTitleScreen(ui, title_window_open));
  Grid expected = EmptyTitleWindow("");
  PutBars(expected);
  ExpectScreen(expected);
}

TEST_F(TitleScreenTest, PausesAreTheExplosionThenFourMillisecondsPerSlideInStep) {
  terminal.Press(13);
  EXPECT_TRUE(ShowTitleScreen(ui, title_window_open));
  // One step per character: two bar lines of 67, then texts of 8, 9, 4, 3 and 13, which makes 171.
  // The bars' side cells add no steps.
  const int steps = 67 + 8 + 67 + 9 + 4 + 3 + 13;
  // Must hold before the subtraction below, which is unsigned and would wrap round if there were
  // fewer pauses than steps. It also proves that the explosion paused at least once.
  ASSERT_GT(clock.pauses.size(), static_cast<std::size_t>(steps));
  std::size_t explode_steps = clock.pauses.size() - steps;
  for (std::size_t i = 0; i < explode_steps; ++i) EXPECT_EQ(clock.pauses[i], 7) << "pause " << i;
  for (std::size_t i = explode_steps; i < clock.pauses.size(); ++i) EXPECT_EQ(clock.pauses[i], 4) << "pause " << i;
  // Explode and slide-ins are paced as one animation, which has ended at the prompt.
  EXPECT_EQ(clock.paced, std::vector<bool>(clock.pauses.size(), true));
  EXPECT_EQ(clock.steps_open, 0);
}

TEST_F(TitleScreenTest, WithoutExplosionEmptyMessagesCostOnlyTheBars) {
  kit.explode = false;
  messages.Clear();
  terminal.Press(13);
  EXPECT_TRUE(ShowTitleScreen(ui, title_window_open));
  // 134 pauses of 4 ms: the two bar lines of 67 columns, with nothing for the empty texts or the
  // sides.
  EXPECT_EQ(clock.pauses, std::vector<int>(134, 4));
}

TEST_F(TitleScreenTest, TextsTooLongForTheInteriorAreCutInsideTheWindow) {
  Text long_text;
  // 80 characters would be centred from 38 - 40 = -2, so both the start and the length have to be
  // limited.
  for (int i = 0; i < 80; ++i) long_text += static_cast<char>('0' + i % 10);
  messages.Set(2, long_text);
  messages.Set(5, long_text);
  terminal.Press(27);
  EXPECT_FALSE(ShowTitleScreen(ui, title_window_open));
  // Centred: from interior column 1, its first 75 characters.
  EXPECT_EQ(Row(13, 2, 78), "\xB3" + long_text.substr(0, 75) + "\xB3");
  // The prompt: from interior column 5 up to 75.
  EXPECT_EQ(Row(22, 2, 78), "\xB3    " + long_text.substr(0, 71) + "\xB3");
  EXPECT_EQ(Attr(22, 78), kDistinctScheme.TitleFrame);
}

// Covers both failures in turn, making the window and showing it. The key must still be queued
// afterwards, and the backdrop must be untouched.
TEST_F(TitleScreenTest, WindowThatCannotBeMadeOrShownReportsFalse) {
  Grid before = kit.Screen();
  terminal.Press(13);
  kit.FailWindowsAfter(0);
  EXPECT_FALSE(ShowTitleScreen(ui, title_window_open));
  EXPECT_FALSE(title_window_open);
  // Lifts the first limit; otherwise the second call would fail at making the window again and
  // never reach the show.
  kit.FailWindowsAfter(-1);
  kit.FailShowsAfter(0);
  EXPECT_FALSE(ShowTitleScreen(ui, title_window_open));
  EXPECT_FALSE(title_window_open);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_EQ(terminal.keys.size(), 1u);
  EXPECT_EQ(kit.Screen(), before);
}

// Keeps one screen row at every pause, so each slide-in step can be seen.
class RowRecordingClock : public Clock {
 public:
  void Pause(int milliseconds) override {
    pauses.push_back(milliseconds);
    // Reads the kit's screen at the moment of the pause, so an entry shows the row as the step
    // just before it left it.
    rows.push_back(kit->Screen().RowText(row));
  }
  // Not owned, and used by Pause without a check, so it must be set before anything pauses.
  Kit* kit = nullptr;
  int row = 1;
  std::vector<int> pauses;
  std::vector<Text> rows;
};

TEST(SlideInTest, TextEmergesLastCharacterFirstAndMovesRightOneColumnPerStep) {
  ScriptedTerminal terminal;
  RowRecordingClock clock;
  Kit kit{terminal, clock};
  // The kit takes the clock when it is constructed, so the clock can only be given the kit
  // afterwards.
  clock.kit = &kit;
  clock.row = 3;
  SlideIn(kit, "ABCDE", 3, 10, 0x4E);
  const Text left(9, ' ');
  // After step k the last k characters stand from column 10 on: step 2 shows "DE" in columns 10
  // and 11. The start column stays fixed while the text grows to the right.
  const std::vector<Text> expected = {"E", "DE", "CDE", "BCDE", "ABCDE"};
  ASSERT_EQ(clock.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Comparing the full 80 columns (9 blanks, the text, 71 less its length) also catches stray
    // characters on either side.
    EXPECT_EQ(clock.rows[i], left + expected[i] + Text(71 - expected[i].size(), ' ')) << "after step " << i + 1;
  }
  EXPECT_EQ(clock.pauses, std::vector<int>(5, 4));
  EXPECT_EQ(kit.Screen().RowAttrs(3, 10, 14), std::string(5, '\x4E'));
}

TEST(SlideInTest, ItsStepsArePacedAsOneAnimation) {
  ScriptedTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  SlideIn(kit, "ABC", 3, 10, 0x4E);
  EXPECT_EQ(clock.paced, std::vector<bool>(3, true));
  EXPECT_EQ(clock.steps_open, 0);
  // The cell just left of the start keeps the default attribute, so the text does not slide in
  // from outside its own columns.
  EXPECT_EQ(kit.Screen().At(3, 9).attr, 0x07);
}

TEST(SlideInTest, EmptyTextWritesNothingAndTakesNoTime) {
  ScriptedTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  SlideIn(kit, "", 3, 10, 0x4E);
  EXPECT_TRUE(clock.pauses.empty());
  EXPECT_EQ(kit.Screen(), Grid{});
}

TEST(SlideInTest, PositionIsInsideTheTopWindow) {
  ScriptedTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  kit.shadow = false;
  Window* window = nullptr;
  ASSERT_TRUE(kit.OpenWindow(
      window,
      {.left = 2, .top = 2, .right = 78, .bottom = 24, .window_attr = 0x1F, .frame_attr = 0x1F, .header_attr = 0x1F}));
  ASSERT_TRUE(kit.ShowWindow(window));
  // With a window open, row 1, column 1 means its interior's first cell, screen row 3, column 3;
  // the tests above have no window and use screen positions.
  SlideIn(kit, "xy", 1, 1, 0x2F);
  EXPECT_EQ(kit.Screen().RowText(3, 3, 4), "xy");
}

TEST_F(TitleScreenTest, TheHiddenCursorStandsOnThePrompt) {
  terminal.Press(13);
  EXPECT_TRUE(ShowTitleScreen(ui, title_window_open));
  // Screen row 22, column 7 is the prompt's first character, at interior row 20, column 5.
  EXPECT_EQ(terminal.cursor_shown, (CursorState{22, 7, false}));
}

// Without motion the title is drawn at once: the screen at the prompt is the one the
// animation ends on, reached without a pause and presented once.
TEST_F(TitleScreenTest, WithoutMotionTheTitleStandsCompleteAtOnce) {
  terminal.Press(27);
  ASSERT_FALSE(ShowTitleScreen(ui, title_window_open));
  // The animated run supplies the reference screen, so the second kit below needs the same shadow,
  // backdrop, colours and messages.
  const Grid animated = terminal.shown;
  ASSERT_FALSE(clock.pauses.empty());

  ScriptedTerminal still_terminal;
  RecordingClock still_clock;
  Kit still{still_terminal, still_clock};
  still.shadow = true;
  // Left on deliberately: with motion off, even a configured explosion must not pause.
  still.explode = true;
  still.explode_delay_ms = 7;
  still.motion = false;
  for (int row = 1; row <= kScreenRows; ++row) still.FillAt(kScreenColumns, ' ', row, 1, kBackdrop);
  Ui still_ui{still, kDistinctScheme, messages, ""};
  still_terminal.Press(27);
  bool open = false;
  ASSERT_FALSE(ShowTitleScreen(still_ui, open));
  EXPECT_EQ(still_terminal.shown, animated);
  EXPECT_EQ(still_clock.pauses, std::vector<int>{});
  // Counts from the terminal's creation, so neither painting the backdrop nor an intermediate
  // drawing stage may present a screen.
  EXPECT_EQ(still_terminal.presents, 1) << "the prompt's screen alone";
}

}  // namespace
}  // namespace vek
