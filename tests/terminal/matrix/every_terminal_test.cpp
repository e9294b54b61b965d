// The demo walked in both languages on every kind of terminal users run the shell
// in, through each back end the terminal allows: each screen the terminal shows is,
// cell by cell, the grid the shell drew, in characters, colours and cursor.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/matrix/mosh_link.h"
#include "tests/terminal/matrix/shell_screen.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;
using demo::LanguageWalk;

enum class Emulator {
  kTmux,       // the shell in a tmux pane
  kGnuScreen,  // the shell in GNU screen, which runs in a tmux pane to be read back
  kMosh,       // the shell under mosh-server on the loopback address, mosh-client in a tmux pane
};

struct TerminalType {
  const char* name;
  const char* term;  // the shell's TERM (under mosh and screen: as they set it)
  const char* back_end;  // VEKSHELL_TERMINAL
  Emulator emulator;
  Shading shading;
  // Leaving it puts back the screen as it was before the shell; without one the
  // shell's last screen stays.
  bool alternate_screen;
};

void PrintTo(const TerminalType& type, std::ostream* out) { *out << type.name; }

constexpr Shading kColours = Shading::kColours;
constexpr Shading kMonochrome = Shading::kMonochrome;

const TerminalType kTerminalTypes[] = {
    {"TmuxDirect", "tmux-256color", "direct", Emulator::kTmux, kColours, true},
    {"TmuxCurses", "tmux-256color", "curses", Emulator::kTmux, kColours, true},
    {"Xterm256Direct", "xterm-256color", "direct", Emulator::kTmux, kColours, true},
    {"Xterm256Curses", "xterm-256color", "curses", Emulator::kTmux, kColours, true},
    {"ScreenDirect", "screen", "direct", Emulator::kTmux, kColours, true},
    {"ScreenCurses", "screen", "curses", Emulator::kTmux, kColours, true},
    {"Screen256Direct", "screen-256color", "direct", Emulator::kTmux, kColours, true},
    {"Screen256Curses", "screen-256color", "curses", Emulator::kTmux, kColours, true},
    {"LinuxDirect", "linux", "direct", Emulator::kTmux, kColours, false},
    {"LinuxCurses", "linux", "curses", Emulator::kTmux, kColours, false},
    {"XtermDirect", "xterm", "direct", Emulator::kTmux, kColours, true},
    {"XtermCurses", "xterm", "curses", Emulator::kTmux, kColours, true},
    {"Vt220Direct", "vt220", "direct", Emulator::kTmux, kMonochrome, false},
    {"Vt220Curses", "vt220", "curses", Emulator::kTmux, kMonochrome, false},
    {"GnuScreenDirect", "screen", "direct", Emulator::kGnuScreen, kColours, true},
    {"GnuScreenCurses", "screen", "curses", Emulator::kGnuScreen, kColours, true},
    {"MoshDirect", "xterm", "direct", Emulator::kMosh, kColours, true},
    {"MoshCurses", "xterm", "curses", Emulator::kMosh, kColours, true},
};

// GNU screen as the terminal: one window filling the pane, nothing of its own
// shown in it.
class GnuScreenFolder {
 public:
  // Its sockets go in a folder of their own with a short name: a socket's path
  // has room for about a hundred bytes, and screen wants the folder private.
  GnuScreenFolder() {
    std::string pattern = (fs::temp_directory_path() / "vek-screen-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  }
  // Ends the session, should it have outlived its terminal.
  ~GnuScreenFolder() {
    if (folder_.empty()) return;
    RunProgram({"env", "SCREENDIR=" + Sockets().string(), "screen", "-X", "quit"});
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  GnuScreenFolder(const GnuScreenFolder&) = delete;
  GnuScreenFolder& operator=(const GnuScreenFolder&) = delete;

  SessionOptions Around(SessionOptions options) const {
    const fs::path config = folder_ / "screenrc";
    // A hang-up (the pane closed) ends the session instead of detaching it.
    std::ofstream(config) << "startup_message off\n"
                             "autodetach off\n"
                             "term screen\n"
                             "defutf8 on\n"
                             "altscreen on\n"
                             "hardstatus ignore\n"
                             "vbell off\n";
    options.environment.emplace_back("SCREENDIR", Sockets().string());
    options.arguments.insert(options.arguments.begin(), {"-c", config.string(), options.program});
    options.program = "screen";
    return options;
  }

 private:
  fs::path Sockets() const { return folder_ / "sockets"; }

  fs::path folder_;
};

class EveryTerminal : public ::testing::TestWithParam<std::tuple<TerminalType, LanguageWalk>> {
 protected:
  // Polls until the pane shows the grid the shell last drew, cursor included. A
  // screen that stays wrong ends the walk: the screens after it would only repeat
  // the fault, each after a full wait.
  void AssertShellScreen(TmuxSession& session, TmuxSession& viewer, const fs::path& grid_file, Shading shading,
                         demo::Focus focus) {
    std::optional<ShellScreen> want;
    std::vector<std::vector<PaneCell>> shown;
    PaneCursor cursor;
    std::string differences = "the shell wrote no grid";
    session.WaitFor(
        [&] {
          want = ReadShellScreen(grid_file);
          if (!want) return false;
          shown = viewer.Cells();
          cursor = session.Cursor();
          differences = ScreenDifferences(shown, cursor, *want, shading);
          if (cursor.row != focus.row || cursor.column != focus.column) {
            differences += "the cursor stands at row " + std::to_string(cursor.row) + " column " +
                           std::to_string(cursor.column) + ", not on the focus at " + std::to_string(focus.row) +
                           ", " + std::to_string(focus.column) + "\n";
          }
          return differences.empty();
        },
        demo::kPatience);
    ASSERT_TRUE(differences.empty()) << differences << "the terminal:\n"
                                     << viewer.Screen() << "the shell's grid:\n"
                                     << (want ? GridScreen(want->grid) : std::string());
  }
};

TEST_P(EveryTerminal, EachScreenOfTheDemoIsTheGridTheShellDrew) {
  const auto& [type, walk] = GetParam();
  demo::DemoCopy demo;
  const fs::path grid_file = demo.Base() / "grid";
  std::vector<std::pair<std::string, std::string>> environment = {{"VEKSHELL_TERMINAL", type.back_end},
                                                                  {"VEKSHELL_GRID_FILE", grid_file.string()}};
  // Inside GNU screen and mosh the terminal type is their own setting; the pane's stays.
  if (type.emulator == Emulator::kTmux) environment.emplace_back("TERM", type.term);
  SessionOptions options = demo.Options(environment);
  GnuScreenFolder screen_folder;
  if (type.emulator == Emulator::kGnuScreen) options = screen_folder.Around(options);
  MoshLink mosh;
  if (type.emulator == Emulator::kMosh) {
    if (!MoshLink::Available()) GTEST_SKIP() << "mosh-server or mosh-client is missing (tools/ensure-deps check installs mosh)";
    const std::optional<SessionOptions> client = mosh.Start(options, demo.Base());
    ASSERT_TRUE(client) << mosh.Error();
    options = *client;
  }
  TmuxSession session(options);
  TmuxSession viewer(ViewerOf(session));

  for (const demo::Step& step : walk.steps) {
    SCOPED_TRACE("after " + (step.keys.empty() ? std::string("the start") : step.keys.back()) + ", showing \"" +
                 step.shown + "\"");
    demo::Send(session, step.keys);
    demo::Await(session, step.shown);
    if (HasFatalFailure()) return;
    AssertShellScreen(session, viewer, grid_file, type.shading, step.focus);
    if (HasFatalFailure()) return;
  }

  session.Type(walk.yes);
  ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
  if (type.emulator == Emulator::kGnuScreen) return;  // screen has ended too and shows its own
  if (type.emulator == Emulator::kMosh) {
    // The shell's own end is on the server's side; the pane shows the client's.
    std::optional<int> status;
    session.WaitFor([&] { return (status = mosh.ExitStatus()).has_value(); }, demo::kPatience);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(mosh.TerminalRestored());
    return;
  }
  // The viewer has caught up once it shows what the pane shows.
  viewer.WaitFor([&] { return viewer.Lines() == session.Lines(); }, demo::kPatience);
  const std::vector<std::vector<PaneCell>> shown = viewer.Cells();
  if (type.alternate_screen) {
    // The screen as it was before: the wrapper printed nothing.
    for (const auto& row : shown)
      for (const PaneCell& cell : row) ASSERT_EQ(cell.text, " ") << "the end\n" << viewer.Screen();
    return;
  }
  const std::optional<ShellScreen> last = ReadShellScreen(grid_file);
  ASSERT_TRUE(last);
  // The shell's last screen stays where it stood.
  const std::string differences = CellDifferences(shown, last->grid, type.shading);
  EXPECT_TRUE(differences.empty()) << "the end\n"
                                   << differences << viewer.Screen() << "the shell's last grid:\n"
                                   << GridScreen(last->grid);
}

INSTANTIATE_TEST_SUITE_P(Demo, EveryTerminal,
                         ::testing::Combine(::testing::ValuesIn(kTerminalTypes),
                                            ::testing::ValuesIn(demo::kLanguageWalks)),
                         [](const ::testing::TestParamInfo<EveryTerminal::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).language;
                         });

}  // namespace
}  // namespace vek::testing
