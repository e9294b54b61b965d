#pragma once
// Whether the terminal is large enough for the grid, and the notice it shows when
// not. Pure, so it is tested without a terminal.

#include <string>

#include "platform/kit/grid.h"

namespace vek {

// The shell runs on 80 x 24 as well: no screen draws anything on row 25 but the
// lower edges of frames and shadows. Text there (a catalogue's text that reaches
// it) needs the full 25 rows, so it is never hidden.
inline constexpr int kFewestRows = kScreenRows - 1;

// 25 when row 25 of the grid shows text, else 24.
int RowsNeeded(const Grid& grid);

// The longest form that fits in width, so even a narrow terminal is told the size
// it needs and how to leave, rather than the start of a sentence.
// With the chosen set's words (CP437) the notice is the size needed, a colon and
// the words, or the size alone where that is too wide; utf8 says how the terminal
// takes text beyond ASCII.
std::string SizeNotice(int width, int height, int rows_needed, const Text& words = Text(), bool utf8 = true);

}  // namespace vek
