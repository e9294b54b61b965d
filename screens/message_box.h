#pragma once
// The two small boxes through which the shell talks to the user: the message box
// (two lines, a prompt, one key) and the wait box (one line, no key, stays open).

#include "screens/ui.h"

namespace vek {

// Message numbers the boxes take their fixed texts from.
inline constexpr int kMessageBoxHeader = 9;
inline constexpr int kKeyPrompt = 18;
inline constexpr int kWaitBoxHeader = 49;

// Shows the two lines under header message 9 with prompt message 18, waits for one
// key (an extended key is consumed whole) and removes the box. False when the box
// cannot be made or shown; then no key is read.
bool ShowMessageBox(Ui& ui, const Text& first, const Text& second);

// Opens the wait box with the text and leaves it on top of the window stack.
// False when it cannot be made or shown; close it only after true.
bool OpenWaitBox(Ui& ui, const Text& text);

// Removes the top window, which is the wait box when called as intended.
void CloseWaitBox(Ui& ui);

}  // namespace vek
