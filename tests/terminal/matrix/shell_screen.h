#pragma once
// The screen the shell itself drew, as it writes it to VEKSHELL_GRID_FILE, and its
// comparison with a terminal's pane, cell by cell.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/devices.h"
#include "platform/kit/grid.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {

struct ShellScreen {
  Grid grid;
  CursorState cursor;
};

// Nothing while the file is missing or only partly written.
std::optional<ShellScreen> ReadShellScreen(const std::filesystem::path& file);

// How a terminal shows the PC attributes: in colour (bright foregrounds as bold or
// as colours 8-15), or without colours as bold and reverse video.
enum class Shading { kColours, kMonochrome };

// The cell a pane must show for a cell of the shell's grid: the character's glyph
// and the attribute as the shading gives it.
bool PaneShowsCell(const PaneCell& shown, Cell cell, Shading shading);

// The pane's rows first_pane_row.. against the grid's rows first_grid_row..,
// count rows: a line per differing cell (the first few), empty when all agree.
std::string CellDifferences(const std::vector<std::vector<PaneCell>>& pane, const Grid& grid, Shading shading,
                            int first_pane_row = 1, int first_grid_row = 1, int count = kScreenRows);

// tmux's capture leaves out the cells an erase painted, and so their colour: a pane
// is read through a second, read-only tmux client of its server, which draws every cell.
SessionOptions ViewerOf(const TmuxSession& shown, int columns = kScreenColumns, int rows = kScreenRows);

// The pane's cells and cursor against the screen the shell drew: a line per
// difference, empty when they agree.
std::string ScreenDifferences(const std::vector<std::vector<PaneCell>>& pane, const PaneCursor& cursor,
                              const ShellScreen& want, Shading shading);

// The grid's characters as UTF-8 lines with row numbers, for failure messages.
std::string GridScreen(const Grid& grid);

}  // namespace vek::testing
