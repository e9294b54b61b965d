#include "launch/port_choice.h"

#include <algorithm>

namespace vek {
namespace {

int Length(const Text& text) { return static_cast<int>(text.size()); }

// Writes are not clipped at the window; a text longer than the window would be left
// on the screen beneath when it closes, so each stops at the interior's last column.
void WriteInside(Ui& ui, const Text& text, int row, int column, int interior_width, Byte attr) {
  int room = std::max(0, interior_width - column + 1);
  ui.kit.WriteAt(text.substr(0, static_cast<std::size_t>(room)), row, column, attr);
}

void WritePortTexts(Ui& ui, Byte PortChoice, int interior_width) {
  const MessageTable& m = ui.messages;
  const ColourScheme& c = ui.colours;
  WriteInside(ui, m(kCurrentPortLabel), 2, kPortTextColumn, interior_width, c.DialogText);
  WriteInside(ui, m(kFirstPortName - 1 + PortChoice), 2, PortNameColumn(m), interior_width, c.DialogHighlight);
  WriteInside(ui, m(kFirstInstruction), 4, kPortTextColumn, interior_width, c.DialogText);
  WriteInside(ui, m(kSecondInstruction), 5, kPortTextColumn, interior_width, c.DialogText);
  for (int line = 0; line < kPortHelpLines; ++line)
    WriteInside(ui, m(kFirstPortHelpLine + line), 13 + line, kPortTextColumn, interior_width, c.DialogText);
}

}  // namespace

int PortWindowRight(const MessageTable& messages) {
  return std::max(Length(messages(kFirstPortHelpLine)), Length(messages(kFirstInstruction))) + 9;
}

int PortInteriorWidth(const MessageTable& messages) {
  return std::min(PortWindowRight(messages), kScreenColumns + 1) - kPortWindowLeft - 1;
}

int PortNameColumn(const MessageTable& messages) { return Length(messages(kCurrentPortLabel)) + 4; }

int PortListRight(const MessageTable& messages) { return Length(messages(kFirstPortName)) + 10; }

Text PortItemText(const MessageTable& messages, int item) { return messages(kFirstPortName - 1 + item); }

bool ChoosePort(Ui& ui, Byte& PortChoice) {
  Kit& kit = ui.kit;
  const MessageTable& m = ui.messages;
  const ColourScheme& c = ui.colours;

  const int right = PortWindowRight(m);
  const int interior_width = PortInteriorWidth(m);
  Window* window = nullptr;
  if (!kit.OpenWindow(window, kPortWindowLeft, 4, right, 24, true, true, true, c.DialogText, c.DialogFrame,
                      c.DialogHeader, ui.dialog_hint))
    return false;
  if (!kit.ShowWindow(window)) {
    kit.FreeWindow(window);
    return false;
  }

  // The pick list's window lies inside the port window and needs no shadow of its own.
  kit.shadow = false;
  WritePortTexts(ui, PortChoice, interior_width);
  kit.pick.letter_selection = LetterSelection::kPickAtOnce;

  int choice = 1;
  bool picked = kit.PickInWindow([&m](int item) { return PortItemText(m, item); }, kPortCount, kPortListLeft, 11,
                                 PortListRight(m), 16, false, c.Pick(), Text(), choice) &&
                kit.PickCommand() == kPickSelect && choice >= 1 && choice <= kPortCount;
  if (picked) PortChoice = static_cast<Byte>(choice);

  kit.shadow = true;
  Window* hidden = kit.HideTopWindow();
  kit.FreeWindow(hidden);
  return picked;
}

}  // namespace vek
