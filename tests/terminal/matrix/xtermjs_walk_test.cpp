// The demo walked in both languages in xterm.js, the terminal engine of VS Code and
// of web consoles, run headless in Node on a pseudo-terminal: each screen its
// buffer holds is, cell by cell, the grid the shell drew, cursor included.

#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/matrix/shell_screen.h"
#include "tests/terminal/matrix/xtermjs_terminal.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;
using demo::LanguageWalk;

class XtermJs : public ::testing::TestWithParam<std::tuple<std::string, LanguageWalk>> {};

TEST_P(XtermJs, EachScreenOfTheDemoIsTheGridTheShellDrew) {
  const std::string missing = XtermJsTerminal::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const auto& [back_end, walk] = GetParam();
  demo::DemoCopy demo;
  const fs::path grid_file = demo.Base() / "grid";
  // The terminal type xterm.js asks for.
  const SessionOptions options = demo.Options(
      {{"VEKSHELL_TERMINAL", back_end}, {"VEKSHELL_GRID_FILE", grid_file.string()}, {"TERM", "xterm-256color"}});
  XtermJsTerminal terminal(options, demo.Base());
  ASSERT_TRUE(terminal.Started()) << "node did not start";

  for (const demo::Step& step : walk.steps) {
    SCOPED_TRACE("after " + (step.keys.empty() ? std::string("the start") : step.keys.back()) + ", showing \"" +
                 step.shown + "\"");
    terminal.Send(step.keys);
    ASSERT_TRUE(terminal.WaitForText(step.shown, demo::kPatience)) << "waiting for \"" << step.shown << "\"\n"
                                                                    << terminal.Screen();
    std::optional<ShellScreen> want;
    std::string differences = "the shell wrote no grid\n";
    terminal.WaitFor(
        [&] {
          want = ReadShellScreen(grid_file);
          const std::optional<XtermJsScreen> shown = want ? terminal.Dump() : std::nullopt;
          if (!shown) return false;
          differences = ScreenDifferences(shown->cells, shown->cursor, *want, Shading::kColours);
          return differences.empty();
        },
        demo::kPatience);
    ASSERT_TRUE(differences.empty()) << differences << "the terminal:\n"
                                     << terminal.Screen() << "the shell's grid:\n"
                                     << (want ? GridScreen(want->grid) : std::string());
  }

  terminal.Type(walk.yes);
  std::optional<int> status;
  ASSERT_TRUE(terminal.WaitFor([&] { return (status = terminal.ExitStatus()).has_value(); }, demo::kPatience))
      << terminal.Screen();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(terminal.TerminalRestored());
  // The screen as it was before: the alternate screen is left, and it was empty.
  const std::optional<XtermJsScreen> end = terminal.Dump();
  ASSERT_TRUE(end);
  for (const auto& row : end->cells)
    for (const PaneCell& cell : row) ASSERT_EQ(cell.text, " ") << "the end\n" << terminal.Screen();
}

INSTANTIATE_TEST_SUITE_P(Demo, XtermJs,
                         ::testing::Combine(::testing::Values(std::string("direct"), std::string("curses")),
                                            ::testing::ValuesIn(demo::kLanguageWalks)),
                         [](const ::testing::TestParamInfo<XtermJs::ParamType>& info) {
                           const std::string back_end = std::get<0>(info.param);
                           return (back_end == "direct" ? "Direct" : "Curses") +
                                  std::string(std::get<1>(info.param).language);
                         });

}  // namespace
}  // namespace vek::testing
