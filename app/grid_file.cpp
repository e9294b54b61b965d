#include "app/grid_file.h"

#include <cstdio>

namespace vek {

void GridFileTerminal::Write(const Grid& grid, const CursorState& cursor) {
  std::string bytes;
  bytes.reserve(2 * kScreenColumns * kScreenRows + 3);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = grid.At(row, column);
      bytes += static_cast<char>(cell.ch);
      bytes += static_cast<char>(cell.attr);
    }
  }
  bytes += static_cast<char>(cursor.row);
  bytes += static_cast<char>(cursor.column);
  bytes += static_cast<char>(cursor.visible ? 1 : 0);
  // Unbuffered, so the grid goes out in one write; a reader that finds the file
  // short reads it again.
  if (std::FILE* file = std::fopen(path_.c_str(), "wb")) {
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

}  // namespace vek
