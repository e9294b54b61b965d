#include "platform/term/curses/curses_terminal.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdlib>

#include "platform/term/colour_map.h"
#include "platform/term/screen_fit.h"
#include "platform/term/terminal_description.h"
#include "platform/text/cp437.h"

namespace vek {

struct CursesTerminal::Impl : SessionScreen {
  explicit Impl(TerminalSession opened) : session(std::move(opened)) { session.Attach(*this); }

  // Curses draws; the keys are read by the session as the direct back end reads
  // them, with the same table, so both give the same key for the same bytes.
  TerminalSession session;
  SCREEN* screen = nullptr;
  ColourCaps caps;
  PairTable pairs{0};
  Grid shown;
  bool shown_valid = false;
  CursorState cursor_shown;
  int cursor_visibility = -1;  // as last set with curs_set; -1 unknown

  bool Utf8() const { return session.Utf8(); }
  int RowsShown() const { return std::min(LINES, kScreenRows); }
  void DrawCell(int row, int column, Cell cell);
  void PlaceCursor(const CursorState& cursor);
  void SetCursorVisibility(int visibility);
  void Present(const Grid& grid, const CursorState& cursor);
  void Stop(const std::vector<Text>& console_lines);

  // What the session asks of the screen.
  void Retake() override;
  void RedrawAll() override;
  void FollowResize() override;
  int Rows() const override { return LINES; }
  int Columns() const override { return COLS; }
  void ShowNotice(const std::string& notice) override;
  void ClearBeforeNextFrame() override;
  void Ring() override { beep(); }
  void GiveUp() override { Stop({}); }
};

// The resize was signalled to the shell, not to curses: curses is told the size.
void CursesTerminal::Impl::FollowResize() {
  int height = 0, width = 0;
  if (TerminalSession::AskSize(height, width) && (height != LINES || width != COLS)) resizeterm(height, width);
}

void CursesTerminal::Impl::ShowNotice(const std::string& notice) {
  erase();
  mvaddstr(0, 0, notice.c_str());
  SetCursorVisibility(0);
  refresh();
}

void CursesTerminal::Impl::ClearBeforeNextFrame() {
  clear();
  shown_valid = false;
}

void CursesTerminal::Impl::DrawCell(int row, int column, Cell cell) {
  CellStyle style = StyleForAttribute(cell.attr, caps);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  short pair = 0;
  if (caps.colours) {
    bool new_pair = false;
    pair = static_cast<short>(pairs.PairFor(style.foreground, style.background, new_pair));
    if (new_pair) init_pair(pair, static_cast<short>(style.foreground), static_cast<short>(style.background));
  }
  if (Utf8()) {
    wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t wide{};
    setcchar(&wide, text, attrs, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &wide);
    return;
  }
  char line_drawing = Cp437ToLineDrawing(cell.ch);
  chtype ch = line_drawing != 0 ? NCURSES_ACS(line_drawing) : static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(cell.ch)));
  mvaddch(row - 1, column - 1, ch | attrs | COLOR_PAIR(pair));
}

void CursesTerminal::Impl::SetCursorVisibility(int visibility) {
  if (visibility == cursor_visibility) return;
  curs_set(visibility);
  cursor_visibility = visibility;
}

void CursesTerminal::Impl::PlaceCursor(const CursorState& cursor) {
  SetCursorVisibility(cursor.visible ? 1 : 0);
  int row = std::clamp(cursor.row, 1, RowsShown());
  int column = std::clamp(cursor.column, 1, kScreenColumns);
  move(row - 1, column - 1);
}

void CursesTerminal::Impl::Present(const Grid& grid, const CursorState& cursor) {
  if (session.Stopped() || session.HandedOver()) return;
  session.TakeBackAfterStop();
  if (TakeResize()) FollowResize();
  session.WaitUntilLargeEnough(grid);
  // On 80 x 24 row 25 holds nothing but lower edges (RowsNeeded says so).
  const int rows = RowsShown();
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      Cell cell = grid.At(row, column);
      if (!shown_valid || cell != shown.At(row, column)) DrawCell(row, column, cell);
    }
  }
  shown = grid;
  shown_valid = true;
  cursor_shown = cursor;
  PlaceCursor(cursor);
  refresh();
}

void CursesTerminal::Impl::RedrawAll() {
  clear();
  shown_valid = false;
  Grid grid = shown;
  Present(grid, cursor_shown);
}

// The stop gave the terminal back as it was found: it is taken again as at the start,
// with the modes a program may have left reset.
void CursesTerminal::Impl::Retake() {
  reset_prog_mode();
  FollowResize();
  WriteToTerminal(description::String("smcup") + description::ModeReset(LINES) + description::String("smkx") +
                  session.InputModes(true));
  cursor_visibility = -1;
}

void CursesTerminal::Impl::Stop(const std::vector<Text>& console_lines) {
  if (!session.BeginStop()) return;
  const bool handed_over = session.HandedOver();
  if (!handed_over) {
    WriteToTerminal(session.InputModes(false));
    endwin();
    // Without an alternate screen the last frame stays, and curses leaves the
    // cursor on its last row: it goes back where the shell had it.
    if (!session.AlternateScreen()) {
      WriteToTerminal(description::CursorTo(std::clamp(cursor_shown.row, 1, RowsShown()),
                                            std::clamp(cursor_shown.column, 1, kScreenColumns)));
    }
  }
  StopWatchingResizes();
  delscreen(screen);
  screen = nullptr;
  session.GiveBack(console_lines, !handed_over && !session.AlternateScreen());
}

std::unique_ptr<CursesTerminal> CursesTerminal::Start(TerminalSession session, std::string& error) {
  const std::string term = session.Term();
  // The description was set up on its own to choose the back end; curses sets up
  // its own.
  description::Release();
  auto impl = std::make_unique<Impl>(std::move(session));
  impl->session.PrepareSignals();
  impl->screen = newterm(term.c_str(), stdout, stdin);
  if (impl->screen == nullptr) {
    error = "the terminal \"" + term + "\" (TERM) cannot be started";
    return nullptr;
  }
  set_term(impl->screen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The keypad's transmit mode, as the description's key strings have it; the keys
  // themselves are read by the shell, so curses must not look at the input either.
  keypad(stdscr, TRUE);
  typeahead(-1);
  description::LearnKeyStrings(impl->session.Keys());
  // Curses' own handler is put aside: the key reader wakes on a resize, and curses
  // is told the size.
  WatchResizes();
  // Every cell of the grid gets a pair with explicit colours, black included, so a
  // light theme shows the same screen; only the terminal beyond the grid and the
  // size notice keep the terminal's own colours.
  impl->caps.colours = !description::NoColourWanted() && has_colors() && start_color() == OK && COLORS >= 8 &&
                       COLOR_PAIRS >= 16;
  if (impl->caps.colours) {
    use_default_colors();
    impl->caps.colour_count = COLORS;
    impl->caps.pair_count = COLOR_PAIRS;
    impl->pairs = PairTable(COLOR_PAIRS);
  }
  impl->session.Arm(impl->caps);
  WriteToTerminal(impl->session.InputModes(true));
  clear();
  return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(impl)));
}

CursesTerminal::CursesTerminal(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CursesTerminal::~CursesTerminal() { Stop({}); }

void CursesTerminal::Present(const Grid& grid, const CursorState& cursor) { impl_->Present(grid, cursor); }

Text CursesTerminal::TakePaste() { return impl_->session.TakePaste(); }

Key CursesTerminal::ReadKey() { return impl_->session.ReadKey(); }

bool CursesTerminal::HasColours() const { return impl_->caps.colours; }

void CursesTerminal::Suspend(const std::vector<Text>& console_lines) {
  if (impl_->session.Stopped() || impl_->session.HandedOver()) return;
  WriteToTerminal(impl_->session.InputModes(false));
  def_prog_mode();
  endwin();
  impl_->session.HandOver(console_lines);
}

void CursesTerminal::ConsoleWrite(const Text& text) {
  if (impl_->session.Stopped() || !impl_->session.HandedOver()) return;
  impl_->session.ConsoleWrite(text);
}

void CursesTerminal::SetSizeNoticeWords(const Text& words) { impl_->session.SetSizeNoticeWords(words); }

void CursesTerminal::Resume() {
  if (impl_->session.Stopped() || !impl_->session.HandedOver()) return;
  impl_->session.TakeBack();
  reset_prog_mode();
  WriteToTerminal(description::ModeReset(LINES) + impl_->session.InputModes(true));
  // Resizes while the program ran went to its process group.
  impl_->FollowResize();
  clearok(curscr, TRUE);
  impl_->shown_valid = false;
  impl_->cursor_visibility = -1;
}

TimeSource& CursesTerminal::PauseTime() { return impl_->session.PauseTime(); }

void CursesTerminal::Stop(const std::vector<Text>& console_lines) { impl_->Stop(console_lines); }

}  // namespace vek
