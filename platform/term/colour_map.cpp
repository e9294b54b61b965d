#include "platform/term/colour_map.h"

#include <cstdlib>

namespace vek {

CellStyle StyleForAttribute(Byte attr, const ColourCaps& caps) {
  int fg = PcForeground(attr);
  int bg = PcBackground(attr);
  CellStyle style;
  if (!caps.colours) {
    // As on a monochrome display: a lit background is inverse video, bright is bold.
    style.foreground = 7;
    style.background = 0;
    style.reverse = bg != 0;
    style.bold = (fg & 0x08) != 0;
    return style;
  }
  style.background = PcToCursesColour(bg);
  if ((fg & 0x08) != 0 && caps.colour_count < 16) {
    style.foreground = PcToCursesColour(fg & 0x07);
    style.bold = true;
  } else {
    style.foreground = PcToCursesColour(fg);
  }
  return style;
}

int PairTable::PairFor(int foreground, int background, bool& new_pair) {
  new_pair = false;
  foreground &= kColours - 1;
  background &= kColours - 1;
  int combination = foreground * kColours + background;
  if (pairs_[combination] != 0) return pairs_[combination];
  if (next_ < pair_count_ && next_ < static_cast<int>(combination_of_pair_.size())) {
    pairs_[combination] = next_;
    combination_of_pair_[next_] = combination;
    new_pair = true;
    return next_++;
  }
  // Out of pairs: the background decides what a screen looks like, so keep it and
  // take the closest foreground.
  int best = 0;
  int best_distance = 1 << 30;
  for (int pair = 1; pair < next_; ++pair) {
    int fg = combination_of_pair_[pair] / kColours;
    int bg = combination_of_pair_[pair] % kColours;
    int distance = (bg == background ? 0 : 1000) + ((fg & 7) == (foreground & 7) ? 0 : 100) +
                   std::abs(fg - foreground);
    if (distance < best_distance) {
      best_distance = distance;
      best = pair;
    }
  }
  return best;
}

}  // namespace vek
