/*
 * Drawing calls turn window-relative positions into screen cells and change only the grid, and
 * cursor calls change only the cursor state; nothing reaches the terminal until Flush. Pause,
 * ReadKey and HandOverTerminal flush by themselves, so the user sees the current screen before a
 * wait or a handover. While the terminal is handed over, Flush sends nothing, and drawing just
 * collects in the grid until ResumeIfSuspended.
 */
#include "platform/kit/kit.h"

#include <algorithm>

#include "platform/kit/window.h"

namespace vek {

Kit::Kit(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}

Kit::~Kit() = default;

void Kit::Put(int row, int column, Byte ch, Byte attr) { grid_.Set(row, column, Cell{ch, attr}); }

void Kit::WriteAt(const Text& text, int row, int column, Byte attr) {
  int screen_row = current_.top + row - 1;
  int screen_column = current_.left + column - 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Put(screen_row, screen_column + static_cast<int>(i), static_cast<Byte>(text[i]), attr);
  }
}

void Kit::WriteInside(const Text& text, int row, int column, Byte attr) {
  // The last usable column, counted from the interior's left edge: with left 10 and right 20 it is
  // 11, so text at column 9 keeps 3 characters. A column past it leaves no room and writes
  // nothing.
  const int last = std::min(current_.right, kScreenColumns) - current_.left + 1;
  const int room = std::max(0, last - column + 1);
  WriteAt(text.substr(0, static_cast<std::size_t>(room)), row, column, attr);
}

void Kit::FillAt(int count, Byte ch, int row, int column, Byte attr) {
  if (count <= 0) return;
  // Past the screen's width nothing more can show, so a huge count costs nothing.
  if (count > kScreenColumns * 2) count = kScreenColumns * 2;
  WriteAt(Text(static_cast<std::size_t>(count), static_cast<char>(ch)), row, column, attr);
}

void Kit::WriteDown(const Text& text, int row, int column, Byte attr) {
  int screen_row = current_.top + row - 1;
  int screen_column = current_.left + column - 1;
  for (std::size_t i = 0; i < text.size() && i <= kScreenRows * 2; ++i) {
    Put(screen_row + static_cast<int>(i), screen_column, static_cast<Byte>(text[i]), attr);
  }
}

void Kit::NormalCursor() { cursor_.visible = true; }

void Kit::HiddenCursor() { cursor_.visible = false; }

void Kit::FocusAt(int row, int column) {
  cursor_.row = current_.top + row - 1;
  cursor_.column = current_.left + column - 1;
}

int Kit::DisplayKind() const { return terminal_.HasColours() ? kDisplayVga : kDisplayMonochrome; }

void Kit::Flush() {
  if (!suspended_) terminal_.Present(grid_, cursor_);
}

void Kit::Pause(int milliseconds) {
  // Returns before the flush, so with motion off the steps between stay in the grid and the next
  // flush shows just the last one. Pauses outside steps still wait.
  if (!motion && steps_depth_ > 0) return;
  Flush();
  if (milliseconds > 0) clock_.Pause(milliseconds);
}

void Kit::BeginSteps() {
  if (steps_depth_++ == 0) clock_.BeginSteps();
}

void Kit::EndSteps() {
  // An EndSteps without its BeginSteps is ignored, so the depth never goes below 0.
  if (steps_depth_ > 0 && --steps_depth_ == 0) clock_.EndSteps();
}

Byte Kit::ReadKey() {
  // The second half of an extended key: F1 gives 0, then 3Bh here. A caller that stops after the 0
  // gets the scan code as its next character.
  if (has_pending_scan_) {
    has_pending_scan_ = false;
    return pending_scan_;
  }
  Flush();
  Key key = terminal_.ReadKey();
  // A paste is text for the line editor; elsewhere it is no key.
  while (key == keys::Extended(keys::kPaste)) {
    // Taken even when unwanted, so that its text is dropped.
    Text text = terminal_.TakePaste();
    if (pastes_wanted_) {
      paste_ = std::move(text);
      break;
    }
    key = terminal_.ReadKey();
  }
  if (key.code == 0 && key.scan == keys::kMouseClick) last_click_ = ScreenPoint{key.row, key.column};
  if (key.code == 0) {
    pending_scan_ = key.scan;
    has_pending_scan_ = true;
  }
  return key.code;
}

Byte WaitForKey(Kit& kit) {
  for (;;) {
    Byte code = kit.ReadKey();
    if (code != 0) return code;
    Byte scan = kit.ReadKey();
    // The result doesn't tell Up (48h) from a typed H.
    if (scan != keys::kWheelUp && scan != keys::kWheelDown) return scan;
  }
}

Byte WaitForPageKey(Kit& kit) {
  Byte code = kit.ReadKey();
  if (code != 0) return code;
  Byte scan = kit.ReadKey();
  if (scan == keys::kWheelUp) return keys::kPgUp;
  if (scan == keys::kWheelDown) return keys::kPgDn;
  return scan;
}

void Kit::ResumeIfSuspended() {
  if (!suspended_) return;
  suspended_ = false;
  terminal_.Resume();
}

RunScreen& Kit::HandOverTerminal() {
  // Must come before suspended_ is set, as Flush does nothing afterwards.
  Flush();
  terminal_.Suspend(console_lines_);
  suspended_ = true;
  return run_screen_;
}

void Kit::SetOwnWords(const OwnWords& words) {
  own_words_ = words;
  terminal_.SetSizeNoticeWords(words.Given(kSizeNoticeLine));
}

}  // namespace vek
