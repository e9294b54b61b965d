#include "platform/term/curses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <term.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <optional>

#include "platform/host/idle_memory.h"
#include "platform/term/colour_map.h"
#include "platform/term/key_decoding.h"
#include "platform/term/screen_fit.h"
#include "platform/term/terminal_description.h"
#include "platform/term/tty_input.h"
#include "platform/text/cp437.h"

namespace vek {

namespace {

constexpr std::int64_t kNsPerMs = 1000000;

// Sequences tmux and others send that a terminal description may not name: under
// tmux with TERM=xterm-256color, Home and End arrive as ESC [ 1 ~ and ESC [ 4 ~.
void DefineMissingKeys() {
  struct Sequence {
    const char* text;
    int code;
  };
  static const Sequence kSequences[] = {
      {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
      {"\033[H", KEY_HOME},  {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
      {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
      {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
  };
  for (const Sequence& s : kSequences) {
    if (key_defined(s.text) == 0) define_key(s.text, s.code);
  }
  // The application keypad's keys come as sequences and are decoded here, as the
  // characters they are, not as the keys a description may name them.
  for (char key = 'j'; key <= 'y'; ++key) {
    const char text[] = {'\033', 'O', key, '\0'};
    if (key_defined(text) > 0) define_key(text, 0);
  }
}

}  // namespace

struct CursesTerminal::Impl {
  struct RawKey {
    int status = OK;  // OK: a character; KEY_CODE_YES: a function key
    wint_t value = 0;
    std::int64_t at_ns = 0;  // when it came, as far as the shell could see
    bool Is(wint_t character) const { return status == OK && value == character; }
  };

  // A pause that takes what is typed meanwhile from curses, with the time it came.
  class PauseReadingKeys : public TimeSource {
   public:
    explicit PauseReadingKeys(Impl& impl) : impl_(impl) {}
    std::int64_t NowNs() override { return MonotonicNowNs(); }
    void SleepUntilNs(std::int64_t deadline_ns) override { impl_.WaitUntil(deadline_ns); }

   private:
    Impl& impl_;
  };

  explicit Impl(TerminalSession opened) : session(std::move(opened)) {}

  TerminalSession session;
  SCREEN* screen = nullptr;
  ColourCaps caps;
  PairTable pairs{0};
  Grid shown;
  bool shown_valid = false;
  CursorState cursor_shown;
  int cursor_visibility = -1;  // as last set with curs_set; -1 unknown
  bool stopped = false;
  std::deque<RawKey> pending;
  std::deque<Key> deferred;  // Esc typed at the size notice, for the screen beneath
  Text size_notice_words;     // the chosen set's, CP437; empty: English
  PauseReadingKeys pause_time{*this};

  bool Utf8() const { return session.Utf8(); }
  bool TooSmall(const Grid& grid) const { return COLS < kScreenColumns || LINES < RowsNeeded(grid); }
  int RowsShown() const { return std::min(LINES, kScreenRows); }
  bool NextRaw(RawKey& key, int timeout_ms);
  bool NextRawFromCurses(RawKey& key, int timeout_ms);
  void CountReadFailure();
  std::optional<Key> ReadEscape(const RawKey& escape);
  std::optional<Key> ReadSequence(const RawKey& introducer);
  void WaitUntil(std::int64_t deadline_ns);
  void WaitUntilLargeEnough(const Grid& grid);
  void KeyAtTheNotice(const RawKey& key);
  void DrawCell(int row, int column, Cell cell);
  void PlaceCursor(const CursorState& cursor);
  void SetCursorVisibility(int visibility);
  void Present(const Grid& grid, const CursorState& cursor);
  void RedrawAll();
  void TakeBackAfterStop();
  Key ReadKey();
  void Stop(const std::vector<Text>& console_lines);
};

bool CursesTerminal::Impl::NextRaw(RawKey& key, int timeout_ms) {
  if (!pending.empty()) {
    key = pending.front();
    pending.pop_front();
    return true;
  }
  return NextRawFromCurses(key, timeout_ms);
}

bool CursesTerminal::Impl::NextRawFromCurses(RawKey& key, int timeout_ms) {
  timeout(timeout_ms);
  errno = 0;
  if (!Utf8()) {
    // get_wch gathers bytes the locale cannot decode and swallows the keys typed
    // after them; byte by byte, only the undecodable byte itself is lost.
    int code = getch();
    if (code == ERR) return false;
    if (code >= KEY_MIN) {
      key = RawKey{KEY_CODE_YES, static_cast<wint_t>(code), MonotonicNowNs()};
    } else {
      key = RawKey{OK, static_cast<wint_t>(code), MonotonicNowNs()};
    }
    return true;
  }
  wint_t value = 0;
  int status = get_wch(&value);
  if (status == ERR) return false;
  key = RawKey{status, value, MonotonicNowNs()};
  return true;
}

void CursesTerminal::Impl::CountReadFailure() {
  if (!session.ReadFailed()) return;
  // Nobody can answer any more; end as a hang-up would.
  Stop({});
  std::exit(0);
}

std::optional<Key> CursesTerminal::Impl::ReadEscape(const RawKey& escape) {
  RawKey next;
  // The rest of a sequence is already there; a key typed after Esc is kept, and so
  // is one that came later than the Esc delay after it (typed ahead in a pause).
  if (!NextRaw(next, 0)) return keys::Char(keys::kEsc);
  if (next.at_ns > escape.at_ns + session.EscapeDelayMs() * kNsPerMs ||
      (next.status == KEY_CODE_YES && next.value == KEY_RESIZE)) {
    pending.push_front(next);
    return keys::Char(keys::kEsc);
  }
  if (next.Is(0x1B)) {
    // ESC before a whole key sequence is the prefix form of Alt; else two Escs.
    RawKey third;
    if (NextRaw(third, 0)) {
      if (third.status == KEY_CODE_YES && third.value != KEY_RESIZE) {
        auto key = DecodeCursesKey(true, static_cast<int>(third.value));
        return key ? WithAlt(*key) : std::nullopt;
      }
      if (third.Is('[') || third.Is('O')) {
        auto key = ReadSequence(third);
        return key ? WithAlt(*key) : std::nullopt;
      }
      pending.push_front(third);
    }
    pending.push_front(next);
    return keys::Char(keys::kEsc);
  }
  // Esc with another key at once is that key with Alt held, one key as on the PC,
  // never Esc followed by the key.
  if (!next.Is('[') && !next.Is('O')) {
    auto key = DecodeCursesKey(next.status == KEY_CODE_YES, static_cast<int>(next.value));
    if (!key) return std::nullopt;
    return WithAlt(*key);
  }
  return ReadSequence(next);
}

// A sequence curses does not know, to its final byte: an unknown one is dropped
// whole, so its letters never act as keys.
std::optional<Key> CursesTerminal::Impl::ReadSequence(const RawKey& introducer) {
  SequenceGatherer sequence;
  sequence.Add(static_cast<char>(introducer.value));
  bool more_came = false;
  for (;;) {
    RawKey more;
    if (!NextRaw(more, kSequenceByteWaitMs)) break;
    const bool byte = more.status == OK && more.value <= 0xFF;
    const SequenceGatherer::Step step =
        byte ? sequence.Add(static_cast<char>(more.value)) : SequenceGatherer::Step::kNotPart;
    if (step == SequenceGatherer::Step::kNotPart) {
      pending.push_front(more);
      break;
    }
    more_came = true;
    if (step == SequenceGatherer::Step::kDone) break;
  }
  // Nothing came after "[" or "O": Alt with that key.
  if (!more_came) return WithAlt(keys::Char(static_cast<Byte>(introducer.value)));
  return DecodeEscapeSequence(sequence.Sequence());
}

void CursesTerminal::Impl::WaitUntil(std::int64_t deadline_ns) {
  if (stopped || session.HandedOver()) {
    SleepUntilMonotonicNs(deadline_ns);
    return;
  }
  for (;;) {
    const std::int64_t left = deadline_ns - MonotonicNowNs();
    if (left <= 0) return;
    pollfd tty{0, POLLIN, 0};
    const int ready = poll(&tty, 1, static_cast<int>((left + kNsPerMs - 1) / kNsPerMs));
    if (ready == 0) return;
    if ((ready < 0 && errno != EINTR) || (ready > 0 && (tty.revents & POLLIN) == 0)) {
      SleepUntilMonotonicNs(deadline_ns);  // the terminal is gone; the pause still lasts its time
      return;
    }
    // A signal (a resize curses turns into a key) or bytes: take what curses has.
    RawKey key;
    while (NextRawFromCurses(key, 0)) pending.push_back(key);
  }
}

void CursesTerminal::Impl::WaitUntilLargeEnough(const Grid& grid) {
  if (!TooSmall(grid)) return;
  while (TooSmall(grid)) {
    erase();
    mvaddstr(0, 0, SizeNotice(COLS, LINES, RowsNeeded(grid), size_notice_words, Utf8()).c_str());
    SetCursorVisibility(0);
    refresh();
    RawKey key;
    if (NextRaw(key, -1)) {
      session.ReadSucceeded();
      KeyAtTheNotice(key);
    } else {
      CountReadFailure();
    }
  }
  clear();
  shown_valid = false;
}

// Other keys typed while the screen cannot be seen are dropped: a "y" at an unseen
// quit question must not end the shell. Esc, the key that backs out, is kept for
// the screen beneath, as typed.
void CursesTerminal::Impl::KeyAtTheNotice(const RawKey& key) {
  if (!key.Is(0x1B)) return;
  std::optional<Key> decoded = ReadEscape(key);
  if (decoded && *decoded == keys::Char(keys::kEsc)) deferred.push_back(*decoded);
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
  if (stopped || session.HandedOver()) return;
  TakeBackAfterStop();
  WaitUntilLargeEnough(grid);
  // On 80 x 24 row 25 holds nothing but lower edges (TooSmall says so).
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

// The stop gave the terminal back as it was found; take it again as at the start,
// with the modes a program may have left reset.
void CursesTerminal::Impl::TakeBackAfterStop() {
  if (!TerminalSession::TakeContinued()) return;
  reset_prog_mode();
  WriteToTerminal(description::String("smcup") + description::ModeReset(LINES) + description::String("smkx") +
                  session.MouseModes(true));
  cursor_visibility = -1;
  RedrawAll();
}

Key CursesTerminal::Impl::ReadKey() {
  for (;;) {
    // A resize handled below may have shown the notice, and an Esc typed there.
    if (!deferred.empty()) {
      Key key = deferred.front();
      deferred.pop_front();
      return key;
    }
    RawKey raw;
    if (!NextRaw(raw, -1)) {
      CountReadFailure();
      TakeBackAfterStop();
      continue;
    }
    session.ReadSucceeded();
    if (raw.status == KEY_CODE_YES && raw.value == KEY_RESIZE) {
      RedrawAll();
      continue;
    }
    if (raw.Is(0x1B)) {
      if (auto key = ReadEscape(raw)) return *key;
      continue;
    }
    // Without UTF-8 a byte above ASCII has no meaning known to the shell, as on the tty.
    if (!Utf8() && raw.status == OK && raw.value >= 0x80) continue;
    if (auto key = DecodeCursesKey(raw.status == KEY_CODE_YES, static_cast<int>(raw.value))) return *key;
  }
}

void CursesTerminal::Impl::Stop(const std::vector<Text>& console_lines) {
  if (stopped) return;
  stopped = true;
  const bool handed_over = session.HandedOver();
  if (!handed_over) {
    WriteToTerminal(session.MouseModes(false));
    endwin();
    // Without an alternate screen the last frame stays, and curses leaves the
    // cursor on its last row: it goes back where the shell had it.
    if (!session.AlternateScreen()) {
      WriteToTerminal(description::CursorTo(std::clamp(cursor_shown.row, 1, RowsShown()),
                                            std::clamp(cursor_shown.column, 1, kScreenColumns)));
    }
  }
  delscreen(screen);
  screen = nullptr;
  session.GiveBack(console_lines, !handed_over && !session.AlternateScreen());
}

std::unique_ptr<CursesTerminal> CursesTerminal::Start(TerminalSession session, std::string& error) {
  const std::string term = session.Term();
  // The description was set up on its own to choose the back end; curses sets up
  // its own.
  del_curterm(cur_term);
  auto impl = std::make_unique<Impl>(std::move(session));
  impl->session.PrepareSignals();
  impl->screen = newterm(term.c_str(), stdout, stdin);
  if (impl->screen == nullptr) {
    error = "the terminal \"" + term + "\" (TERM) cannot be started";
    return nullptr;
  }
  set_term(impl->screen);
  // ESCDELAY as the shell reads it: curses would make an empty one a second.
  set_escdelay(impl->session.EscapeDelayMs());
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  DefineMissingKeys();
  // Mouse reports are decoded with the other sequences; curses must not take them.
  if (std::string kmous = description::String("kmous"); !kmous.empty()) define_key(kmous.c_str(), 0);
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
  WriteToTerminal(impl->session.MouseModes(true));
  clear();
  return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(impl)));
}

CursesTerminal::CursesTerminal(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CursesTerminal::~CursesTerminal() { Stop({}); }

void CursesTerminal::Present(const Grid& grid, const CursorState& cursor) { impl_->Present(grid, cursor); }

Key CursesTerminal::ReadKey() {
  if (impl_->stopped) return keys::Char(keys::kEsc);
  // The user takes far longer than this; what the last screens freed goes back.
  ReturnFreeMemory();
  if (impl_->session.HandedOver()) return impl_->session.ReadKeyWhileHandedOver();
  return impl_->ReadKey();
}

bool CursesTerminal::HasColours() const { return impl_->caps.colours; }

void CursesTerminal::Suspend(const std::vector<Text>& console_lines) {
  if (impl_->stopped || impl_->session.HandedOver()) return;
  WriteToTerminal(impl_->session.MouseModes(false));
  def_prog_mode();
  endwin();
  impl_->session.HandOver(console_lines);
}

void CursesTerminal::ConsoleWrite(const Text& text) {
  if (impl_->stopped || !impl_->session.HandedOver()) return;
  impl_->session.ConsoleWrite(text);
}

void CursesTerminal::SetSizeNoticeWords(const Text& words) { impl_->size_notice_words = words; }

void CursesTerminal::Resume() {
  if (impl_->stopped || !impl_->session.HandedOver()) return;
  impl_->session.TakeBack();
  reset_prog_mode();
  WriteToTerminal(description::ModeReset(LINES) + impl_->session.MouseModes(true));
  clearok(curscr, TRUE);
  impl_->shown_valid = false;
  impl_->cursor_visibility = -1;
}

TimeSource& CursesTerminal::PauseTime() { return impl_->pause_time; }

void CursesTerminal::Stop(const std::vector<Text>& console_lines) { impl_->Stop(console_lines); }

}  // namespace vek
