#pragma once
// The main menu: the framed list of programs, the actions loop for the picked
// program, and the quit question on Esc.

#include "catalogue/tables.h"
#include "shell/shell_context.h"

namespace vek {

// Where the menu's windows stand, computed once when the menu starts.
struct MenuGeometry {
  int PickRight = 0;   // right column of the menu pick window
  int MenuRight = 0;   // right column inside the frame's margins; the border is 3 further
  int MenuBottom = 0;  // bottom row of the pick window; the border is 1 lower
  int WantedRight = 0; // MenuRight as the texts ask for it, before it is kept on the screen
};

// The rightmost column MenuRight may take so the frame's border stays on screen.
inline constexpr int kMenuRightLimit = kScreenColumns - 3;

MenuGeometry ComputeMenuGeometry(int menu_left, int menu_top, int name_column_width, int program_count,
                                 const Text& menu_hint, const Text& line1, const Text& line2);

// The menu line of program n: name and detail in the name column, the tag centred
// in the 11 columns after it.
Text MenuItemText(const ProgramList& programs, int n);

// Runs the main menu until the user confirms quitting or a window fails.
void RunMainMenu(ShellContext& context);

// Carries out one action of the actions menu for program n.
void CarryOutAction(ShellContext& context, int n, int action);

}  // namespace vek
