// NO_COLOR end to end: set and not empty, the shell shows its monochrome screen
// exactly as on a terminal without colours and sends no colour sequence at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::PaneCells;

// Every SGR parameter list in the bytes that selects a colour (30-49, 90-107), as
// text for the failure message; empty when there is none.
std::string ColourSequences(const std::string& bytes) {
  std::string found;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\033' || bytes[i + 1] != '[') continue;
    std::size_t end = i + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    std::string params = bytes.substr(i + 2, end - i - 2);
    std::size_t start = 0;
    while (start <= params.size()) {
      std::size_t stop = params.find(';', start);
      if (stop == std::string::npos) stop = params.size();
      std::string param = params.substr(start, stop - start);
      int value = param.empty() ? 0 : std::stoi(param);
      if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) found += "[" + params + "m ";
      start = stop + 1;
    }
  }
  return found;
}

// The shell under script(1), which keeps every byte it writes in a file.
SessionOptions Recorded(const demo::DemoCopy& folder, const std::filesystem::path& log,
                        std::vector<std::pair<std::string, std::string>> environment) {
  SessionOptions options = folder.Options(std::move(environment));
  options.program = "script";
  // script(1) gives its command to a shell, which would split a path with a blank.
  options.arguments = {"-q", "-f", "-e", "-c", ShellQuote(VEKSHELL_BINARY), log.string()};
  return options;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(NoColor, SetAndNotEmptyTheScreenIsMonochromeWithoutAColourSequence) {
  struct Case {
    const char* value;
    bool colours;
  };
  const Case cases[] = {{"1", false}, {"no", false}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("NO_COLOR=\"") + c.value + "\"");
    demo::DemoCopy folder;
    const std::filesystem::path log = folder.Base() / "bytes.log";
    TmuxSession session(Recorded(folder, log, {{"NO_COLOR", c.value}}));
    demo::MainMenu(session);
    if (HasFatalFailure()) return;
    const PaneCells cells = demo::StillCells(session);
    bool any_colour = false;
    bool any_reverse = false;
    for (const auto& row : cells) {
      for (const PaneCell& cell : row) {
        any_colour = any_colour || cell.foreground != -1 || cell.background != -1;
        any_reverse = any_reverse || cell.reverse;
      }
    }
    EXPECT_EQ(any_colour, c.colours) << session.Screen();
    session.SendKey("Escape");
    demo::Await(session, "Do you really want to quit the shell?");
    session.Type("Y");
    ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
    EXPECT_TRUE(session.TerminalRestored());
    const std::string colour_sequences = ColourSequences(ReadAll(log));
    if (c.colours) {
      EXPECT_FALSE(colour_sequences.empty());
    } else {
      EXPECT_TRUE(any_reverse) << "the bar and the lit backgrounds are reverse video\n" << session.Screen();
      EXPECT_EQ(colour_sequences, "");
    }
  }
}

// Cells that look the same: bold on a blank shows nothing (the two back ends differ
// there).
bool LooksTheSame(PaneCell a, PaneCell b) {
  if (a.text == " ") a.bold = false;
  if (b.text == " ") b.bold = false;
  return demo::SameCell(a, b);
}

bool LookTheSame(const PaneCells& a, const PaneCells& b) {
  if (a.size() < 25 || b.size() < 25) return false;
  for (std::size_t r = 0; r < 25; ++r) {
    if (a[r].size() < 80 || b[r].size() < 80) return false;
    for (std::size_t c = 0; c < 80; ++c) {
      if (!LooksTheSame(a[r][c], b[r][c])) return false;
    }
  }
  return true;
}

// The monochrome screen is the one a terminal without colours gets, cell for cell:
// bold for the bright attributes, reverse video for 70h, the terminal's own
// background for black.
TEST(NoColor, TheSameScreenAsATerminalWithoutColours) {
  demo::DemoCopy folder;
  TmuxSession no_color(folder.Options({{"NO_COLOR", "1"}}));
  TmuxSession vt100(folder.Options({{"TERM", "vt100"}}));
  for (TmuxSession* session : {&no_color, &vt100}) {
    demo::ActionsMenu(*session);
    if (HasFatalFailure()) return;
  }
  PaneCells want;
  PaneCells got;
  bool same = no_color.WaitFor(
      [&] {
        want = demo::StillCells(vt100);
        got = demo::StillCells(no_color);
        return LookTheSame(want, got);
      },
      demo::kPatience);
  std::string difference;
  for (std::size_t r = 0; r < 25 && difference.empty() && r < want.size() && r < got.size(); ++r) {
    for (std::size_t c = 0; c < 80 && c < want[r].size() && c < got[r].size(); ++c) {
      const PaneCell& a = want[r][c];
      const PaneCell& b = got[r][c];
      if (LooksTheSame(a, b)) continue;
      difference = "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": \"" + a.text + "\" " +
                   std::to_string(a.foreground) + "/" + std::to_string(a.background) + (a.bold ? " bold" : "") +
                   (a.reverse ? " reverse" : "") + " without colours, \"" + b.text + "\" " +
                   std::to_string(b.foreground) + "/" + std::to_string(b.background) + (b.bold ? " bold" : "") +
                   (b.reverse ? " reverse" : "") + " with NO_COLOR";
      break;
    }
  }
  EXPECT_TRUE(same) << difference << "\n" << no_color.Screen() << vt100.Screen();
}

}  // namespace
}  // namespace vek::testing
