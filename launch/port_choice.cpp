/*
 * Lets the user pick an output port from a list inside a window that also names the current one.
 * The window, the name column and the list are sized from the lengths of the message texts.
 * ChoosePort must open the window before WritePortTexts runs, since those texts are placed by
 * inner coordinates.
 */
#include "launch/port_choice.h"

#include <algorithm>

namespace vek {
namespace {

int Length(const Text& text) { return static_cast<int>(text.size()); }

void WritePortTexts(Ui& ui, Byte PortChoice) {
  const MessageTable& m = ui.messages;
  const ColourScheme& c = ui.colours;
  Kit& kit = ui.kit;
  kit.WriteInside(m(kCurrentPortLabel), 2, kPortTextColumn, c.DialogText);
  kit.WriteInside(PortItemText(m, PortChoice), 2, PortNameColumn(m), c.DialogHighlight);
  kit.WriteInside(m(kFirstInstruction), 4, kPortTextColumn, c.DialogText);
  kit.WriteInside(m(kSecondInstruction), 5, kPortTextColumn, c.DialogText);
  for (int line = 0; line < kPortHelpLines; ++line)
    kit.WriteInside(m(kFirstPortHelpLine + line), 13 + line, kPortTextColumn, c.DialogText);
}

}  // namespace

int PortWindowRight(const MessageTable& messages) {
  return std::max(Length(messages(kFirstPortHelpLine)), Length(messages(kFirstInstruction))) + 9;
}

int PortInteriorWidth(const MessageTable& messages) {
  // A window that passes the edge has its right border off the screen, so the last screen column
  // still counts as inside; hence the + 1.
  return std::min(PortWindowRight(messages), kScreenColumns + 1) - kPortWindowLeft - 1;
}

// A label of 12 characters fills columns 2 to 13, so the name starts at 16 after two blanks.
int PortNameColumn(const MessageTable& messages) { return Length(messages(kCurrentPortLabel)) + 4; }

int PortListRight(const MessageTable& messages) { return Length(messages(kFirstPortName)) + 10; }

Text PortItemText(const MessageTable& messages, int item) { return messages(kFirstPortName - 1 + item); }

bool ChoosePort(Ui& ui, Byte& PortChoice) {
  Kit& kit = ui.kit;
  const MessageTable& m = ui.messages;
  const ColourScheme& c = ui.colours;

  const ShownWindow window = kit.OpenShown(c.DialogWindow(kPortWindowLeft, 4, PortWindowRight(m), 24, ui.dialog_hint));
  if (!window) return false;
  WritePortTexts(ui, PortChoice);

  // The pick works on a local copy, which leaves PortChoice untouched until a valid selection is
  // known.
  int choice = 1;
  // The pick list's window lies inside the port window and needs no shadow of its own.
  const PickEnd end = kit.PickInWindow(
      [&m](int item) { return PortItemText(m, item); }, kPortCount,
      {.left = kPortListLeft, .top = 11, .right = PortListRight(m), .bottom = 16, .frame = false, .shadow = false},
      c.Pick(), {.letter_selection = LetterSelection::kPickAtOnce}, choice);
  const bool picked = end.command == kPickSelect && choice >= 1 && choice <= kPortCount;
  if (picked) PortChoice = static_cast<Byte>(choice);
  return picked;
}

}  // namespace vek
