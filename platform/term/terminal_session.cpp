#include "platform/term/terminal_session.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/host/idle_memory.h"
#include "platform/host/process_signals.h"
#include "platform/term/screen_fit.h"
#include "platform/term/terminal_description.h"
#include "platform/term/terminal_restore.h"
#include "platform/term/keys/tty_input.h"
#include "platform/text/cp437.h"

namespace vek {

namespace {

constexpr int kEscapeDelayMs = 25;
// A tty that keeps failing reads is gone (closed without a hang-up).
constexpr int kReadFailuresBeforeGivingUp = 100;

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

// GNU screen (it names its session in STY) holds a lone Esc back while mouse
// reports are on, until the next byte comes: Esc would do nothing, and the key
// after it would become Alt+key. Esc matters more than the mouse.
bool InsideGnuScreen() {
  const char* session = std::getenv("STY");
  return session != nullptr && *session != '\0';
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The modes curses gives the tty for the shell (cbreak, noecho, nonl, no flush on
// an interrupt): keys come one by one, unechoed, Enter as CR; Ctrl-C stays a signal.
termios ShellModes(const termios& found) {
  termios modes = found;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

// ESCDELAY as curses reads it: milliseconds; empty or unset is the shell's own.
int TerminalSession::EscapeDelayFromEnvironment() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == '\0') return kEscapeDelayMs;
  const long ms = std::strtol(value, nullptr, 10);
  return ms < 0 ? 0 : ms > 10000 ? 10000 : static_cast<int>(ms);
}

void WriteToTerminal(const std::string& text) { process_signals::WriteAll(1, text.data(), text.size()); }

bool TerminalSession::Open(std::string& error) {
  // Only the character set (UTF-8 or not, upper case) and the language of the
  // system's error texts matter to the shell; the other categories cost a file each.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  if (isatty(0) == 0) {
    error = "standard input must be a terminal";
    return false;
  }
  if (isatty(1) == 0) {
    error = "standard output must be a terminal";
    return false;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set";
    return false;
  }
  term_ = term;
  if (tcgetattr(0, &found_modes_) != 0) {
    error = "the terminal's modes cannot be read";
    return false;
  }
  // The description is looked up on its own first: a failed newterm leaks memory.
  if (!description::SetUp(term_)) {
    error = "the terminal type \"" + term_ + "\" (TERM) is not known";
    return false;
  }
  // Without cursor addressing (TERM=dumb, a printing terminal) no screen can be
  // drawn, only scrolled garbage.
  if (description::RawString("cup").empty()) {
    description::Release();
    error = "the terminal type \"" + term_ + "\" (TERM) cannot place the cursor";
    return false;
  }
  shell_modes_ = ShellModes(found_modes_);
  utf8_ = LocaleIsUtf8();
  escape_delay_ms_ = EscapeDelayFromEnvironment();
  keys_.emplace(utf8_, escape_delay_ms_);
  return true;
}

void TerminalSession::Attach(SessionScreen& screen) {
  screen_ = &screen;
  pause_time_ = PauseReadingKeys(this);
}

void TerminalSession::PrepareSignals() { terminal_restore::Prepare(); }

// What an abnormal end writes, and the run screen's clear.
void TerminalSession::Arm(const ColourCaps& colours) {
  alternate_screen_ = !description::String("rmcup").empty();
  // Only a terminal whose description names mouse reports (kmous) gets the mouse
  // modes; it is asked for the SGR form, and the old form is understood as well.
  mouse_ = MouseWanted() && !InsideGnuScreen() && !description::String("kmous").empty();
  // Bracketed paste where the description names both of its switches.
  paste_on_ = description::String("BE");
  paste_off_ = description::String("BD");
  if (paste_on_.empty() || paste_off_.empty()) {
    paste_on_.clear();
    paste_off_.clear();
  }
  program_modes_off_ = description::ProgramModesOff();
  // Whoever holds the terminal then, the shell or a program: the alternate screen
  // left first, so what follows holds for the user's screen.
  give_back_ = description::String("rmcup") + InputModes(false) + program_modes_off_ +
               description::String("sgr0") + description::String("cnorm") + description::String("rmkx");
  terminal_restore::Arm(found_modes_, give_back_);
  terminal_restore::MakeBlocking();
  run_screen_clear_ = description::RunScreenClear(colours);
}

std::string TerminalSession::InputModes(bool on) const {
  std::string modes;
  if (mouse_) modes = on ? kMouseOn : kMouseOff;
  return modes + (on ? paste_on_ : paste_off_);
}

void TerminalSession::UseShellModes() const { tcsetattr(0, TCSADRAIN, &shell_modes_); }

void TerminalSession::UseFoundModes() const { tcsetattr(0, TCSADRAIN, &found_modes_); }

bool TerminalSession::AskSize(int& height, int& width) {
  winsize size{};
  if (ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  height = size.ws_row;
  width = size.ws_col;
  return true;
}

void TerminalSession::HandOver(const std::vector<Text>& console_lines) {
  handed_over_ = true;
  terminal_restore::SetSuspended(true);
  terminal_restore::SwallowKeyboardSignals();
  // The run screen is a cleared screen, whatever the terminal held before.
  std::string text = run_screen_clear_;
  for (const Text& line : console_lines) text += ConsoleTextForTerminal(line, utf8_) + "\n";
  WriteToTerminal(text);
  // What the program writes next may end anywhere.
  at_line_start_ = false;
}

void TerminalSession::ConsoleWrite(const Text& text) {
  terminal_restore::MakeBlocking();  // the program may have left it otherwise
  const std::string bytes = ConsoleTextForTerminal(text, utf8_);
  if (bytes.empty()) return;
  WriteToTerminal(bytes);
  at_line_start_ = bytes.back() == '\n';
}

Key TerminalSession::ReadKeyWhileHandedOver() const {
  termios modes{};
  const bool have_modes = tcgetattr(0, &modes) == 0;
  if (have_modes) {
    termios raw = modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
  }
  // A reader of its own: what it reads ahead belongs to this one key.
  TtyKeyReader keys_of_the_tty(utf8_, escape_delay_ms_);
  Key key = keys::Char(keys::kEsc);  // what a lost tty answers
  for (;;) {
    std::optional<Key> decoded;
    const TtyRead got = keys_of_the_tty.Read(decoded);
    if (got == TtyRead::kFailed) break;
    // A paste is no key here either.
    if (got == TtyRead::kKey && *decoded != keys::Extended(keys::kPaste)) {
      key = *decoded;
      break;
    }
  }
  if (have_modes) tcsetattr(0, TCSANOW, &modes);
  return key;
}

void TerminalSession::TakeBack() {
  terminal_restore::MakeBlocking();
  if (!at_line_start_) WriteToTerminal("\r\n");
  at_line_start_ = true;
  terminal_restore::RestoreKeyboardSignals();
  terminal_restore::SetSuspended(false);
  handed_over_ = false;
}

bool TerminalSession::BeginStop() {
  if (stopped_) return false;
  stopped_ = true;
  return true;
}

// The key reader has sorted out signals and a tty left non-blocking already: what
// fails is the terminal itself.
void TerminalSession::CountReadFailure() {
  if (++read_failures_ < kReadFailuresBeforeGivingUp) return;
  // Nobody can answer any more; end as a hang-up would.
  screen_->GiveUp();
  std::exit(0);
}

// On 80 x 24 row 25 holds nothing but lower edges (RowsNeeded says so).
bool TerminalSession::TooSmall(const Grid& grid) const {
  return screen_->Columns() < kScreenColumns || screen_->Rows() < RowsNeeded(grid);
}

void TerminalSession::WaitUntilLargeEnough(const Grid& grid) {
  if (!TooSmall(grid)) return;
  while (TooSmall(grid)) {
    screen_->ShowNotice(SizeNotice(screen_->Columns(), screen_->Rows(), RowsNeeded(grid), size_notice_words_, utf8_));
    WaitAtTheNotice();
  }
  screen_->ClearBeforeNextFrame();
}

// Other keys typed while the screen cannot be seen are dropped: a "y" at an unseen
// quit question must not end the shell. Esc, the key that backs out, is kept for
// the screen beneath, as typed. A resize or a continue after a stop shows the
// notice again.
void TerminalSession::WaitAtTheNotice() {
  screen_->Flush();
  std::optional<Key> key;
  switch (keys_->Read(key)) {
    case TtyRead::kKey:
      ReadSucceeded();
      if (*key == keys::Char(keys::kEsc)) deferred_.push_back(*key);
      if (*key == keys::Extended(keys::kPaste)) keys_->TakePaste();
      break;
    case TtyRead::kNoKey:
      ReadSucceeded();
      break;
    case TtyRead::kInterrupted:
      if (terminal_restore::TakeContinued()) screen_->Retake();
      break;
    case TtyRead::kFailed:
      CountReadFailure();
      break;
  }
  if (TakeResize()) screen_->FollowResize();
}

// The stop gave the terminal back as it was found; take it again as at the start.
void TerminalSession::TakeBackAfterStop() {
  if (!terminal_restore::TakeContinued()) return;
  screen_->Retake();
  screen_->RedrawAll();
}

Key TerminalSession::ReadKey() {
  if (stopped_) return keys::Char(keys::kEsc);
  // The user takes far longer than this; what the last screens freed goes back.
  ReturnFreeMemory();
  if (handed_over_) return ReadKeyWhileHandedOver();
  return ReadKeyAtTheScreens();
}

Key TerminalSession::ReadKeyAtTheScreens() {
  for (;;) {
    // A resize handled below may have shown the notice, and an Esc typed there.
    if (!deferred_.empty()) {
      Key key = deferred_.front();
      deferred_.pop_front();
      return key;
    }
    if (TakeResize()) {
      screen_->FollowResize();
      screen_->RedrawAll();
      continue;
    }
    screen_->Flush();
    std::optional<Key> key;
    switch (keys_->Read(key)) {
      case TtyRead::kKey:
        ReadSucceeded();
        return *key;
      case TtyRead::kNoKey:
        ReadSucceeded();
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

void TerminalSession::WaitUntil(std::int64_t deadline_ns) {
  if (stopped_ || handed_over_ || keys_->WaitUntil(deadline_ns) == TtyRead::kFailed) {
    SleepUntilMonotonicNs(deadline_ns);  // the terminal is gone; the pause still lasts its time
  }
  if (keys_->TakeOverflow()) screen_->Ring();
}

void TerminalSession::GiveBack(const std::vector<Text>& console_lines, bool lines_shown) {
  if (handed_over_) {
    terminal_restore::RestoreKeyboardSignals();
    // The program's screen and modes are left as a signal would leave them.
    WriteToTerminal(give_back_);
    if (!at_line_start_) WriteToTerminal("\r\n");
  } else {
    WriteToTerminal(program_modes_off_);
  }
  UseFoundModes();
  terminal_restore::RestoreFileFlags();
  terminal_restore::Disarm();
  if (lines_shown) return;
  std::string text;
  for (const Text& line : console_lines) text += ConsoleTextForTerminal(line, utf8_) + "\n";
  WriteToTerminal(text);
}

}  // namespace vek
