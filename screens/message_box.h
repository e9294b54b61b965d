#pragma once
// The two small boxes through which the shell talks to the user: the message box
// (two lines, a prompt, one key) and the wait box (one line, no key, stays open).

#include "screens/ui.h"

namespace vek {

// The message box stands from column 8, row 4 to row 11, as wide as its longer line
// plus 4, up to the screen's last column. Header message 9 is cut at its corners;
// the two lines and prompt message 18 at its frame: each has MessageBoxTextRoom.
inline constexpr int kMessageBoxLeft = 8;
int MessageBoxRight(const Text& first, const Text& second);
int MessageBoxTextRoom(const Text& first, const Text& second);

// The pairs of messages the shell shows in a message box, first line and second.
struct MessageBoxPair {
  int first;
  int second;
};
inline constexpr MessageBoxPair kMessageBoxPairs[] = {
    {kNoIntroduction, kNoIntroductionHint},         {kNotFound, kNotFoundHint},
    {kNoUpgradePage, kNoUpgradePageHint},           {kNoDrive, kNoDriveHint},
    {kTooLittleSpace, kTooLittleSpaceHint},         {kNoStartFile, kNoStartFileHint},
    {kTargetNotCurrent, kTargetNotCurrentHint},     {kProgramError, kProgramErrorHint},
    {kTargetUnsearchable, kTargetUnsearchableHint}, {kSerialNotReady, kPortNotReadyHint},
    {kPrinterNotReady, kPortNotReadyHint},          {kDocumentUnreadable, kNotFoundHint}};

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
