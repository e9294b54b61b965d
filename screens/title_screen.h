#pragma once
// The title screen: a large framed window into which the title block, three
// centred lines and a key prompt slide one after the other.

#include "screens/ui.h"

namespace vek {

// Pause after each step of the slide-in effect.
inline constexpr int kSlideInStepMs = 4;

// Draws the text at the interior position so that it emerges from its last
// character and moves right one column per step until it stands complete.
void SlideIn(Kit& kit, const Text& text, int row, int column, Byte attr);

// Plays the title screen and waits for one key. True for any key but Esc; false for
// Esc or when the title window cannot be made or shown. TitleWindowOpen turns true
// as soon as the window is on screen; the window is left open either way.
bool ShowTitleScreen(Ui& ui, bool& TitleWindowOpen);

}  // namespace vek
