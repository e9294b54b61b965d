#include "shell/quit.h"

#include "screens/text_fit.h"

namespace vek {

namespace {

constexpr int kSlideSteps = 15;
constexpr int kSlidePauseMs = 15;

// Moves the window down step by step; the kit refuses moves past the bottom row,
// and the pause follows either way so the slide always takes the same time.
void SlideDown(Kit& kit) {
  PacedSteps paced(kit);
  for (int step = 0; step < kSlideSteps; ++step) {
    kit.MoveTopWindow(0, 1);
    kit.Pause(kSlidePauseMs);
  }
}

}  // namespace

int QuitWindowRight(const Text& dialog_hint, const Text& first_line, const Text& second_line, int x) {
  const int hint_length = static_cast<int>(dialog_hint.size());
  int width = static_cast<int>(CutToTextLimit(first_line).size());
  const int second = static_cast<int>(CutToTextLimit(second_line).size());
  if (second > width) width = second;
  if (width < hint_length + 2) width = hint_length + 3;
  // A long hint or question would push the right border off the screen; the
  // window stops at the last column and its texts are cut at the frame.
  return std::min(x + width + 4, kScreenColumns);
}

Text QuitItemText(const MessageTable& messages, int n) { return messages(n == 2 ? kQuitYes : kQuitNo); }

bool ConfirmQuit(Ui& ui, const Text& first_line, const Text& second_line, int x, int y) {
  Kit& kit = ui.kit;
  const Text first = CutToTextLimit(first_line);
  const Text second = CutToTextLimit(second_line);
  const int height = second.empty() ? 7 : 8;
  const int right = QuitWindowRight(ui.dialog_hint, first, second, x);
  const int bottom = y + height;

  const ShownWindow window = kit.OpenShown(ui.colours.DialogWindow(x, y, right, bottom, ui.dialog_hint));
  if (!window) return false;

  // Inner column 2 is screen column x + 2; the frame's inner right is right - 1.
  const int last_inner_column = right - 1 - x;
  kit.WriteAt(CutToColumn(first, 2, last_inner_column), 2, 2, ui.colours.DialogText);
  if (height == 8) kit.WriteAt(CutToColumn(second, 2, last_inner_column), 3, 2, ui.colours.DialogText);

  int choice = 1;
  const MessageTable& messages = ui.messages;
  const PickEnd end = kit.PickInWindow(
      [&messages](int n) { return QuitItemText(messages, n); }, 2,
      {.left = x + 2, .top = y + height - 3, .right = x + 8, .bottom = y + height, .frame = false, .shadow = false},
      ui.colours.Pick(), {.letter_selection = LetterSelection::kPickAtOnce}, choice);
  // Without its pick window the dialog cannot ask, and the shell leaves.
  bool answer = end.command == kPickNoWindow || (end.command == kPickSelect && choice == 2);

  if (answer) SlideDown(kit);
  return answer;
}

void CloseTitleWindow(Kit& kit) { kit.CloseTopWindow(); }

}  // namespace vek
