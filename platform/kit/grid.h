#pragma once
// The PC screen itself: 80 x 25 cells of character byte and attribute byte.
// Rows and columns count from 1, as on the PC screen; anything outside is ignored.

#include <array>
#include <string>

#include "platform/kit/types.h"

namespace vek {

struct Cell {
  Byte ch = ' ';
  Byte attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Grid {
 public:
  Grid() { Fill(Cell{' ', 0x07}); }

  static bool OnScreen(int row, int column) {
    return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
  }
  // Cells off the screen read as a blank and are never written.
  Cell At(int row, int column) const {
    return OnScreen(row, column) ? cells_[Index(row, column)] : Cell{};
  }
  void Set(int row, int column, Cell cell) {
    if (OnScreen(row, column)) cells_[Index(row, column)] = cell;
  }
  void SetAttr(int row, int column, Byte attr) {
    if (OnScreen(row, column)) cells_[Index(row, column)].attr = attr;
  }
  void Fill(Cell cell) { cells_.fill(cell); }
  // Cells first..last of a row taken from another grid; the part off the screen is
  // left out.
  void CopySpan(const Grid& from, int row, int first, int last);
  bool RowEquals(const Grid& other, int row) const;

  // Characters of one row (columns first..last) as bytes, for tests and tools.
  Text RowText(int row, int first = 1, int last = kScreenColumns) const;
  // Attributes of one row as bytes.
  std::string RowAttrs(int row, int first = 1, int last = kScreenColumns) const;
  // The whole screen as 25 lines of CP437 bytes, for failure output.
  std::string Dump() const;

  bool operator==(const Grid&) const = default;

 private:
  static int Index(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
};

}  // namespace vek
