#include "platform/term/screen_fit.h"

#include <algorithm>

#include "platform/text/cp437.h"

namespace vek {

namespace {

// Blanks, the box-drawing characters of frames and the block characters of
// background fills: none of them is text that would be missed.
bool IsEdgeOrBlank(Byte ch) { return ch == 0x00 || ch == ' ' || ch == 0xFF || (ch >= 0xB0 && ch <= 0xDF); }

}  // namespace

int RowsNeeded(const Grid& grid) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!IsEdgeOrBlank(grid.At(kScreenRows, column).ch)) return kScreenRows;
  }
  return kFewestRows;
}

std::string SizeNotice(int width, int height, int rows_needed, const Text& words, bool utf8) {
  const std::string size = std::to_string(kScreenColumns) + " x " + std::to_string(rows_needed);
  if (!words.empty()) {
    // One character of the set's text is one cell, whatever bytes show it.
    const Text notice = size + ": " + words;
    if (static_cast<int>(notice.size()) <= width) return ConsoleTextForTerminal(notice, utf8);
    if (static_cast<int>(size.size()) <= width) return size;
  }
  const std::string forms[] = {
      "vekshell needs " + size + " characters (this terminal is " + std::to_string(width) + " x " +
          std::to_string(height) + "); Ctrl-C quits",
      "vekshell needs " + size + " characters; Ctrl-C quits",
      "needs " + size + "; Ctrl-C quits",
      size + "; Ctrl-C quits",
      size,
  };
  for (const std::string& form : forms) {
    if (static_cast<int>(form.size()) <= width) return form;
  }
  std::string shortest = std::to_string(kScreenColumns) + "x" + std::to_string(rows_needed);
  return shortest.substr(0, static_cast<std::size_t>(std::max(width, 0)));
}

}  // namespace vek
