#include "platform/term/direct/screen_writer.h"

#include "platform/text/cp437.h"

namespace vek {

namespace {

void AppendNumber(int value, std::string& out) { out += std::to_string(value); }

void AppendParameter(int value, std::string& params) {
  if (!params.empty()) params += ';';
  AppendNumber(value, params);
}

int ForegroundCode(int colour) { return colour < 8 ? 30 + colour : 90 + colour - 8; }
int BackgroundCode(int colour) { return colour < 8 ? 40 + colour : 100 + colour - 8; }

int Digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

}  // namespace

ScreenWriter::ScreenWriter(const WriterCaps& caps) : caps_(caps) {
  for (int ch = 0; ch < 256; ++ch) glyphs_[static_cast<std::size_t>(ch)] = EncodeUtf8(Cp437ToUnicode(static_cast<Byte>(ch)));
  for (int attr = 0; attr < 256; ++attr) styles_[static_cast<std::size_t>(attr)] = ComputeStyle(static_cast<Byte>(attr), caps_.colours);
}

void ScreenWriter::Forget() {
  shown_valid_ = false;
  style_known_ = false;
  position_known_ = false;
}

ScreenWriter::Style ScreenWriter::ComputeStyle(Byte attr, const ColourCaps& colours) {
  CellStyle cell = StyleForAttribute(attr, colours);
  Style style;
  style.bold = cell.bold;
  style.reverse = cell.reverse;
  // Without colours the terminal's own colours stay; only bold and reverse show.
  if (colours.colours) {
    style.foreground = cell.foreground;
    style.background = cell.background;
  }
  return style;
}

void ScreenWriter::SetStyle(const Style& style, std::string& out) {
  if (style_known_ && style == style_) return;
  // Switching bold or reverse off takes a reset; everything else is set on top.
  bool reset = !style_known_ || (style_.bold && !style.bold) || (style_.reverse && !style.reverse);
  Style from = reset ? Style{} : style_;
  std::string params;
  if (reset) params = "0";
  if (style.bold && !from.bold) AppendParameter(1, params);
  if (style.reverse && !from.reverse) AppendParameter(7, params);
  if (style.foreground != from.foreground && style.foreground >= 0) AppendParameter(ForegroundCode(style.foreground), params);
  if (style.background != from.background && style.background >= 0) AppendParameter(BackgroundCode(style.background), params);
  out += "\033[";
  out += params;
  out += 'm';
  style_ = style;
  style_known_ = true;
}

bool ScreenWriter::Changed(const Grid& grid, int row, int column) const {
  return !shown_valid_ || grid.At(row, column) != shown_.At(row, column);
}

void ScreenWriter::MoveTo(const Grid& grid, int row, int column, std::string& out) {
  if (position_known_ && row_ == row && column_ == column) return;
  const int jump = 4 + Digits(row) + Digits(column);  // ESC [ r ; c H
  if (position_known_ && row_ == row && column > column_) {
    const int gap = column - column_;
    // The cells passed over are unchanged; writing them again is cheapest when
    // they are few, one byte each and in the attributes already set.
    bool rewrite = gap <= 4 && style_known_;
    for (int c = column_; rewrite && c < column; ++c) {
      Cell cell = grid.At(row, c);
      rewrite = glyphs_[cell.ch].size() == 1 && StyleOf(cell.attr) == style_;
    }
    if (rewrite) {
      for (int c = column_; c < column; ++c) out += glyphs_[grid.At(row, c).ch];
      column_ = column;
      return;
    }
    if (caps_.move_right && 3 + Digits(gap) < jump) {
      out += "\033[";
      if (gap > 1) AppendNumber(gap, out);
      out += 'C';
      column_ = column;
      return;
    }
  }
  out += "\033[";
  AppendNumber(row, out);
  if (column > 1) {
    out += ';';
    AppendNumber(column, out);
  }
  out += 'H';
  row_ = row;
  column_ = column;
  position_known_ = true;
}

// A blank shows nothing but its background, so an erase in that background draws
// it. Not under reverse video: terminals differ in what an erase paints there.
bool ScreenWriter::Blank(Cell cell) const { return (cell.ch == ' ' || cell.ch == 0) && !StyleOf(cell.attr).reverse; }

// The last column of the blanks from column on that share its background.
int ScreenWriter::BlankRunEnd(const Grid& grid, int row, int column) const {
  const int background = StyleOf(grid.At(row, column).attr).background;
  int end = column;
  while (end < kScreenColumns && Blank(grid.At(row, end + 1)) &&
         StyleOf(grid.At(row, end + 1).attr).background == background) {
    ++end;
  }
  return end;
}

bool ScreenWriter::ChangedAfter(const Grid& grid, int row, int column) const {
  for (int c = column + 1; c <= kScreenColumns; ++c) {
    if (Changed(grid, row, c)) return true;
  }
  return false;
}

// ECH leaves the cursor where it was: past the erased cells it must move again, if
// anything follows on the row.
bool ScreenWriter::EraseCheaper(int count, bool move_after) const {
  const int erase = 3 + Digits(count);
  const int move = caps_.move_right ? 3 + Digits(count) : 8;
  return erase + (move_after ? move : 0) < count;
}

void ScreenWriter::WriteRun(Cell cell, int count, std::string& out) {
  const std::string& glyph = glyphs_[cell.ch];
  for (int i = 0; i < count; ++i) out += glyph;
}

void ScreenWriter::Frame(const Grid& grid, const CursorState& cursor, std::string& out, int rows) {
  rows = rows < 1 ? 1 : rows > kScreenRows ? kScreenRows : rows;
  for (int row = 1; row <= rows; ++row) {
    if (shown_valid_ && grid.RowEquals(shown_, row)) continue;
    int column = 1;
    while (column <= kScreenColumns) {
      if (!Changed(grid, row, column)) {
        ++column;
        continue;
      }
      const Cell cell = grid.At(row, column);
      if (caps_.erase_fills_background && Blank(cell)) {
        int last_changed = BlankRunEnd(grid, row, column);
        while (!Changed(grid, row, last_changed)) --last_changed;
        const int count = last_changed - column + 1;
        if (EraseCheaper(count, ChangedAfter(grid, row, last_changed))) {
          MoveTo(grid, row, column, out);
          SetStyle(StyleOf(cell.attr), out);
          out += "\033[";
          AppendNumber(count, out);
          out += 'X';
          column += count;
          continue;
        }
      }
      // A run of equal cells, ending at its last changed one.
      int end = column;
      int last_changed = column;
      while (end + 1 <= kScreenColumns && grid.At(row, end + 1) == cell) {
        ++end;
        if (Changed(grid, row, end)) last_changed = end;
      }
      const int count = last_changed - column + 1;
      MoveTo(grid, row, column, out);
      SetStyle(StyleOf(cell.attr), out);
      WriteRun(cell, count, out);
      column += count;
      column_ = column;
      // After the last column the cursor waits to wrap: its place is not certain.
      if (column > kScreenColumns) position_known_ = false;
    }
  }
  // Rows beyond the terminal count as shown: a terminal that grows is cleared, and
  // Forget follows.
  shown_ = grid;
  shown_valid_ = true;
  // Hidden too: a screen reader follows the cursor to the focus.
  int row = cursor.row < 1 ? 1 : cursor.row > rows ? rows : cursor.row;
  int column = cursor.column < 1 ? 1 : cursor.column > kScreenColumns ? kScreenColumns : cursor.column;
  MoveTo(grid, row, column, out);
}

}  // namespace vek
