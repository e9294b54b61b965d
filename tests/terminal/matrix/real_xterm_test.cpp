// The shell in a real xterm on a virtual X display: the screenshot shows, at a
// cell of each attribute on the screen, the PC colours the shell drew there.

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/term/colour_map.h"
#include "tests/terminal/demo_walk.h"
#include "tests/terminal/matrix/shell_screen.h"
#include "tests/terminal/matrix/x_display.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "vekshell-under-test";
// A bitmap font: no smoothing, so every pixel is a cell's foreground or background.
constexpr const char* kFont = "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1";

// The sixteen PC colours as xterm's palette, so a pixel's colour names one of
// them exactly. xterm's colours are in terminal order, red at bit 0.
std::vector<std::string> VgaPalette() {
  std::vector<std::string> resources;
  for (int terminal = 0; terminal < 16; ++terminal) {
    char value[64];
    const int pc = PcToCursesColour(terminal);  // the swap is its own inverse
    std::snprintf(value, sizeof value, "XTerm*color%d: #%06X", terminal, kPcColourRgb[static_cast<std::size_t>(pc)]);
    resources.insert(resources.end(), {"-xrm", value});
  }
  return resources;
}

std::string Rgb(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", rgb);
  return text;
}

bool Blank(Byte ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// For each attribute on the screen its first blank cell and its first other cell.
std::vector<std::pair<int, int>> CellsToCheck(const ShellScreen& screen) {
  std::set<std::pair<Byte, bool>> seen;
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (screen.cursor.visible && row == screen.cursor.row && column == screen.cursor.column) continue;
      const Cell cell = screen.grid.At(row, column);
      if (seen.insert({cell.attr, Blank(cell.ch)}).second) cells.emplace_back(row, column);
    }
  }
  return cells;
}

// A blank cell is its background colour through and through; another cell shows
// only its two colours, its foreground at least once.
std::string CellColourFaults(const Screenshot& shot, const ShellScreen& screen) {
  if (shot.width % kScreenColumns != 0 || shot.height % kScreenRows != 0) return "the window is not 80 x 25 cells\n";
  const int cell_width = shot.width / kScreenColumns;
  const int cell_height = shot.height / kScreenRows;
  std::ostringstream faults;
  for (const auto& [row, column] : CellsToCheck(screen)) {
    const Cell cell = screen.grid.At(row, column);
    const std::uint32_t background = kPcColourRgb[static_cast<std::size_t>(PcBackground(cell.attr))];
    const std::uint32_t foreground = kPcColourRgb[static_cast<std::size_t>(PcForeground(cell.attr))];
    std::map<std::uint32_t, int> found;
    for (int y = (row - 1) * cell_height; y < row * cell_height; ++y)
      for (int x = (column - 1) * cell_width; x < column * cell_width; ++x) ++found[shot.At(x, y)];
    bool only_its_colours = true;
    for (const auto& [colour, count] : found) only_its_colours &= colour == background || colour == foreground;
    const bool right = Blank(cell.ch) ? found.size() == 1 && found.count(background) == 1
                                      : only_its_colours && found.count(foreground) == 1;
    if (right) continue;
    faults << "row " << row << " column " << column << " (attribute " << static_cast<int>(cell.attr) << ", "
           << Rgb(foreground) << " on " << Rgb(background) << ") shows";
    for (const auto& [colour, count] : found) faults << " " << Rgb(colour) << " x" << count;
    faults << "\n";
  }
  return faults.str();
}

TEST(RealXterm, TheScreenshotShowsThePcColoursTheShellDrew) {
  demo::DemoCopy demo;
  const fs::path grid_file = demo.Base() / "grid";
  VirtualDisplay display(demo::kPatience);
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

  std::vector<std::string> xterm = {"xterm", "-display", display.Name(), "-geometry", "80x25+0+0", "-b", "0",
                                    "-bw", "0", "+sb", "-u8", "-fn", kFont, "-tn", "xterm-256color", "-T", kTitle};
  const std::vector<std::string> palette = VgaPalette();
  xterm.insert(xterm.end(), palette.begin(), palette.end());
  xterm.insert(xterm.end(), {"-e", "sh", "-c", "cd \"$0\" && exec \"$1\"", (demo.Base() / "demo").string(),
                             VEKSHELL_BINARY});
  BackgroundProgram terminal(xterm, {"LC_ALL=C.UTF-8", "VEKSHELL_GRID_FILE=" + grid_file.string()});
  ASSERT_TRUE(terminal.Started()) << "xterm did not start";

  // The set choice, once its windows have opened and the screenshot has caught up.
  std::string faults = "the shell drew nothing";
  const auto deadline = std::chrono::steady_clock::now() + demo::kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<ShellScreen> screen = ReadShellScreen(grid_file);
    const std::optional<Screenshot> shot = screen ? ShootWindow(display.Name(), kTitle) : std::nullopt;
    if (screen && shot) {
      faults = CellColourFaults(*shot, *screen);
      if (faults.empty() && GridScreen(screen->grid).find("choose a language") != std::string::npos) break;
      if (faults.empty()) faults = "the set choice did not show\n";
    }
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
}  // namespace vek::testing
