#include "screens/message_box.h"

#include <algorithm>

namespace vek {

namespace {

constexpr int kBoxLeft = kMessageBoxLeft;
constexpr int kBoxTop = 4;
constexpr int kBoxBottom = 11;

constexpr int kWaitLeft = 4;
constexpr int kWaitTop = 13;
constexpr int kWaitRight = 76;
constexpr int kWaitBottom = 17;

// Texts stop at the frame of their box: the prompt and the wait text do not size it,
// and the two lines of a box held at the screen edge may be wider than it. Closing the
// box then leaves nothing of them behind.
Text CutToBox(const Text& text, int left, int right) {
  int room = right - left - 2;
  return text.substr(0, static_cast<std::size_t>(std::max(room, 0)));
}

}  // namespace

// The box grows with its longer line; past column 80 it would leave the screen,
// so a very long line makes it reach the edge and no further.
int MessageBoxRight(const Text& first, const Text& second) {
  int longer = static_cast<int>(std::max(first.size(), second.size()));
  return std::min(longer + 12, kScreenColumns);
}

int MessageBoxTextRoom(const Text& first, const Text& second) {
  return std::max(MessageBoxRight(first, second) - kBoxLeft - 2, 0);
}

bool ShowMessageBox(Ui& ui, const Text& first, const Text& second) {
  const ColourScheme& c = ui.colours;
  const int right = MessageBoxRight(first, second);
  const ShownWindow box =
      ui.kit.OpenShown(c.AlertWindow(kBoxLeft, kBoxTop, right, kBoxBottom, ui.messages(kMessageBoxHeader)));
  if (!box) return false;
  ui.kit.WriteAt(CutToBox(first, kBoxLeft, right), 2, 2, c.AlertText);
  ui.kit.WriteAt(CutToBox(second, kBoxLeft, right), 3, 2, c.AlertText);
  ui.kit.WriteAt(CutToBox(ui.messages(kKeyPrompt), kBoxLeft, right), 5, 2, c.AlertPrompt);
  ui.kit.FocusAt(5, 2);
  WaitForKey(ui.kit);
  return true;
}

bool OpenWaitBox(Ui& ui, const Text& text) {
  const ColourScheme& c = ui.colours;
  ShownWindow box =
      ui.kit.OpenShown(c.DialogWindow(kWaitLeft, kWaitTop, kWaitRight, kWaitBottom, ui.messages(kWaitBoxHeader)));
  if (!box) return false;
  // It stands while the caller works, until CloseWaitBox.
  box.Keep();
  ui.kit.WriteAt(CutToBox(text, kWaitLeft, kWaitRight), 2, 2, c.DialogText);
  ui.kit.FocusAt(2, 2);  // a screen reader reads what the shell waits for
  // The caller goes on to read a file or send a document, which may take long and
  // shows nothing itself.
  ui.kit.Flush();
  return true;
}

void CloseWaitBox(Ui& ui) { ui.kit.CloseTopWindow(); }

}  // namespace vek
