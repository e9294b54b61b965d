// On 80 x 24, the default of most terminals, the shell runs without a notice and
// shows rows 1 to 24 of its 80 x 25 screen: no screen puts text on row 25. Both
// demo languages are walked through every screen twice at once, on 80 x 25 and on
// 80 x 24, and each screen's first 24 rows must be the same cells in both.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::LanguageWalk;
using demo::PaneCells;
using demo::Step;

std::string FirstDifference(const PaneCells& full, const PaneCells& short_pane) {
  for (std::size_t r = 0; r < 24; ++r) {
    for (std::size_t c = 0; c < 80; ++c) {
      if (r >= short_pane.size() || c >= short_pane[r].size() || r >= full.size() || c >= full[r].size()) {
        return "a pane is too small";
      }
      if (!demo::SameCell(full[r][c], short_pane[r][c])) {
        return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": \"" + full[r][c].text +
               "\" on 25 rows, \"" + short_pane[r][c].text + "\" on 24";
      }
    }
  }
  return {};
}

class TwentyFourRows : public ::testing::TestWithParam<LanguageWalk> {};

TEST_P(TwentyFourRows, EveryScreenShowsRowsOneToTwentyFourOfTheFullScreen) {
  demo::DemoCopy folder;
  SessionOptions full_options = folder.Options();
  SessionOptions short_options = folder.Options();
  short_options.rows = 24;
  TmuxSession full(full_options);
  TmuxSession short_pane(short_options);

  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("after " + (step.keys.empty() ? std::string("the start") : step.keys.back()) + ", showing \"" +
                 step.shown + "\"");
    demo::Send(full, step.keys);
    demo::Send(short_pane, step.keys);
    demo::Await(full, step.shown);
    demo::Await(short_pane, step.shown);
    if (HasFatalFailure()) return;
    PaneCells want;
    PaneCells got;
    bool same = full.WaitFor(
        [&] {
          want = demo::StillCells(full);
          got = demo::StillCells(short_pane);
          return demo::SameCells(want, got, 24, 80);
        },
        demo::kPatience);
    ASSERT_TRUE(same) << FirstDifference(want, got) << "\n" << full.Screen() << short_pane.Screen();
    const PaneCursor want_cursor = full.Cursor();
    const PaneCursor got_cursor = short_pane.Cursor();
    EXPECT_EQ(got_cursor.visible, want_cursor.visible);
    if (want_cursor.visible) {
      EXPECT_EQ(got_cursor.row, want_cursor.row);
      EXPECT_EQ(got_cursor.column, want_cursor.column);
    }
  }
  short_pane.Type(GetParam().yes);
  ASSERT_TRUE(short_pane.WaitForExit(demo::kPatience)) << short_pane.Screen();
  EXPECT_EQ(short_pane.ExitStatus(), 0);
  EXPECT_TRUE(short_pane.TerminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Demo, TwentyFourRows, ::testing::ValuesIn(demo::kLanguageWalks),
                         [](const ::testing::TestParamInfo<LanguageWalk>& info) { return info.param.language; });

}  // namespace
}  // namespace vek::testing
