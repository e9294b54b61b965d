#pragma once
// PC attribute bytes as terminal colours. Pure, so it is tested without a terminal.

#include <array>

#include "platform/base/types.h"
#include "platform/text/pc_colours.h"

namespace vek {

// What the terminal can show.
struct ColourCaps {
  bool colours = true;   // false: monochrome, attributes become bold and reverse video
  int colour_count = 8;  // COLORS
  int pair_count = 64;   // COLOR_PAIRS; pair 0 is the terminal's default and not used
};

// How one cell is drawn: curses colour numbers and video attributes.
struct CellStyle {
  int foreground = 7;  // curses colour number
  int background = 0;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// PC colour order is BGR, curses order RGB: bits 0 and 2 change places.
constexpr int PcToCursesColour(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8);
}

CellStyle StyleForAttribute(Byte attr, const ColourCaps& caps);

// Colour pairs handed out as cells need them, never beyond the terminal's count.
class PairTable {
 public:
  explicit PairTable(int pair_count) : pair_count_(pair_count) {}
  // The pair for a foreground/background; new_pair tells the caller to set it up.
  // When the pairs run out, the nearest pair with the same background is used.
  int PairFor(int foreground, int background, bool& new_pair);
  int PairsUsed() const { return next_ - 1; }

 private:
  static constexpr int kColours = 16;
  int pair_count_;
  int next_ = 1;
  std::array<int, kColours * kColours> pairs_{};  // 0: not handed out yet
  std::array<int, kColours * kColours> combination_of_pair_{};
};

}  // namespace vek
