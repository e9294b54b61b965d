#include "screens/title_screen.h"

#include "screens/text_fit.h"

namespace vek {

namespace {

constexpr int kLeft = 2;
constexpr int kTop = 2;
constexpr int kRight = 78;
constexpr int kBottom = 24;
constexpr int kInteriorColumns = kRight - kLeft - 1;  // 75
constexpr int kInteriorRows = kBottom - kTop - 1;     // 21
constexpr int kCentreColumn = 38;

constexpr int kBarColumn = 5;
constexpr int kBarLength = 67;
constexpr int kBarRightColumn = kBarColumn + kBarLength - 1;  // 71
constexpr int kSidePieceLength = 3;
constexpr int kEraseLength = 74;
constexpr int kPromptRow = 20;
constexpr int kPromptColumn = 5;

// Interior column where a centred text begins. A text wider than the interior
// would have to start on or left of the frame; it starts at column 1 instead.
int CentredColumn(const Text& text) {
  int column = kCentreColumn - static_cast<int>(text.size()) / 2;
  return column < 1 ? 1 : column;
}

// What of a text fits between its column and the window's right interior column.
Text InsideWindow(const Text& text, int column) {
  return CutToColumn(text, column, kInteriorColumns);
}

void SlideInCentred(Kit& kit, const Text& text, int row, Byte attr) {
  int column = CentredColumn(text);
  SlideIn(kit, InsideWindow(text, column), row, column, attr);
}

void DrawTitle(Ui& ui) {
  Kit& kit = ui.kit;
  const ColourScheme& c = ui.colours;
  const Text bar(kBarLength, ' ');
  const Text side_piece(kSidePieceLength, ' ');
  SlideIn(kit, bar, 2, kBarColumn, c.TitleBar);
  SlideInCentred(kit, ui.messages(kTitleBlockLine), 4, c.TitleText);
  SlideIn(kit, bar, 6, kBarColumn, c.TitleBar);
  kit.WriteDown(side_piece, 3, kBarColumn, c.TitleBar);
  kit.WriteDown(side_piece, 3, kBarRightColumn, c.TitleBar);
  SlideInCentred(kit, ui.messages(kTitleTop), 11, c.TitleText);
  SlideInCentred(kit, ui.messages(kTitleMiddle), 12, c.TitleText);
  SlideInCentred(kit, ui.messages(kTitleBottom), 13, c.TitleText);
  SlideIn(kit, InsideWindow(ui.messages(kTitlePrompt), kPromptColumn), kPromptRow, kPromptColumn, c.TitlePrompt);
}

// Blanks the interior but for its last column, which the erase line does not reach.
void EraseInterior(Ui& ui) {
  const Text erase_line(kEraseLength, ' ');
  for (int row = 1; row <= kInteriorRows; ++row) ui.kit.WriteAt(erase_line, row, 1, ui.colours.TitleText);
}

}  // namespace

void SlideIn(Kit& kit, const Text& text, int row, int column, Byte attr) {
  PacedSteps paced(kit);
  for (std::size_t i = 1; i <= text.size(); ++i) {
    kit.WriteAt(text.substr(text.size() - i), row, column, attr);
    kit.Pause(kSlideInStepMs);
  }
}

bool ShowTitleScreen(Ui& ui, bool& TitleWindowOpen) {
  const ColourScheme& c = ui.colours;
  {
    // The window's explode and every slide-in run as one animation.
    PacedSteps paced(ui.kit);
    ShownWindow window = ui.kit.OpenShown(c.TitleWindow(kLeft, kTop, kRight, kBottom, ui.messages(3)));
    if (!window) return false;
    // The title window stays for the menus to come; the shell closes it at the end.
    window.Keep();
    TitleWindowOpen = true;
    DrawTitle(ui);
  }
  ui.kit.FocusAt(kPromptRow, kPromptColumn);
  if (WaitForKey(ui.kit) == keys::kEsc) return false;
  EraseInterior(ui);
  return true;
}

}  // namespace vek
