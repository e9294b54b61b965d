/*
 * Sizes and runs the menu of actions for one program. The window's right column comes from the two
 * instruction messages and the pick list's from the window's, so the two move together.
 * ChooseAction puts up the window, writes label, name and instructions, and then leaves the choice
 * to the kit's picker, whose end command and item number decide the result.
 */
#include "shell/actions_menu.h"

#include <algorithm>

#include "screens/text_fit.h"

namespace vek {

namespace {

constexpr int kLeft = kActionsLeft;
constexpr int kTop = 4;
constexpr int kBottom = 18;

}  // namespace

// With a longer line of 40 characters the window ends at column 5 + 40 + 6 = 51 and the list at
// 49.
int ActionsWindowRight(const MessageTable& messages) {
  const int longest =
      static_cast<int>(std::max(messages(kFirstInstruction).size(), messages(kSecondInstruction).size()));
  // Instruction lines longer than 69 characters would push the window past the last
  // column: it stops there and the lines are cut at its frame.
  return std::min(kLeft + longest + 6, kScreenColumns);
}

int ActionsListRight(const MessageTable& messages) { return ActionsWindowRight(messages) - 2; }

Text ActionItemText(const MessageTable& messages, int n) { return messages(kNotesAction - 1 + n); }

bool ChooseAction(Ui& ui, const ProgramList& programs, int n, int& action) {
  Kit& kit = ui.kit;
  const ColourScheme& colours = ui.colours;
  const MessageTable& messages = ui.messages;

  const int right = ActionsWindowRight(messages);
  // When the window fails, action stays 1; when the pick list fails, it becomes 0. Callers must
  // therefore go by the result, not by action alone.
  action = kActionNotes;
  bool result = false;

  const ShownWindow window = kit.OpenShown(colours.DialogWindow(kLeft, kTop, right, kBottom, ui.dialog_hint));
  if (!window) return false;

  // Texts are cut at the frame: inner columns run from 1 to right - kLeft - 1.
  const int last_inner = right - kLeft - 1;
  const Text& label = messages(kProgramLabel);
  // The label starts at column 2: one of 7 characters ends at 8, and the name begins at 11.
  const int name_column = static_cast<int>(label.size()) + 4;
  kit.WriteAt(CutToColumn(label + " ", 2, last_inner), 2, 2, colours.DialogText);
  kit.WriteAt(CutToColumn(programs.Program(n).Name, name_column, last_inner), 2, name_column,
              colours.DialogHighlight);
  kit.WriteAt(CutToColumn(messages(kFirstInstruction), 2, last_inner), 4, 2, colours.DialogText);
  kit.WriteAt(CutToColumn(messages(kSecondInstruction), 2, last_inner), 5, 2, colours.DialogText);

  const PickEnd end = kit.PickInWindow(
      [&messages](int item) { return ActionItemText(messages, item); }, 4,
      {.left = kActionsListLeft, .top = 12, .right = ActionsListRight(messages), .bottom = 17, .frame = false,
       .shadow = false},
      colours.Pick(), {.letter_selection = LetterSelection::kPickAtOnce}, action);
  if (end.command == kPickNoWindow) {
    action = 0;
  } else {
    result = end.command == kPickSelect && action > 0;
  }
  return result;
}

}  // namespace vek
