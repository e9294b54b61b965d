#pragma once
// One window of the kit's stack. Created by Kit::OpenWindow, owned by the kit.

#include <algorithm>

#include "platform/kit/grid.h"
#include "platform/kit/kit.h"

namespace vek {

// Where a framed window's header stands in its top line: cut to the columns between
// the corners and centred in them. Columns past the screen's edge are not shown.
struct HeaderSpan {
  int start = 0;   // first column
  int length = 0;  // characters kept
  // Of those, the characters that stand on the screen.
  int Shown() const { return length <= 0 ? 0 : std::min(length, kScreenColumns - start + 1); }
};

inline HeaderSpan PlaceHeader(int left, int right, int header_length) {
  const int room = right - left - 1;
  if (room <= 0) return {left + 1, 0};
  const int length = std::min(header_length, room);
  return {left + 1 + (room - length) / 2, length};
}

class Window {
 public:
  int left = 1, top = 1, right = 1, bottom = 1;
  bool frame = false;
  bool clear = true;
  bool save = true;
  Byte window_attr = 0x07, frame_attr = 0x07, header_attr = 0x07;
  Text header;
  // Fixed when the window is made, from the kit's settings then.
  bool has_shadow = false;
  bool explode = false;
  int explode_delay_ms = 0;

  long long serial = 0;  // the kit's count of windows made when it was made: never reused

  bool shown = false;
  bool has_contents = false;  // contents below hold what the window showed when hidden
  Grid beneath;               // the screen as it was when the window was shown
  Grid contents;              // the window's own cells, kept while hidden

  // What HideTopWindow gives back.
  int prev_left = 1, prev_top = 1, prev_right = kScreenColumns, prev_bottom = kScreenRows;
  Byte prev_attr = 0x07;
  CursorState prev_cursor;

  int InteriorLeft() const { return frame ? left + 1 : left; }
  int InteriorTop() const { return frame ? top + 1 : top; }
  int InteriorRight() const { return frame ? right - 1 : right; }
  int InteriorBottom() const { return frame ? bottom - 1 : bottom; }
  bool Inside(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  // The shadow: two columns right of the window and the row below it, offset by
  // one row and two columns as on the PC.
  bool InShadow(int row, int column) const {
    if (!has_shadow) return false;
    bool right_band = column >= right + 1 && column <= right + 2 && row >= top + 1 && row <= bottom + 1;
    bool bottom_band = row == bottom + 1 && column >= left + 2 && column <= right + 2;
    return right_band || bottom_band;
  }
  bool Covers(int row, int column) const { return Inside(row, column) || InShadow(row, column); }
};

}  // namespace vek
