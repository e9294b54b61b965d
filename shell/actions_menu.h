#pragma once
// The actions menu of one program: notes, print, start, upgrade page.

#include "catalogue/tables.h"
#include "screens/ui.h"

namespace vek {

inline constexpr int kActionNotes = 1;
inline constexpr int kActionPrint = 2;
inline constexpr int kActionStart = 3;
inline constexpr int kActionUpgrade = 4;

// The actions window stands from column 5, row 4 to row 18; its right column
// follows the longer of its instruction lines, messages 84 and 85, up to the
// screen's last. Texts are cut at its frame, headers at its corners.
inline constexpr int kActionsLeft = 5;
int ActionsWindowRight(const MessageTable& messages);
// The pick list of the four actions, from column 7 to two left of the window's right.
inline constexpr int kActionsListLeft = 7;
int ActionsListRight(const MessageTable& messages);

// Item n (1 to 4) is message 79 + n.
Text ActionItemText(const MessageTable& messages, int n);

// Shows the actions menu for program n. True with action 1 to 4 when the user
// picked one; false on Esc or when a window could not be made.
bool ChooseAction(Ui& ui, const ProgramList& programs, int n, int& action);

}  // namespace vek
