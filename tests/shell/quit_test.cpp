// The quit confirmation: layout for one and two lines, the answers, the slide-down.
#include "shell/quit.h"

#include <algorithm>

#include "shell_fixture.h"

namespace vek::testing {
namespace {

constexpr Byte kBar = 0x1E;
constexpr Byte kDialog = 0x3E;

// A clock that keeps the screen as it stood at each pause.
class FilmingClock : public Clock {
 public:
  void Pause(int milliseconds) override {
    pauses.push_back(milliseconds);
    if (kit != nullptr) frames.push_back(kit->Screen());
  }
  Kit* kit = nullptr;
  std::vector<int> pauses;
  std::vector<Grid> frames;
};

class QuitTest : public ShellTest {
 protected:
  void SetUp() override { PrepareAsAfterStartup(); }
  bool Ask(const Text& first, const Text& second) { return ConfirmQuit(context.ui, first, second, 10, 10); }
};

TEST_F(QuitTest, OneLineQuestionLayout) {
  // DialogHint of 42 and a shorter question: Wd 45, columns 10 to 59, rows 10 to 17.
  RunUntilKeysRunOut([&] { Ask("Really quit?", ""); });
  EXPECT_EQ(Ch(10, 10), 0xD5);
  EXPECT_EQ(Ch(10, 59), 0xB8);
  EXPECT_EQ(Ch(17, 10), 0xD4);
  EXPECT_EQ(Ch(17, 59), 0xBE);
  EXPECT_EQ(Row(10, 14, 55), context.ui.dialog_hint);  // 48 inner columns: 3 blanks left, 3 right
  EXPECT_EQ(Row(12, 12, 23), "Really quit?");
  EXPECT_EQ(Attrs(12, 12, 23), Same(12, kDialog));
  // The two items, seven columns wide, item 1 barred.
  EXPECT_EQ(Row(14, 12, 18), "No     ");
  EXPECT_EQ(Attrs(14, 12, 18), Same(7, kBar));
  EXPECT_EQ(Attrs(14, 19, 19), Same(1, kDialog));
  EXPECT_EQ(Row(15, 12, 18), "Yes    ");
  EXPECT_EQ(Attrs(15, 12, 18), Same(7, kDialog));
  EXPECT_EQ(Row(16, 11, 58), std::string(48, ' '));
  // The quit window has a shadow; its pick window none.
  EXPECT_EQ(Attrs(18, 12, 61), Same(50, 0x07));
  EXPECT_EQ(Attrs(16, 12, 20), Same(9, kDialog));
}

TEST_F(QuitTest, TwoLineQuestionIsOneRowTallerAndMovesThePickDown) {
  context.messages.Set(10, "Yes, quit the shell now");  // longer than 7: cut
  RunUntilKeysRunOut([&] { Ask("Really quit?", Text(50, 'x')); });
  // Wd follows the longer second line: 50, columns 10 to 64, rows 10 to 18.
  EXPECT_EQ(Ch(10, 64), 0xB8);
  EXPECT_EQ(Ch(18, 10), 0xD4);
  EXPECT_EQ(Ch(18, 64), 0xBE);
  EXPECT_EQ(Row(13, 12, 61), Text(50, 'x'));
  EXPECT_EQ(Row(15, 12, 18), "No     ");
  EXPECT_EQ(Row(16, 12, 19), "Yes, qu ");
  EXPECT_EQ(Row(17, 11, 63), std::string(53, ' '));
}

TEST_F(QuitTest, WidthFollowsTheHint) {
  struct Case {
    int hint, question, right;
  };
  // Wd < hint + 2 becomes hint + 3; exactly hint + 2 stays.
  const Case cases[] = {{42, 12, 59}, {42, 44, 58}, {42, 43, 59}, {10, 30, 44}, {100, 10, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hint " << c.hint << " question " << c.question);
    ScriptedTerminal terminal2;
    RecordingClock clock2;
    Kit kit2{terminal2, clock2};
    Ui ui{kit2, kColourScheme, context.messages, HintOfLength(c.hint)};
    try {
      ConfirmQuit(ui, Text(static_cast<std::size_t>(c.question), 'q'), "", 10, 10);
    } catch (const KeysExhausted&) {
    }
    EXPECT_EQ(kit2.Screen().At(10, c.right).ch, 0xB8) << kit2.Screen().Dump();
    // Nothing of the question reaches the frame's right border.
    EXPECT_EQ(kit2.Screen().At(12, c.right).ch, 0xB3);
  }
}

TEST_F(QuitTest, Answers) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool quits;
  };
  const Case cases[] = {
      {"Esc", {keys::Char(keys::kEsc)}, false},
      {"Enter on item 1", {keys::Char(keys::kEnter)}, false},
      {"Down, Enter", {keys::Extended(keys::kDown), keys::Char(keys::kEnter)}, true},
      {"first letter of message 10", {keys::Char('y')}, true},
      {"first letter of message 11", {keys::Char('N')}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid before = Screen();
    terminal.keys.assign(c.keys.begin(), c.keys.end());
    clock.pauses.clear();
    EXPECT_EQ(Ask("Really quit?", ""), c.quits);
    long slide_pauses = std::count(clock.pauses.begin(), clock.pauses.end(), 15);
    EXPECT_EQ(slide_pauses, c.quits ? 15 : 0);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(kit.ShownWindowCount(), 0);
    EXPECT_TRUE(kit.shadow);
  }
}

TEST(QuitSlideTest, MovesUntilTheShadowMeetsTheBottomThenOnlyPauses) {
  FilmingClock clock;
  ScriptedTerminal terminal;
  Kit kit{terminal, clock};
  MessageTable messages = DemoMessages();
  Ui ui{kit, kColourScheme, messages, "Select <\x18>, <\x19>, Open <ENTER>, Quit <ESC>"};
  terminal.Type("y");
  clock.kit = &kit;
  ASSERT_TRUE(ConfirmQuit(ui, "Really quit?", "", 10, 10));
  ASSERT_EQ(clock.pauses.size(), 15u);  // no explode set: only the slide pauses
  for (int step = 1; step <= 15; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(clock.pauses[static_cast<std::size_t>(step - 1)], 15);
    int top = 10 + std::min(step, 7);  // bottom 17 + shadow: room for 7 rows
    const Grid& frame = clock.frames[static_cast<std::size_t>(step - 1)];
    EXPECT_EQ(frame.At(top, 10).ch, 0xD5);
    EXPECT_EQ(frame.At(top + 2, 12), (Cell{'R', 0x3E}));
    EXPECT_EQ(frame.At(top + 7, 10).ch, 0xD4);
  }
}

// Explode, slide and shrink are each paced as an animation.
TEST_F(QuitTest, EveryPauseOfTheQuestionIsPaced) {
  terminal.Type("y");
  clock.pauses.clear();
  clock.paced.clear();
  ASSERT_TRUE(Ask("Really quit?", ""));
  ASSERT_EQ(std::count(clock.pauses.begin(), clock.pauses.end(), 15), 15);
  EXPECT_EQ(clock.paced, std::vector<bool>(clock.pauses.size(), true));
  EXPECT_EQ(clock.steps_open, 0);
}

TEST_F(QuitTest, MissingPickWindowQuitsAfterTheSlide) {
  kit.FailWindowsAfter(1);  // the quit window is made, its pick window not
  clock.pauses.clear();
  EXPECT_TRUE(Ask("Really quit?", ""));
  EXPECT_EQ(std::count(clock.pauses.begin(), clock.pauses.end(), 15), 15);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(QuitTest, MissingQuitWindowDoesNotQuit) {
  kit.FailWindowsAfter(0);
  EXPECT_FALSE(Ask("Really quit?", ""));
  kit.FailWindowsAfter(-1);
  kit.FailShowsAfter(0);
  EXPECT_FALSE(Ask("Really quit?", ""));
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_TRUE(kit.shadow);
}

TEST_F(QuitTest, CloseTitleWindowRemovesTheTopWindow) {
  Window* title = nullptr;
  ASSERT_TRUE(kit.OpenWindow(title, {.left = 2, .top = 2, .right = 78, .bottom = 24, .window_attr = 0x1F,
                                     .frame_attr = 0x1F, .header_attr = 0x4F, .header = "Title"}));
  ASSERT_TRUE(kit.ShowWindow(title));
  CloseTitleWindow(kit);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_EQ(Screen(), Grid());
}

TEST(QuitItemTextTest, ItemsAreMessages11And10) {
  MessageTable messages = DemoMessages();
  EXPECT_EQ(QuitItemText(messages, 1), "No");
  EXPECT_EQ(QuitItemText(messages, 2), "Yes");
}

// The hidden cursor stands on the highlighted answer and moves with it.
TEST_F(QuitTest, TheHiddenCursorStandsOnTheHighlightedAnswer) {
  Extended(keys::kDown);
  Extended(keys::kUp);
  Press(keys::kEsc);
  EXPECT_FALSE(Ask("Really quit?", ""));
  // The answers at column 12, rows 14 and 15.
  const std::vector<CursorState> expected = {{14, 12, false}, {15, 12, false}, {14, 12, false}};
  EXPECT_EQ(terminal.cursor_at_key, expected);
}

// Without motion the quit window goes down at once: no pause, and the window
// closes from where the slide would have left it.
TEST(QuitSlideTest, WithoutMotionTheWindowStandsAtTheBottomAtOnce) {
  FilmingClock clock;
  ScriptedTerminal terminal;
  Kit kit{terminal, clock};
  kit.motion = false;
  kit.explode = true;
  MessageTable messages = DemoMessages();
  Ui ui{kit, kColourScheme, messages, "Select <\x18>, <\x19>, Open <ENTER>, Quit <ESC>"};
  terminal.Type("y");
  clock.kit = &kit;
  const int presents_before = terminal.presents;
  ASSERT_TRUE(ConfirmQuit(ui, "Really quit?", "", 10, 10));
  EXPECT_EQ(clock.pauses, std::vector<int>{});
  EXPECT_EQ(terminal.presents - presents_before, 1) << "the question alone was presented";
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

}  // namespace
}  // namespace vek::testing
