// The shell in a window wider and taller than its screen, on a terminal that erases
// in the background colour (tmux, told it is an xterm): on every screen of the walk,
// through either back end, the cells beyond 80 x 25 are the terminal's own blanks.

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/matrix/shell_screen.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;
using demo::LanguageWalk;

constexpr int kColumns = 100;
constexpr int kRows = 30;

// The cells outside the screen that show anything but a blank in the terminal's
// own colours, the first few.
std::string DrawnOutside(const std::vector<std::vector<PaneCell>>& pane) {
  std::ostringstream out;
  int found = 0;
  for (std::size_t r = 0; r < pane.size(); ++r) {
    for (std::size_t c = r < kScreenRows ? kScreenColumns : 0; c < pane[r].size(); ++c) {
      const PaneCell& cell = pane[r][c];
      if (cell.text == " " && cell.background == -1 && !cell.reverse) continue;
      if (found++ < 5) {
        out << "row " << r + 1 << " column " << c + 1 << " shows \"" << cell.text << "\" background "
            << cell.background << (cell.reverse ? " reverse" : "") << "\n";
      }
    }
  }
  if (pane.size() != kRows || pane[0].size() != kColumns) out << "the pane is not " << kColumns << " x " << kRows << "\n";
  return out.str();
}

class WiderWindow : public ::testing::TestWithParam<std::tuple<std::string, LanguageWalk>> {};

TEST_P(WiderWindow, NothingIsDrawnBeyondTheScreen) {
  const auto& [back_end, walk] = GetParam();
  demo::DemoCopy demo;
  const fs::path grid_file = demo.Base() / "grid";
  SessionOptions options = demo.Options(
      {{"VEKSHELL_TERMINAL", back_end}, {"VEKSHELL_GRID_FILE", grid_file.string()}, {"TERM", "xterm-256color"}});
  options.columns = kColumns;
  options.rows = kRows;
  TmuxSession session(options);
  TmuxSession viewer(ViewerOf(session, kColumns, kRows));

  for (const demo::Step& step : walk.steps) {
    SCOPED_TRACE("after " + (step.keys.empty() ? std::string("the start") : step.keys.back()) + ", showing \"" +
                 step.shown + "\"");
    demo::Send(session, step.keys);
    demo::Await(session, step.shown);
    if (HasFatalFailure()) return;
    // The frame has arrived once the screen shows the grid the shell drew.
    std::vector<std::vector<PaneCell>> shown;
    std::string differences;
    viewer.WaitFor(
        [&] {
          const std::optional<ShellScreen> want = ReadShellScreen(grid_file);
          shown = viewer.Cells();
          differences = want ? CellDifferences(shown, want->grid, Shading::kColours) : "the shell wrote no grid\n";
          return differences.empty();
        },
        demo::kPatience);
    ASSERT_TRUE(differences.empty()) << differences << viewer.Screen();
    const std::string outside = DrawnOutside(shown);
    ASSERT_TRUE(outside.empty()) << outside << viewer.Screen();
  }
  session.Type(walk.yes);
  ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Demo, WiderWindow,
                         ::testing::Combine(::testing::Values(std::string("direct"), std::string("curses")),
                                            ::testing::ValuesIn(demo::kLanguageWalks)),
                         [](const ::testing::TestParamInfo<WiderWindow::ParamType>& info) {
                           const std::string back_end = std::get<0>(info.param);
                           return (back_end == "direct" ? "Direct" : "Curses") +
                                  std::string(std::get<1>(info.param).language);
                         });

}  // namespace
}  // namespace vek::testing
