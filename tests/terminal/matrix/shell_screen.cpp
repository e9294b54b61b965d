/*
 * Decodes the dump of the shell's screen and checks a terminal pane against it. ReadShellScreen
 * turns the file's bytes into a grid and a cursor; ScreenDifferences passes that grid to
 * CellDifferences, which asks PaneShowsCell about one cell at a time, and then compares the
 * cursors. The results are text for test failures, so an empty string means agreement. Nothing
 * here waits or keeps state: a caller polls by reading both sides again.
 */
#include "tests/terminal/matrix/shell_screen.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/term/colour_map.h"
#include "platform/text/cp437.h"

namespace vek::testing {

namespace {

constexpr std::size_t kCellBytes = 2 * kScreenColumns * kScreenRows;
constexpr int kDifferencesShown = 8;

std::string Glyph(Byte ch) { return EncodeUtf8(Cp437ToUnicode(ch)); }

// Two digits from the low eight bits, high nibble first: 0x1F gives "1Fh".
std::string Hex(int value) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[(value >> 4) & 15], kDigits[value & 15]} + "h";
}

std::string Describe(const PaneCell& cell) {
  std::ostringstream out;
  out << '"' << cell.text << "\" fg " << cell.foreground << " bg " << cell.background << (cell.bold ? " bold" : "")
      << (cell.reverse ? " reverse" : "") << (cell.underline ? " underline" : "") << (cell.blink ? " blink" : "");
  return out.str();
}

}  // namespace

std::optional<ShellScreen> ReadShellScreen(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The dump is 80 x 25 pairs of character and attribute, then three cursor bytes: 4003 in all. A
  // missing file reads as no bytes and fails here too, so the indexing below stays in bounds.
  if (bytes.size() != kCellBytes + 3) return std::nullopt;
  ShellScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Rows and columns count from 1, bytes from 0: row 2, column 3 is at 2 * (80 + 2) = 164, its
      // attribute at 165.
      const auto at = static_cast<std::size_t>(2 * ((row - 1) * kScreenColumns + (column - 1)));
      screen.grid.Set(row, column, Cell{static_cast<Byte>(bytes[at]), static_cast<Byte>(bytes[at + 1])});
    }
  }
  screen.cursor.row = static_cast<unsigned char>(bytes[kCellBytes]);
  screen.cursor.column = static_cast<unsigned char>(bytes[kCellBytes + 1]);
  screen.cursor.visible = bytes[kCellBytes + 2] != 0;
  return screen;
}

bool PaneShowsCell(const PaneCell& shown, Cell cell, Shading shading) {
  const std::string glyph = Glyph(cell.ch);
  if (shown.text != glyph || shown.underline || shown.blink) return false;
  const int foreground = PcForeground(cell.attr);
  const int background = PcBackground(cell.attr);
  // A blank shows its background only: a terminal that erases in the background
  // colour (bce) keeps no foreground there.
  const bool blank = glyph == " ";
  if (shading == Shading::kMonochrome) {
    // The terminal's own colours stay; a lit background is reverse video, and a
    // bright foreground is bold where it shows.
    const bool reverse = background != 0;
    // Attribute 1Fh, bright white on blue, must be both reverse and bold. Bold is ignored only on
    // a blank that is not reversed, where it cannot be seen.
    return shown.foreground == -1 && shown.background == -1 && shown.reverse == reverse &&
           (shown.bold == ((foreground & 8) != 0) || (blank && !reverse));
  }
  if (shown.reverse) return false;
  // The range check comes first: it turns away the terminal's default colour, -1, even where black
  // is wanted, and keeps the conversion to the eight background colours.
  if (blank) return shown.background >= 0 && shown.background <= 7 && PcToCursesColour(shown.background) == background;
  // The blink bit is not shown.
  return shown.PcAttribute() == (cell.attr & 0x7F);
}

std::string CellDifferences(const std::vector<std::vector<PaneCell>>& pane, const Grid& grid, Shading shading,
                            int first_pane_row, int first_grid_row, int count) {
  std::ostringstream out;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const int pane_row = first_pane_row + i;
    const int grid_row = first_grid_row + i;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto r = static_cast<std::size_t>(pane_row - 1);
      const auto c = static_cast<std::size_t>(column - 1);
      // Only a pane that is too small is refused, and the differences gathered so far are dropped.
      // Cells to the right of column 80 are not looked at, so a wider pane can still agree.
      if (r >= pane.size() || c >= pane[r].size()) return "the pane is smaller than 80 x 25\n";
      const Cell want = grid.At(grid_row, column);
      if (PaneShowsCell(pane[r][c], want, shading)) continue;
      // Counting goes on past the limit so that the last line can give the rest: 12 differing
      // cells make eight lines and "and 4 more cells".
      if (found++ < kDifferencesShown) {
        out << "row " << pane_row << " column " << column << ": the shell drew \"" << Glyph(want.ch) << "\" "
            << Hex(want.attr) << ", the terminal shows " << Describe(pane[r][c]) << "\n";
      }
    }
  }
  if (found > kDifferencesShown) out << "and " << found - kDifferencesShown << " more cells\n";
  return out.str();
}

std::string ScreenDifferences(const std::vector<std::vector<PaneCell>>& pane, const PaneCursor& cursor,
                              const ShellScreen& want, Shading shading) {
  std::string differences = CellDifferences(pane, want.grid, shading);
  // Positions are compared only when the visibility agrees, so a cursor adds at most one line.
  if (cursor.visible != want.cursor.visible) {
    differences += std::string("the cursor is ") + (cursor.visible ? "shown" : "hidden") + "\n";
  } else if (cursor.row != want.cursor.row || cursor.column != want.cursor.column) {
    // Hidden too: a screen reader follows it to the focus.
    differences += "the cursor stands at row " + std::to_string(cursor.row) + " column " +
                   std::to_string(cursor.column) + ", not " + std::to_string(want.cursor.row) + ", " +
                   std::to_string(want.cursor.column) + "\n";
  }
  return differences;
}

SessionOptions ViewerOf(const TmuxSession& shown, int columns, int rows) {
  SessionOptions options;
  options.columns = columns;
  options.rows = rows;
  options.program = "tmux";
  options.arguments = {"-S", shown.Socket(), "attach-session", "-r"};
  options.environment = {{"TMUX", ""}, {"TERM", "tmux-256color"}};
  return options;
}

std::string GridScreen(const Grid& grid) {
  std::ostringstream out;
  for (int row = 1; row <= kScreenRows; ++row) {
    // One-digit row numbers are padded to keep the rows aligned, and the closing bar makes
    // trailing blanks visible.
    out << (row < 10 ? " " : "") << row << "|";
    for (int column = 1; column <= kScreenColumns; ++column) out << Glyph(grid.At(row, column).ch);
    out << "|\n";
  }
  return out.str();
}

}  // namespace vek::testing
