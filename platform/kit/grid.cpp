/*
 * Copies, compares and exports cells row by row. Where a whole span goes through iterators, the
 * row is checked first, because Index does no bounds test of its own; the text exports read
 * through At, which gives blanks off the screen.
 */
#include "platform/kit/grid.h"

#include <algorithm>

namespace vek {

void Grid::CopySpan(const Grid& from, int row, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kScreenColumns);
  if (row < 1 || row > kScreenRows || first > last) return;
  // The + 1 turns the inclusive last column into an end iterator: row 2, columns 1 to 80 is the
  // range 80 up to, not including, 160.
  std::copy(from.cells_.begin() + Index(row, first), from.cells_.begin() + Index(row, last) + 1,
            cells_.begin() + Index(row, first));
}

bool Grid::RowEquals(const Grid& other, int row) const {
  if (row < 1 || row > kScreenRows) return true;
  return std::equal(cells_.begin() + Index(row, 1), cells_.begin() + Index(row, kScreenColumns) + 1,
                    other.cells_.begin() + Index(row, 1));
}

Text Grid::RowText(int row, int first, int last) const {
  Text text;
  for (int column = first; column <= last; ++column) text.push_back(static_cast<char>(At(row, column).ch));
  return text;
}

std::string Grid::RowAttrs(int row, int first, int last) const {
  std::string attrs;
  for (int column = first; column <= last; ++column) attrs.push_back(static_cast<char>(At(row, column).attr));
  return attrs;
}

std::string Grid::Dump() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    out += RowText(row);
    out += '\n';
  }
  return out;
}

}  // namespace vek
