// Terminal sizes end to end: a resize on any screen redraws it whole, a terminal
// smaller than 80 x 24 shows the notice naming the size and the shell goes on once
// it is large enough, a larger one keeps the screen at the top-left with the rest
// blank.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::kPatience;
using demo::PaneCells;

constexpr const char* kNotice = "vekshell needs 80 x 24";

// Where the difference is, for failure messages.
std::string FirstDifference(const PaneCells& want, const PaneCells& got) {
  for (std::size_t r = 0; r < 25; ++r) {
    for (std::size_t c = 0; c < 80; ++c) {
      if (r >= got.size() || c >= got[r].size()) return "pane smaller than 80 x 25";
      if (!demo::SameCell(want[r][c], got[r][c])) {
        return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": \"" + want[r][c].text +
               "\" " + std::to_string(want[r][c].foreground) + "/" + std::to_string(want[r][c].background) +
               " became \"" + got[r][c].text + "\" " + std::to_string(got[r][c].foreground) + "/" +
               std::to_string(got[r][c].background);
      }
    }
  }
  return {};
}

// Waits until the 80 x 25 corner of the pane is the screen given.
void ExpectScreenBack(TmuxSession& session, const PaneCells& want, const PaneCursor& cursor) {
  PaneCells got;
  bool same = session.WaitFor(
      [&] {
        got = session.Cells();
        return demo::SameCells(want, got, 25, 80);
      },
      kPatience);
  EXPECT_TRUE(same) << FirstDifference(want, got) << "\n" << session.Screen();
  PaneCursor now = session.Cursor();
  EXPECT_EQ(now.visible, cursor.visible);
  if (cursor.visible) {
    EXPECT_EQ(now.row, cursor.row);
    EXPECT_EQ(now.column, cursor.column);
  }
}

struct ResizeCase {
  const char* screen;
  void (*reach)(TmuxSession&);
};

void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.screen; }

const ResizeCase kScreens[] = {
    {"SetChoice", demo::SetChoice},     {"TitlePrompt", demo::Title},       {"Introduction", demo::Intro},
    {"MainMenu", demo::MainMenu},       {"ActionsMenu", demo::ActionsMenu}, {"QuitQuestion", demo::QuitQuestion},
    {"TargetDialog", demo::TargetDialog}, {"PortChoice", demo::PortChoice}, {"MessageBox", demo::MessageBox},
};

class ResizeRedraws : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeRedraws, SmallerShowsTheNoticeAndBackIsTheSameScreen) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  GetParam().reach(session);
  if (HasFatalFailure()) return;
  const PaneCells before = demo::StillCells(session);
  const PaneCursor cursor = session.Cursor();

  session.Resize(72, 20);
  ASSERT_TRUE(session.WaitForText(kNotice, kPatience)) << session.Screen();
  session.Resize(80, 25);
  ExpectScreenBack(session, before, cursor);
  EXPECT_FALSE(session.WaitForText(kNotice, 100ms)) << session.Screen();

  // Twice in a row, the second narrower only, changes nothing either.
  session.Resize(80, 23);
  ASSERT_TRUE(session.WaitForText(kNotice, kPatience)) << session.Screen();
  session.Resize(79, 23);
  ASSERT_TRUE(session.WaitForText("79 x 23", kPatience)) << session.Screen();
  session.Resize(80, 25);
  ExpectScreenBack(session, before, cursor);
  EXPECT_FALSE(session.ExitStatus().has_value());
}

TEST_P(ResizeRedraws, LargerKeepsTheScreenAtTheTopLeft) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  GetParam().reach(session);
  if (HasFatalFailure()) return;
  const PaneCells before = demo::StillCells(session);
  const PaneCursor cursor = session.Cursor();

  session.Resize(100, 32);
  // Read only once the terminal really is larger: a pane left at 80 x 25 shows
  // nothing beyond the screen to find fault with.
  ASSERT_EQ(session.Size(), (PaneSize{100, 32}));
  ExpectScreenBack(session, before, cursor);
  // Beyond the 80 x 25 screen the terminal stays blank in its own colours.
  const PaneCells larger = session.Cells();
  ASSERT_EQ(larger.size(), 32u);
  for (std::size_t r = 0; r < 32; ++r) {
    ASSERT_EQ(larger[r].size(), 100u);
    for (std::size_t c = 0; c < 100; ++c) {
      if (r < 25 && c < 80) continue;
      const PaneCell& cell = larger[r][c];
      ASSERT_TRUE(cell.text == " " && cell.background == -1 && !cell.reverse)
          << "row " << r + 1 << " column " << c + 1 << "\n" << session.Screen();
    }
  }
  session.Resize(80, 25);
  ExpectScreenBack(session, before, cursor);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResizeRedraws, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) { return info.param.screen; });

// However narrow the terminal, the notice names the size needed and how to leave,
// in the longest form that fits: each form at exactly its length.
TEST(Resize, TheNoticeNamesTheSizeAtAnyWidth) {
  struct Case {
    int columns, rows;
    std::string notice;
  };
  const Case cases[] = {
      {79, 25, "vekshell needs 80 x 24 characters (this terminal is 79 x 25); Ctrl-C quits"},
      {74, 20, "vekshell needs 80 x 24 characters (this terminal is 74 x 20); Ctrl-C quits"},
      {73, 30, "vekshell needs 80 x 24 characters; Ctrl-C quits"},
      {47, 30, "vekshell needs 80 x 24 characters; Ctrl-C quits"},
      {27, 10, "needs 80 x 24; Ctrl-C quits"},
      {21, 4, "80 x 24; Ctrl-C quits"},
      {7, 3, "80 x 24"},
      {5, 2, "80x24"},
  };
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::SetChoice(session);
  if (HasFatalFailure()) return;
  const PaneCells before = demo::StillCells(session);
  for (const Case& c : cases) {
    session.Resize(c.columns, c.rows);
    const std::string line = c.notice + std::string(static_cast<std::size_t>(c.columns) - c.notice.size(), ' ');
    EXPECT_TRUE(session.WaitFor([&] { return session.Line(1) == line; }, kPatience))
        << c.columns << " x " << c.rows << "\n" << session.Screen();
    for (int row = 2; row <= c.rows; ++row) EXPECT_EQ(session.Line(row), std::string(c.columns, ' '));
  }
  session.Resize(80, 25);
  ExpectScreenBack(session, before, PaneCursor{});
}

// Esc typed at the notice is not lost: once the screen is back it does what Esc
// does there, in order, while every other key typed unseen is dropped. At the main
// menu it asks the quit question; at the quit question it answers no.
TEST(Resize, EscAtTheNoticeActsOnTheScreenBeneath) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const PaneCells menu = demo::StillCells(session);
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText(kNotice, kPatience)) << session.Screen();
  session.SendKey("Escape");
  session.Resize(80, 25);
  demo::Await(session, "Do you really want to quit the shell?");
  if (HasFatalFailure()) return;

  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText(kNotice, kPatience)) << session.Screen();
  session.Type("y");
  session.SendKey("Escape");
  session.Resize(80, 25);
  ExpectScreenBack(session, menu, PaneCursor{});
  EXPECT_FALSE(session.ExitStatus().has_value()) << session.Screen();
}

// Sizes changing faster than the shell can draw: the last one counts.
TEST(Resize, ABurstOfResizesEndsInTheSameScreen) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::TargetDialog(session);
  if (HasFatalFailure()) return;
  const PaneCells before = demo::StillCells(session);
  const PaneCursor cursor = session.Cursor();
  const std::pair<int, int> sizes[] = {{60, 20}, {100, 30}, {79, 25}, {80, 24}, {120, 40}, {20, 5}, {80, 25}};
  for (const auto& [columns, rows] : sizes) session.Resize(columns, rows);
  ExpectScreenBack(session, before, cursor);
  // And the editor still takes keys where it was.
  session.SendKey("BSpace");
  EXPECT_TRUE(session.WaitForText("C:\\DEMO\\TARGE ", kPatience)) << session.Screen();
}

// A key typed while the screen cannot be seen is dropped: a "y" at the quit
// question, unseen, must not end the shell.
TEST(Resize, KeysWhileTooSmallAreDropped) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::QuitQuestion(session);
  if (HasFatalFailure()) return;
  const PaneCells before = demo::StillCells(session);
  const PaneCursor cursor = session.Cursor();
  session.Resize(80, 23);
  ASSERT_TRUE(session.WaitForText(kNotice, kPatience)) << session.Screen();
  // The keys must be read while the notice shows: taken later, "y" would rightly quit.
  const auto read = session.ProgramBytesRead();
  session.Type("y");
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForBytesRead(read, 2, kPatience)) << "the keys were never read";
  EXPECT_FALSE(session.WaitForExit(300ms)) << session.Screen();
  session.Resize(80, 25);
  ExpectScreenBack(session, before, cursor);
  EXPECT_FALSE(session.ExitStatus().has_value());
  session.Type("y");
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}

// The title slides in with pauses; a resize in the middle holds it, and afterwards
// the title is the one a run without a resize shows.
TEST(Resize, ResizeDuringTheTitleAnimation) {
  demo::DemoCopy folder;
  PaneCells reference;
  {
    TmuxSession plain(folder.Options());
    demo::Title(plain);
    if (HasFatalFailure()) return;
    reference = demo::StillCells(plain);
  }
  TmuxSession session(folder.Options());
  demo::SetChoice(session);
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForTextGone("English texts", kPatience)) << session.Screen();
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText(kNotice, kPatience)) << session.Screen();
  session.Resize(80, 25);
  demo::Await(session, "Press any key to continue, or");
  ExpectScreenBack(session, reference, PaneCursor{});
}

// While a program runs the terminal is the program's; a size changed meanwhile is
// met when the shell takes the terminal back.
TEST(Resize, ResizedDuringARunAndBackBeforeItEnds) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  const PaneCells menu = demo::StillCells(session);
  demo::StartFromActionsMenu(session);
  session.Resize(100, 30);
  session.SendKey("C-c");
  demo::Await(session, "Press any key to continue.");
  session.Resize(80, 25);
  session.Type("x");
  ExpectScreenBack(session, menu, PaneCursor{});
}

TEST(Resize, LeftTooSmallByARunShowsTheNoticeAfterIt) {
  demo::DemoCopy folder;
  TmuxSession session(folder.Options());
  demo::ActionsMenu(session);
  if (HasFatalFailure()) return;
  const PaneCells menu = demo::StillCells(session);
  demo::StartFromActionsMenu(session);
  session.Resize(76, 22);
  session.SendKey("C-c");
  demo::Await(session, "Press any key to continue.");
  session.Type("x");
  ASSERT_TRUE(session.WaitForText(kNotice, kPatience)) << session.Screen();
  EXPECT_TRUE(session.WaitForText("76 x 22", kPatience)) << session.Screen();
  session.Resize(80, 25);
  ExpectScreenBack(session, menu, PaneCursor{});
}

// ---------------------------------------------------------------------------------
// Too small at start

struct StartSize {
  int columns;
  int rows;
};

void PrintTo(const StartSize& s, std::ostream* out) { *out << s.columns << "x" << s.rows; }

class StartTooSmall : public ::testing::TestWithParam<StartSize> {};

TEST_P(StartTooSmall, NoticeUntilEnlargedThenTheSetChoice) {
  demo::DemoCopy folder;
  PaneCells reference;
  {
    TmuxSession plain(folder.Options());
    demo::SetChoice(plain);
    if (HasFatalFailure()) return;
    reference = demo::StillCells(plain);
  }
  SessionOptions options = folder.Options();
  options.columns = GetParam().columns;
  options.rows = GetParam().rows;
  TmuxSession session(options);
  const std::string size = std::to_string(GetParam().columns) + " x " + std::to_string(GetParam().rows);
  ASSERT_TRUE(session.WaitForText("80 x 24", kPatience)) << session.Screen();
  EXPECT_TRUE(session.WaitForText(size, kPatience)) << session.Screen();
  EXPECT_FALSE(session.WaitForText("choose a language", 300ms)) << session.Screen();
  const auto read = session.ProgramBytesRead();
  session.SendKey("Enter");  // unseen, so dropped: the set choice must still wait
  ASSERT_TRUE(session.WaitForBytesRead(read, 1, kPatience)) << "Enter was never read";
  session.Resize(80, 25);
  ExpectScreenBack(session, reference, PaneCursor{});
  // An Enter kept for later would start the title now, which first clears the choice.
  EXPECT_FALSE(session.WaitForTextGone("English texts", kQuietTime)) << session.Screen();
  session.SendKey("Enter");
  demo::Await(session, "Press any key to continue, or");
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartTooSmall, ::testing::Values(StartSize{80, 23}, StartSize{79, 30}),
                         [](const ::testing::TestParamInfo<StartSize>& info) {
                           return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// Started larger than 80 x 25, the screen sits at the top-left from the first frame.
TEST(StartLarger, TheSetChoiceAtTheTopLeftAndTheRestBlank) {
  demo::DemoCopy folder;
  PaneCells reference;
  {
    TmuxSession plain(folder.Options());
    demo::SetChoice(plain);
    if (HasFatalFailure()) return;
    reference = demo::StillCells(plain);
  }
  SessionOptions options = folder.Options();
  options.columns = 120;
  options.rows = 40;
  TmuxSession session(options);
  ASSERT_EQ(session.Size(), (PaneSize{120, 40}));
  demo::SetChoice(session);
  if (HasFatalFailure()) return;
  ExpectScreenBack(session, reference, PaneCursor{});
  const PaneCells cells = session.Cells();
  ASSERT_EQ(cells.size(), 40u);
  for (std::size_t r = 0; r < 40; ++r) {
    ASSERT_EQ(cells[r].size(), 120u);
    for (std::size_t c = 0; c < 120; ++c) {
      if (r < 25 && c < 80) continue;
      ASSERT_TRUE(cells[r][c].text == " " && cells[r][c].background == -1)
          << "row " << r + 1 << " column " << c + 1 << "\n" << session.Screen();
    }
  }
}

}  // namespace
}  // namespace vek::testing
