#pragma once
// The bytes that bring an ANSI terminal from the screen it shows to the kit's grid:
// only changed cells, a cursor move only where the next change is not where the
// cursor stands, only the parts of the video attributes that change, runs of blanks
// erased where the erase keeps their background. Nothing is written or erased
// outside the 80 x 25 cells, whatever the terminal's size: no erase to the end of a
// line, which paints a wider terminal's right edge. No repeat (REP) either: some
// terminals (mosh among them) ignore it although their description names it.
// The terminal's state (cursor, attributes) is kept between frames, so nothing is
// reset or moved back after one. Pure, so it is tested against a model terminal
// without a real one.

#include <array>
#include <string>

#include "platform/kit/devices.h"
#include "platform/term/colour_map.h"

namespace vek {

struct WriterCaps {
  ColourCaps colours;
  bool erase_fills_background = false;  // ESC [ n X (ECH) paints the current background (bce)
  bool move_right = true;               // ESC [ n C
};

class ScreenWriter {
 public:
  explicit ScreenWriter(const WriterCaps& caps);

  // Appends the bytes that show grid's first rows (all 25, or 24 on a terminal of
  // 24 rows); the cursor is placed when it is visible.
  void Frame(const Grid& grid, const CursorState& cursor, std::string& out, int rows = kScreenRows);
  // The terminal was cleared to its default colours by someone else; cursor and
  // attributes are unknown. The next frame sends every cell.
  void Forget();

 private:
  struct Style {
    int foreground = -1;  // -1: the terminal's default
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Style&) const = default;
  };

  Style StyleOf(Byte attr) const { return styles_[attr]; }
  static Style ComputeStyle(Byte attr, const ColourCaps& colours);
  bool Blank(Cell cell) const;
  int BlankRunEnd(const Grid& grid, int row, int column) const;
  bool ChangedAfter(const Grid& grid, int row, int column) const;
  bool EraseCheaper(int count, bool move_after) const;
  void SetStyle(const Style& style, std::string& out);
  void MoveTo(const Grid& grid, int row, int column, std::string& out);
  bool Changed(const Grid& grid, int row, int column) const;
  void WriteRun(Cell cell, int count, std::string& out);

  WriterCaps caps_;
  std::array<std::string, 256> glyphs_;
  std::array<Style, 256> styles_;  // every attribute byte's style, worked out once
  Grid shown_;
  bool shown_valid_ = false;
  Style style_;
  bool style_known_ = false;
  int row_ = 1;  // where the cursor stands, when known
  int column_ = 1;
  bool position_known_ = false;
};

}  // namespace vek
