#include "platform/term/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/term/colour_map.h"
#include "platform/term/cp437.h"
#include "platform/term/idle_memory.h"
#include "platform/term/key_decoding.h"
#include "platform/term/screen_writer.h"
#include "platform/term/screen_fit.h"
#include "platform/term/steady_clock.h"
#include "platform/term/terminal_restore.h"
#include "platform/term/tty_input.h"

namespace vek {

namespace {

constexpr int kEscapeDelayMs = 25;
constexpr std::int64_t kNsPerMs = 1000000;
// A tty that keeps failing reads is gone (closed without a hang-up).
constexpr int kReadFailuresBeforeGivingUp = 100;

void WriteAll(int fd, const std::string& text) { terminal_restore::WriteAll(fd, text.data(), text.size()); }

// Padding ($<5>) is for terminals on slow lines; sent as it stands it would be text.
std::string WithoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// As the description has it, padding included.
std::string RawTerminfoString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string TerminfoString(const char* name) { return WithoutPadding(RawTerminfoString(name).c_str()); }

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
}

std::string RawParameterised(const char* name, int a, int b = 0) {
  std::string cap = RawTerminfoString(name);
  if (cap.empty()) return {};
  const char* text = tiparm(cap.c_str(), a, b);
  return text == nullptr ? std::string() : std::string(text);
}

std::string Parameterised(const char* name, int a, int b = 0) {
  return WithoutPadding(RawParameterised(name, a, b).c_str());
}

// The screen is written without curses where the terminal speaks the common ANSI
// sequences and its description says so exactly (no padding, no other forms), and
// text is UTF-8; otherwise curses writes it.
std::optional<WriterCaps> DirectWriterCaps(const ColourCaps& colours, bool utf8) {
  if (!utf8) return std::nullopt;
  // Writing the last cell of the screen must not scroll it.
  if (tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0) return std::nullopt;
  if (RawParameterised("cup", 12, 44) != "\033[13;45H") return std::nullopt;
  if (RawTerminfoString("bold") != "\033[1m") return std::nullopt;
  if (!colours.colours && RawTerminfoString("rev") != "\033[7m") return std::nullopt;
  if (colours.colours) {
    if (RawParameterised("setaf", 4) != "\033[34m" || RawParameterised("setab", 4) != "\033[44m") return std::nullopt;
    if (colours.colour_count >= 16 &&
        (RawParameterised("setaf", 9) != "\033[91m" || RawParameterised("setab", 9) != "\033[101m")) {
      return std::nullopt;
    }
  }
  WriterCaps caps;
  caps.colours = colours;
  caps.reset = RawTerminfoString("sgr0");
  if (caps.reset.empty() || caps.reset.find("$<") != std::string::npos) return std::nullopt;
  caps.erase_fills_background = tigetflag(const_cast<char*>("bce")) > 0 && RawTerminfoString("el") == "\033[K";
  caps.repeat = RawParameterised("rep", 'x', 5) == "x\033[4b";
  caps.move_right = RawParameterised("cuf", 3) == "\033[3C";
  return caps;
}

// Attributes off, then bright white on black (bold where 16 colours are missing),
// then clear: the cleared screen takes the background colour on most terminals.
std::string RunScreenClear(const ColourCaps& caps) {
  std::string text = TerminfoString("sgr0");
  const bool sixteen = caps.colours && caps.colour_count >= 16;
  if (!sixteen) text += TerminfoString("bold");
  if (caps.colours) text += Parameterised("setaf", sixteen ? 15 : 7) + Parameterised("setab", 0);
  const std::string wipe = TerminfoString("clear");
  text += wipe.empty() ? TerminfoString("home") + TerminfoString("ed") : wipe;
  return text;
}

// NO_COLOR set and not empty asks for no colour at all: the monochrome screen, and
// curses never starts its colours, so no colour sequence is ever sent.
bool NoColourWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// The mouse in the terminal's SGR form (mode 1006) over plain button reporting
// (1000): clicks and the wheel, no motion. Both modes hold for the whole terminal,
// alternate screen or not.
constexpr const char* kMouseOn = "\033[?1000h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1000l";

// VEKSHELL_MOUSE=0 leaves the mouse to the terminal, for selecting text.
bool MouseWanted() {
  const char* value = std::getenv("VEKSHELL_MOUSE");
  return value == nullptr || std::strcmp(value, "0") != 0;
}

// What the description says of colours, as curses would find it, for the terminal
// that is written and read without curses.
ColourCaps TerminfoColourCaps() {
  ColourCaps caps;
  const int colours = tigetnum(const_cast<char*>("colors"));
  const int pairs = tigetnum(const_cast<char*>("pairs"));
  caps.colours = !NoColourWanted() && colours >= 8 && pairs >= 16 && !TerminfoString("setaf").empty() &&
                 !TerminfoString("setab").empty();
  if (caps.colours) {
    caps.colour_count = colours;
    caps.pair_count = pairs;
  }
  return caps;
}

// The modes curses gives the tty for the shell (cbreak, noecho, nonl, no flush on
// an interrupt): keys come one by one, unechoed, Enter as CR; Ctrl-C stays a signal.
termios ProgramModes(const termios& found) {
  termios modes = found;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// ESCDELAY as curses reads it: milliseconds; empty or unset is the shell's own.
int EscapeDelayMs() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == '\0') return kEscapeDelayMs;
  const long ms = std::strtol(value, nullptr, 10);
  return ms < 0 ? 0 : ms > 10000 ? 10000 : static_cast<int>(ms);
}

// The function keys as the description names them, for the reader without curses.
void LearnKeyStrings(TtyKeyReader& reader) {
  struct KeyString {
    const char* name;
    int code;
  };
  static const KeyString kKeyStrings[] = {
      {"kcuu1", KEY_UP},   {"kcud1", KEY_DOWN}, {"kcub1", KEY_LEFT},  {"kcuf1", KEY_RIGHT}, {"khome", KEY_HOME},
      {"kend", KEY_END},   {"kpp", KEY_PPAGE},  {"knp", KEY_NPAGE},   {"kich1", KEY_IC},    {"kdch1", KEY_DC},
      {"kent", KEY_ENTER}, {"ka1", KEY_A1},     {"ka3", KEY_A3},      {"kc1", KEY_C1},      {"kc3", KEY_C3},
      {"kf1", KEY_F(1)},   {"kf2", KEY_F(2)},   {"kf3", KEY_F(3)},    {"kf4", KEY_F(4)},    {"kf5", KEY_F(5)},
      {"kf6", KEY_F(6)},   {"kf7", KEY_F(7)},   {"kf8", KEY_F(8)},    {"kf9", KEY_F(9)},    {"kf10", KEY_F(10)},
  };
  for (const KeyString& k : kKeyStrings) reader.AddKeyString(TerminfoString(k.name), k.code);
}

std::string ClearSequence() {
  const std::string wipe = TerminfoString("clear");
  return wipe.empty() ? TerminfoString("home") + TerminfoString("ed") : wipe;
}

enum class BackEndChoice { kAutomatic, kDirect, kCurses, kUnknown };

// VEKSHELL_TERMINAL forces one back end, so both can be tried on the same terminal.
BackEndChoice ChosenBackEnd() {
  const char* value = std::getenv("VEKSHELL_TERMINAL");
  if (value == nullptr || *value == '\0') return BackEndChoice::kAutomatic;
  if (std::strcmp(value, "direct") == 0) return BackEndChoice::kDirect;
  if (std::strcmp(value, "curses") == 0) return BackEndChoice::kCurses;
  return BackEndChoice::kUnknown;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

// A pause that reads the terminal while it sleeps, so keys typed meanwhile keep
// the time they came.
class PauseReadingKeys : public TimeSource {
 public:
  explicit PauseReadingKeys(CursesTerminal::Impl& impl) : impl_(impl) {}
  std::int64_t NowNs() override { return MonotonicNowNs(); }
  void SleepUntilNs(std::int64_t deadline_ns) override;

 private:
  CursesTerminal::Impl& impl_;
};

static void SleepUntil(std::int64_t deadline_ns) {
  timespec until{static_cast<time_t>(deadline_ns / 1000000000), static_cast<long>(deadline_ns % 1000000000)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

struct CursesTerminal::Impl {
  struct RawKey {
    int status = OK;  // OK: a character; KEY_CODE_YES: a function key
    wint_t value = 0;
    std::int64_t at_ns = 0;  // when it came, as far as the shell could see
    bool Is(wint_t character) const { return status == OK && value == character; }
  };

  SCREEN* screen = nullptr;
  // On terminals the writer can draw, curses is not started at all: the writer
  // draws, the key reader reads and the tty modes are set here.
  bool direct = false;
  int size_rows = kScreenRows;  // the terminal's size, when direct
  int size_columns = kScreenColumns;
  termios program_modes{};  // the shell's own tty modes, when direct
  std::optional<TtyKeyReader> reader;
  int size_read_at = -1;  // the resize count when the size was last read
  // Bytes for the terminal, sent together: one write wakes whoever reads the
  // terminal once, not once for each part of a frame. Only when direct.
  std::string queued;
  termios saved_modes{};
  bool utf8 = false;
  ColourCaps caps;
  PairTable pairs{0};
  Grid shown;
  bool shown_valid = false;
  CursorState cursor_shown;
  int cursor_visibility = -1;  // as last set with curs_set; -1 unknown
  std::optional<ScreenWriter> writer;  // when direct
  bool clear_pending = true;  // when direct: the next frame starts from a cleared screen
  bool suspended = false;
  bool stopped = false;
  std::deque<RawKey> pending;
  std::deque<Key> deferred;  // Esc typed at the size notice, for the screen beneath
  // The normal screen keeps what programs and the console wrote. The alternate
  // screen is entered from the start of a fresh line, so leaving it puts the cursor
  // back below that text rather than on it.
  bool alternate_screen = false;
  bool mouse = false;  // the shell asks for mouse reports while it has the screen
  bool at_line_start = true;  // on the normal screen, as far as the shell knows
  int read_failures = 0;
  // Clears the terminal for the run screen in its colours, bright white on black.
  std::string run_screen_clear;

  bool NextRaw(RawKey& key, int timeout_ms);
  bool NextRawFromCurses(RawKey& key, int timeout_ms);
  void CountReadFailure();
  PauseReadingKeys pause_time{*this};
  std::optional<Key> ReadEscape(const RawKey& escape);
  std::optional<Key> ReadSequence(const RawKey& introducer);
  void WaitUntil(std::int64_t deadline_ns);
  int escape_delay_ms = kEscapeDelayMs;
  int Lines() const { return direct ? size_rows : LINES; }
  int Columns() const { return direct ? size_columns : COLS; }
  bool TooSmall(const Grid& grid) const { return Columns() < kScreenColumns || Lines() < RowsNeeded(grid); }
  int RowsShown() const { return std::min(Lines(), kScreenRows); }
  bool SizeMayHaveChanged() const { return size_read_at != ResizeCount(); }
  void ReadSizeNow() {
    size_read_at = ResizeCount();
    FollowSizeChange();
  }
  void StartDirect(const WriterCaps& caps);
  void ArmRestore();
  void ShowNotice(const std::string& notice);
  void WaitAtTheNotice();
  void EnterDirect();
  std::string ModeReset() const;
  void LeaveDirect(bool end);
  std::string CursorLeftAt(bool end) const;
  Key ReadDirectKey();
  void WaitUntilLargeEnough(const Grid& grid);
  void KeyAtTheNotice(const RawKey& key);
  void DrawCell(int row, int column, Cell cell);
  void PlaceCursor(const CursorState& cursor);
  void SetCursorVisibility(int visibility);
  void Present(const Grid& grid, const CursorState& cursor);
  void PresentDirect(const Grid& grid, const CursorState& cursor, int rows);
  void FollowSizeChange();
  void RedrawAll();
  void TakeBackAfterStop();
  void MouseReporting(bool on) {
    if (mouse) Emit(on ? kMouseOn : kMouseOff);
  }
  void Emit(const std::string& bytes) {
    if (direct) {
      queued += bytes;
    } else {
      WriteAll(1, bytes);
    }
  }
  void Flush() {
    if (queued.empty()) return;
    WriteAll(1, queued);
    queued.clear();
  }
  Key ReadTtyKey();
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
  if (!utf8) {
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
  if (errno == EINTR) return;
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    // Left non-blocking by a program: the terminal is there, only its mode is wrong.
    terminal_restore::MakeBlocking();
    return;
  }
  if (++read_failures < kReadFailuresBeforeGivingUp) return;
  // Nobody can answer any more; end as a hang-up would.
  Stop({});
  std::exit(0);
}

std::optional<Key> CursesTerminal::Impl::ReadEscape(const RawKey& escape) {
  RawKey next;
  // The rest of a sequence is already there; a key typed after Esc is kept, and so
  // is one that came later than the Esc delay after it (typed ahead in a pause).
  if (!NextRaw(next, 0)) return keys::Char(keys::kEsc);
  if (next.at_ns > escape.at_ns + escape_delay_ms * kNsPerMs || (next.status == KEY_CODE_YES && next.value == KEY_RESIZE)) {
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

// A pause under curses: what is typed meanwhile is taken from curses as it comes,
// with the time it came.
void CursesTerminal::Impl::WaitUntil(std::int64_t deadline_ns) {
  if (stopped || suspended) {
    SleepUntil(deadline_ns);
    return;
  }
  if (direct) {
    if (reader->WaitUntil(deadline_ns) == TtyRead::kFailed) SleepUntil(deadline_ns);
    return;
  }
  for (;;) {
    const std::int64_t left = deadline_ns - MonotonicNowNs();
    if (left <= 0) return;
    pollfd tty{0, POLLIN, 0};
    const int ready = poll(&tty, 1, static_cast<int>((left + kNsPerMs - 1) / kNsPerMs));
    if (ready == 0) return;
    if (ready > 0 && (tty.revents & POLLIN) == 0) {
      SleepUntil(deadline_ns);  // the terminal is gone; the pause still lasts its time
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
    ShowNotice(SizeNotice(Columns(), Lines(), RowsNeeded(grid)));
    if (direct) {
      WaitAtTheNotice();
      continue;
    }
    RawKey key;
    if (NextRaw(key, -1)) {
      read_failures = 0;
      KeyAtTheNotice(key);
    } else {
      CountReadFailure();
    }
  }
  if (!direct) clear();
  shown_valid = false;
  clear_pending = true;
}

void CursesTerminal::Impl::ShowNotice(const std::string& notice) {
  if (direct) {
    Emit(TerminfoString("sgr0") + ClearSequence() + notice);
    writer->Forget();
    SetCursorVisibility(0);
    Flush();
    return;
  }
  erase();
  mvaddstr(0, 0, notice.c_str());
  SetCursorVisibility(0);
  refresh();
}

// As at the notice under curses: Esc is kept, other keys are dropped; a resize
// or a continue after a stop shows the notice again.
void CursesTerminal::Impl::WaitAtTheNotice() {
  Flush();
  std::optional<Key> key;
  switch (reader->Read(key)) {
    case TtyRead::kKey:
      read_failures = 0;
      if (*key == keys::Char(keys::kEsc)) deferred.push_back(*key);
      break;
    case TtyRead::kNoKey:
      read_failures = 0;
      break;
    case TtyRead::kInterrupted:
      if (terminal_restore::TakeContinued()) EnterDirect();
      break;
    case TtyRead::kFailed:
      CountReadFailure();
      break;
  }
  if (TakeResize()) ReadSizeNow();
}

// Other keys typed while the screen cannot be seen are dropped: a "y" at an unseen
// quit question must not end the shell. Esc, the key that backs out, is kept for
// the screen beneath, as typed.
void CursesTerminal::Impl::KeyAtTheNotice(const RawKey& key) {
  if (key.status != OK || key.value != 0x1B) return;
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
  if (utf8) {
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
  if (direct) {
    Emit(TerminfoString(visibility != 0 ? "cnorm" : "civis"));
  } else {
    curs_set(visibility);
  }
  cursor_visibility = visibility;
}

void CursesTerminal::Impl::PlaceCursor(const CursorState& cursor) {
  SetCursorVisibility(cursor.visible ? 1 : 0);
  int row = std::clamp(cursor.row, 1, RowsShown());
  int column = std::clamp(cursor.column, 1, kScreenColumns);
  move(row - 1, column - 1);
}

// Without curses the terminal is asked itself, before the first frame after a
// resize was signalled, so a resize in an animation is seen at its next step.
void CursesTerminal::Impl::FollowSizeChange() {
  winsize size{};
  if (ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == size_rows && size.ws_col == size_columns) return;
  size_rows = size.ws_row;
  size_columns = size.ws_col;
  clear_pending = true;
}

void CursesTerminal::Impl::PresentDirect(const Grid& grid, const CursorState& cursor, int rows) {
  if (clear_pending) {
    Emit(TerminfoString("sgr0") + ClearSequence());
    writer->Forget();
    clear_pending = false;
  }
  // Hidden before the cells are drawn, shown once the cursor stands in its place.
  if (!cursor.visible) SetCursorVisibility(0);
  std::string bytes;
  writer->Frame(grid, cursor, bytes, rows);
  Emit(bytes);
  if (cursor.visible) SetCursorVisibility(1);
  Flush();
  shown = grid;
  shown_valid = true;
  cursor_shown = cursor;
}

void CursesTerminal::Impl::Present(const Grid& grid, const CursorState& cursor) {
  if (stopped || suspended) return;
  TakeBackAfterStop();
  if (direct && SizeMayHaveChanged()) ReadSizeNow();
  WaitUntilLargeEnough(grid);
  // On 80 x 24 row 25 holds nothing but lower edges (TooSmall says so).
  const int rows = RowsShown();
  if (direct) {
    PresentDirect(grid, cursor, rows);
    return;
  }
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

// The stop gave the terminal back as it was found; take it again as at the start.
void CursesTerminal::Impl::TakeBackAfterStop() {
  if (!terminal_restore::TakeContinued()) return;
  if (direct) {
    EnterDirect();
  } else {
    reset_prog_mode();
    WriteAll(1, TerminfoString("smcup") + ModeReset() + TerminfoString("smkx"));
    MouseReporting(true);
  }
  cursor_visibility = -1;
  RedrawAll();
}

// Modes a program may leave set that would garble the redrawn screen: insert
// mode, origin mode, a scroll region, another character set as G0 (or G1 shifted
// in), autowrap off. The description's own strings where it has them; the ANSI
// forms on a terminal that speaks ANSI.
std::string CursesTerminal::Impl::ModeReset() const {
  const bool ansi = RawParameterised("cup", 12, 44).rfind("\033[13;45H", 0) == 0;
  std::string text = TerminfoString("rmir");
  if (text.empty() && ansi) text = "\033[4l";
  if (ansi) text += "\033[?6l\033(B\017";
  text += Parameterised("csr", 0, Lines() - 1);
  if (tigetflag(const_cast<char*>("am")) > 0) {
    const std::string wrap = TerminfoString("smam");
    text += !wrap.empty() ? wrap : ansi ? std::string("\033[?7h") : std::string();
  }
  return text;
}

// The shell's modes, the alternate screen, keypad keys and the mouse: what the
// terminal is given when the shell takes it, at the start and after a run or a stop.
void CursesTerminal::Impl::EnterDirect() {
  // While another process group held the terminal, its resizes were signalled
  // to that group, not to the shell.
  size_read_at = -1;
  tcsetattr(0, TCSADRAIN, &program_modes);
  Emit(TerminfoString("smcup") + ModeReset() + TerminfoString("smkx"));
  MouseReporting(true);
  cursor_visibility = -1;
  clear_pending = true;
  shown_valid = false;
}

// As curses ends: attributes off, cursor shown, keypad and alternate screen left
// (or the cursor on the last row without one), the tty as it was found.
// Without an alternate screen the screen the shell leaves is what the user sees:
// at the end the cursor stays where the shell had it (below the fatal start text,
// or at the top of the cleared screen), for a run it goes to the last row.
std::string CursesTerminal::Impl::CursorLeftAt(bool end) const {
  if (!end) return Parameterised("cup", RowsShown() - 1, 0);
  return Parameterised("cup", std::clamp(cursor_shown.row, 1, RowsShown()) - 1,
                       std::clamp(cursor_shown.column, 1, kScreenColumns) - 1);
}

void CursesTerminal::Impl::LeaveDirect(bool end) {
  MouseReporting(false);
  std::string bytes = TerminfoString("sgr0") + TerminfoString("cnorm") + TerminfoString("rmkx");
  if (alternate_screen) {
    bytes += TerminfoString("rmcup");
  } else {
    bytes += CursorLeftAt(end);
  }
  Emit(bytes);
  Flush();
  writer->Forget();
  tcsetattr(0, TCSADRAIN, &saved_modes);
}

Key CursesTerminal::Impl::ReadDirectKey() {
  for (;;) {
    if (!deferred.empty()) {
      Key key = deferred.front();
      deferred.pop_front();
      return key;
    }
    if (TakeResize()) {
      RedrawAll();
      continue;
    }
    Flush();
    std::optional<Key> key;
    switch (reader->Read(key)) {
      case TtyRead::kKey:
        read_failures = 0;
        return *key;
      case TtyRead::kNoKey:
        read_failures = 0;
        break;
      case TtyRead::kInterrupted:
        TakeBackAfterStop();
        break;
      case TtyRead::kFailed:
        CountReadFailure();
        TakeBackAfterStop();
        break;
    }
  }
}

void CursesTerminal::Impl::RedrawAll() {
  if (!direct) clear();
  shown_valid = false;
  clear_pending = true;
  Grid grid = shown;
  Present(grid, cursor_shown);
}

// Reads one key from the tty while curses has handed it over.
Key CursesTerminal::Impl::ReadTtyKey() {
  termios modes{};
  bool have_modes = tcgetattr(0, &modes) == 0;
  if (have_modes) {
    termios raw = modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
  }
  // A reader of its own: what it reads ahead belongs to this one key.
  TtyKeyReader keys_of_the_tty(utf8, escape_delay_ms);
  Key key = keys::Char(keys::kEsc);  // what a lost tty answers
  for (;;) {
    std::optional<Key> decoded;
    const TtyRead got = keys_of_the_tty.Read(decoded);
    if (got == TtyRead::kFailed) break;
    if (got == TtyRead::kKey) {
      key = *decoded;
      break;
    }
  }
  if (have_modes) tcsetattr(0, TCSANOW, &modes);
  return key;
}

void CursesTerminal::Impl::Stop(const std::vector<Text>& console_lines) {
  if (stopped) return;
  stopped = true;
  if (suspended) {
    terminal_restore::RestoreKeyboardSignals();
    if (!at_line_start) WriteAll(1, "\r\n");
  } else if (direct) {
    LeaveDirect(true);
  } else {
    MouseReporting(false);
    endwin();
    // Curses leaves the cursor on its last row.
    if (!alternate_screen) WriteAll(1, CursorLeftAt(true));
  }
  // Without an alternate screen the last frame shows the console lines already.
  const bool lines_shown = !suspended && !alternate_screen;
  if (direct) {
    StopWatchingResizes();
    del_curterm(cur_term);
  } else {
    delscreen(screen);
  }
  screen = nullptr;
  tcsetattr(0, TCSADRAIN, &saved_modes);
  terminal_restore::RestoreFileFlags();
  terminal_restore::Disarm();
  if (lines_shown) return;
  std::string text;
  for (const Text& line : console_lines) text += ConsoleTextForTerminal(line, utf8) + "\n";
  WriteAll(1, text);
}

std::unique_ptr<CursesTerminal> CursesTerminal::Start(std::string& error) {
  // Only the character set (UTF-8 or not, upper case) and the language of the
  // system's error texts matter to the shell; the other categories cost a file each.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  if (isatty(0) == 0) {
    error = "standard input must be a terminal";
    return nullptr;
  }
  if (isatty(1) == 0) {
    error = "standard output must be a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (tcgetattr(0, &impl->saved_modes) != 0) {
    error = "the terminal's modes cannot be read";
    return nullptr;
  }
  // The description is looked up on its own first: a failed newterm leaks memory.
  int lookup = 0;
  if (setupterm(term, 1, &lookup) != OK) {
    error = std::string("the terminal type \"") + term + "\" (TERM) is not known";
    return nullptr;
  }
  // Without cursor addressing (TERM=dumb, a printing terminal) no screen can be
  // drawn, only scrolled garbage.
  bool addressable = !TerminfoString("cup").empty();
  if (!addressable) {
    del_curterm(cur_term);
    error = std::string("the terminal type \"") + term + "\" (TERM) cannot place the cursor";
    return nullptr;
  }
  impl->utf8 = LocaleIsUtf8();
  impl->escape_delay_ms = EscapeDelayMs();
  const BackEndChoice choice = ChosenBackEnd();
  if (choice == BackEndChoice::kUnknown) {
    del_curterm(cur_term);
    error = "VEKSHELL_TERMINAL must be \"direct\" or \"curses\"";
    return nullptr;
  }
  if (choice != BackEndChoice::kCurses) {
    if (auto direct = DirectWriterCaps(TerminfoColourCaps(), impl->utf8)) {
      impl->StartDirect(*direct);
      return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(impl)));
    }
  }
  if (choice == BackEndChoice::kDirect) {
    del_curterm(cur_term);
    error = std::string("the terminal type \"") + term +
            "\" (TERM) cannot be written directly (VEKSHELL_TERMINAL=direct): it needs the common ANSI "
            "sequences and a UTF-8 locale";
    return nullptr;
  }
  del_curterm(cur_term);
  terminal_restore::Prepare();
  impl->screen = newterm(term, stdout, stdin);
  if (impl->screen == nullptr) {
    error = std::string("the terminal \"") + term + "\" (TERM) cannot be started";
    return nullptr;
  }
  set_term(impl->screen);
  // An empty ESCDELAY is no setting; curses would make it a second.
  const char* escape_delay = std::getenv("ESCDELAY");
  if (escape_delay == nullptr || *escape_delay == '\0') set_escdelay(kEscapeDelayMs);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  DefineMissingKeys();
  // Mouse reports are decoded with the other sequences; curses must not take them.
  if (std::string kmous = TerminfoString("kmous"); !kmous.empty()) define_key(kmous.c_str(), 0);
  // Every cell of the grid gets a pair with explicit colours, black included, so a
  // light theme shows the same screen; only the terminal beyond the grid and the
  // size notice keep the terminal's own colours.
  impl->caps.colours =
      !NoColourWanted() && has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 16;
  if (impl->caps.colours) use_default_colors();
  if (impl->caps.colours) {
    impl->caps.colour_count = COLORS;
    impl->caps.pair_count = COLOR_PAIRS;
    impl->pairs = PairTable(COLOR_PAIRS);
  }
  impl->ArmRestore();
  impl->MouseReporting(true);
  clear();
  return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(impl)));
}

// What an abnormal end writes, and the run screen's clear; both ways of starting.
void CursesTerminal::Impl::ArmRestore() {
  alternate_screen = !TerminfoString("rmcup").empty();
  // Only a terminal whose description names mouse reports (kmous) gets the mouse
  // modes; it is asked for the SGR form, and the old form is understood as well.
  mouse = MouseWanted() && !TerminfoString("kmous").empty();
  std::string restore = std::string(mouse ? kMouseOff : "") + TerminfoString("sgr0") + TerminfoString("cnorm") +
                        TerminfoString("rmkx") + TerminfoString("rmcup");
  terminal_restore::Arm(saved_modes, restore);
  terminal_restore::MakeBlocking();
  run_screen_clear = RunScreenClear(caps);
}

// Without curses: its windows (three copies of the screen) and its set-up are the
// larger part of the shell's memory and start-up time.
void CursesTerminal::Impl::StartDirect(const WriterCaps& writer_caps) {
  direct = true;
  caps = writer_caps.colours;
  writer.emplace(writer_caps);
  program_modes = ProgramModes(saved_modes);
  // The description's size holds where the terminal cannot tell its own.
  size_rows = std::max(tigetnum(const_cast<char*>("lines")), 1);
  size_columns = std::max(tigetnum(const_cast<char*>("cols")), 1);
  reader.emplace(utf8, escape_delay_ms);
  LearnKeyStrings(*reader);
  terminal_restore::Prepare();
  WatchResizes();
  ArmRestore();
  EnterDirect();
  ReadSizeNow();
}

void PauseReadingKeys::SleepUntilNs(std::int64_t deadline_ns) { impl_.WaitUntil(deadline_ns); }

CursesTerminal::CursesTerminal(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TimeSource& CursesTerminal::PauseTime() { return impl_->pause_time; }

CursesTerminal::~CursesTerminal() { Stop({}); }

void CursesTerminal::Present(const Grid& grid, const CursorState& cursor) { impl_->Present(grid, cursor); }

Key CursesTerminal::ReadKey() {
  if (impl_->stopped) return keys::Char(keys::kEsc);
  // The user takes far longer than this; what the last screens freed goes back.
  ReturnFreeMemory();
  if (impl_->suspended) return impl_->ReadTtyKey();
  if (impl_->direct) return impl_->ReadDirectKey();
  for (;;) {
    // A resize handled below may have shown the notice, and an Esc typed there.
    if (!impl_->deferred.empty()) {
      Key key = impl_->deferred.front();
      impl_->deferred.pop_front();
      return key;
    }
    Impl::RawKey raw;
    if (!impl_->NextRaw(raw, -1)) {
      impl_->CountReadFailure();
      impl_->TakeBackAfterStop();
      continue;
    }
    impl_->read_failures = 0;
    if (raw.status == KEY_CODE_YES && raw.value == KEY_RESIZE) {
      impl_->RedrawAll();
      continue;
    }
    if (raw.status == OK && raw.value == 0x1B) {
      if (auto key = impl_->ReadEscape(raw)) return *key;
      continue;
    }
    // Without UTF-8 a byte above ASCII has no meaning known to the shell, as on the tty.
    if (!impl_->utf8 && raw.status == OK && raw.value >= 0x80) continue;
    if (auto key = DecodeCursesKey(raw.status == KEY_CODE_YES, static_cast<int>(raw.value))) return *key;
  }
}

bool CursesTerminal::HasColours() const { return impl_->caps.colours; }

void CursesTerminal::Suspend(const std::vector<Text>& console_lines) {
  if (impl_->stopped || impl_->suspended) return;
  if (impl_->direct) {
    impl_->LeaveDirect(false);
  } else {
    impl_->MouseReporting(false);
    def_prog_mode();
    endwin();
  }
  impl_->suspended = true;
  terminal_restore::SetSuspended(true);
  terminal_restore::SwallowKeyboardSignals();
  // The run screen is a cleared screen, whatever the terminal held before.
  std::string text = impl_->run_screen_clear;
  for (const Text& line : console_lines) text += ConsoleTextForTerminal(line, impl_->utf8) + "\n";
  WriteAll(1, text);
  // What the program writes next may end anywhere.
  impl_->at_line_start = false;
}

void CursesTerminal::ConsoleWrite(const Text& text) {
  if (impl_->stopped || !impl_->suspended) return;
  terminal_restore::MakeBlocking();  // the program may have left it otherwise
  std::string bytes = ConsoleTextForTerminal(text, impl_->utf8);
  if (bytes.empty()) return;
  WriteAll(1, bytes);
  impl_->at_line_start = bytes.back() == '\n';
}

void CursesTerminal::Resume() {
  if (impl_->stopped || !impl_->suspended) return;
  terminal_restore::MakeBlocking();
  if (!impl_->at_line_start) WriteAll(1, "\r\n");
  impl_->at_line_start = true;
  terminal_restore::RestoreKeyboardSignals();
  terminal_restore::SetSuspended(false);
  if (impl_->direct) {
    impl_->EnterDirect();
  } else {
    reset_prog_mode();
    WriteAll(1, impl_->ModeReset());
    impl_->MouseReporting(true);
    clearok(curscr, TRUE);
  }
  impl_->suspended = false;
  impl_->shown_valid = false;
  impl_->clear_pending = true;
  impl_->cursor_visibility = -1;
}

void CursesTerminal::Stop(const std::vector<Text>& console_lines) { impl_->Stop(console_lines); }

}  // namespace vek
