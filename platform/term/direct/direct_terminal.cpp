#include "platform/term/direct/direct_terminal.h"

#include <algorithm>
#include <cstdlib>

#include "platform/term/screen_fit.h"
#include "platform/term/terminal_description.h"

namespace vek {

DirectTerminal::DirectTerminal(TerminalSession session, const WriterCaps& caps)
    : session_(std::move(session)),
      colours_(caps.colours),
      writer_(caps),
      // The description's size holds where the terminal cannot tell its own.
      rows_(std::max(description::Number("lines"), 1)),
      columns_(std::max(description::Number("cols"), 1)) {
  session_.Attach(*this);
}

std::unique_ptr<DirectTerminal> DirectTerminal::Start(TerminalSession session, const WriterCaps& caps) {
  std::unique_ptr<DirectTerminal> terminal(new DirectTerminal(std::move(session), caps));
  description::LearnKeyStrings(terminal->session_.Keys());
  terminal->session_.PrepareSignals();
  WatchResizes();
  terminal->session_.Arm(terminal->colours_);
  terminal->Enter();
  return terminal;
}

DirectTerminal::~DirectTerminal() { Stop({}); }

int DirectTerminal::RowsShown() const { return std::min(rows_, kScreenRows); }

void DirectTerminal::Flush() {
  if (queued_.empty()) return;
  WriteToTerminal(queued_);
  queued_.clear();
}

// The shell's modes, the alternate screen, the modes a program may have left reset,
// keypad keys and the mouse: what the terminal is given when the shell takes it, at
// the start and after a run or a stop.
void DirectTerminal::Enter() {
  // While another process group held the terminal, its resizes were signalled
  // to that group, not to the shell.
  ReadSizeNow();
  session_.UseShellModes();
  Emit(description::String("smcup") + description::ModeReset(rows_) + description::String("smkx"));
  Emit(session_.InputModes(true));
  cursor_visibility_ = -1;
  clear_pending_ = true;
}

// As curses ends: attributes off, cursor shown, keypad and alternate screen left.
// Without an alternate screen the screen the shell leaves is what the user sees:
// at the end the cursor stays where the shell had it (below the fatal start text,
// or at the top of the cleared screen); for a run it goes to the last row.
void DirectTerminal::Leave(bool end) {
  Emit(session_.InputModes(false));
  std::string bytes = description::String("sgr0") + description::String("cnorm") + description::String("rmkx");
  if (session_.AlternateScreen()) {
    bytes += description::String("rmcup");
  } else if (end) {
    bytes += description::CursorTo(std::clamp(cursor_shown_.row, 1, RowsShown()),
                                   std::clamp(cursor_shown_.column, 1, kScreenColumns));
  } else {
    bytes += description::CursorTo(RowsShown(), 1);
  }
  Emit(bytes);
  Flush();
  writer_.Forget();
  session_.UseFoundModes();
}

// The terminal is asked itself, before the first frame after a resize was
// signalled, so a resize in an animation is seen at its next step.
void DirectTerminal::ReadSizeNow() {
  size_read_at_ = ResizeCount();
  int height = 0, width = 0;
  if (!TerminalSession::AskSize(height, width) || (height == rows_ && width == columns_)) return;
  rows_ = height;
  columns_ = width;
  clear_pending_ = true;
}

void DirectTerminal::SetCursorVisibility(int visibility) {
  if (visibility == cursor_visibility_) return;
  Emit(description::String(visibility != 0 ? "cnorm" : "civis"));
  cursor_visibility_ = visibility;
}

void DirectTerminal::Present(const Grid& grid, const CursorState& cursor) {
  if (session_.Stopped() || session_.HandedOver()) return;
  session_.TakeBackAfterStop();
  if (size_read_at_ != ResizeCount()) ReadSizeNow();
  session_.WaitUntilLargeEnough(grid);
  if (clear_pending_) {
    Emit(description::String("sgr0") + description::Clear());
    writer_.Forget();
    clear_pending_ = false;
  }
  // Hidden before the cells are drawn, shown once the cursor stands in its place.
  if (!cursor.visible) SetCursorVisibility(0);
  std::string bytes;
  writer_.Frame(grid, cursor, bytes, RowsShown());
  Emit(bytes);
  if (cursor.visible) SetCursorVisibility(1);
  Flush();
  shown_ = grid;
  cursor_shown_ = cursor;
}

void DirectTerminal::ShowNotice(const std::string& notice) {
  Emit(description::String("sgr0") + description::Clear() + notice);
  writer_.Forget();
  SetCursorVisibility(0);
  Flush();
}

void DirectTerminal::RedrawAll() {
  clear_pending_ = true;
  Grid grid = shown_;
  Present(grid, cursor_shown_);
}

Key DirectTerminal::ReadKey() { return session_.ReadKey(); }

void DirectTerminal::Ring() { WriteToTerminal(description::String("bel")); }

Text DirectTerminal::TakePaste() { return session_.TakePaste(); }

void DirectTerminal::Suspend(const std::vector<Text>& console_lines) {
  if (session_.Stopped() || session_.HandedOver()) return;
  Leave(false);
  session_.HandOver(console_lines);
}

void DirectTerminal::ConsoleWrite(const Text& text) {
  if (session_.Stopped() || !session_.HandedOver()) return;
  session_.ConsoleWrite(text);
}

void DirectTerminal::SetSizeNoticeWords(const Text& words) { session_.SetSizeNoticeWords(words); }

void DirectTerminal::Resume() {
  if (session_.Stopped() || !session_.HandedOver()) return;
  session_.TakeBack();
  Enter();
}

void DirectTerminal::Stop(const std::vector<Text>& console_lines) {
  if (!session_.BeginStop()) return;
  const bool handed_over = session_.HandedOver();
  if (!handed_over) Leave(true);
  StopWatchingResizes();
  description::Release();
  session_.GiveBack(console_lines, !handed_over && !session_.AlternateScreen());
}

}  // namespace vek
