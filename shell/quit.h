#pragma once
// The quit confirmation and the closing of the title window at shutdown.

#include "screens/ui.h"

namespace vek {

// Item 1 is message 11 (stay), item 2 message 10 (quit).
Text QuitItemText(const MessageTable& messages, int n);

// Asks whether to quit in a window at column x, row y; a yes answer slides the
// window down before it goes. True when the user wants to quit.
bool ConfirmQuit(Ui& ui, const Text& first_line, const Text& second_line, int x, int y);

// Hides and releases the top window, which at shutdown is the title window.
void CloseTitleWindow(Kit& kit);

}  // namespace vek
