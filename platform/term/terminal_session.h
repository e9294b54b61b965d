#pragma once
// The shell's hold on the user's terminal, whichever back end draws on it: the tty
// modes as found and as the shell wants them, blocking mode, the size and the
// resize wake, stops and continues at the shell's own screens, the hand-over to a
// program and the take-back, and the restore on every kind of end; and what both
// back ends do alike between frames: reading keys, pausing while keys come, the wait
// for a large enough window, taking the terminal back after a stop. The signal
// handlers live in terminal_restore; this class only arms and uses them.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/base/types.h"
#include "platform/host/steady_clock.h"
#include "platform/kit/grid.h"
#include "platform/kit/keys.h"
#include "platform/term/colour_map.h"
#include "platform/term/keys/tty_input.h"

namespace vek {

// What the session asks of the back end that draws.
class SessionScreen {
 public:
  virtual ~SessionScreen() = default;
  // The terminal taken as at the start: after a stop gave it back as it was found.
  virtual void Retake() = 0;
  // The last frame drawn whole again.
  virtual void RedrawAll() = 0;
  // The terminal's size read again, after a resize was signalled.
  virtual void FollowResize() = 0;
  // The terminal's size as last read.
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  // The size notice alone on the screen, the cursor hidden.
  virtual void ShowNotice(const std::string& notice) = 0;
  // The next frame starts from a cleared screen.
  virtual void ClearBeforeNextFrame() = 0;
  // What waits to be written goes out, before the session waits for keys.
  virtual void Flush() {}
  // Keys came faster than they were read and some were dropped.
  virtual void Ring() = 0;
  // The terminal given back for good, as Stop({}) does.
  virtual void GiveUp() = 0;
};

class TerminalSession {
 public:
  // Checks the terminal (standard input and output ttys, TERM known and able to
  // place the cursor), reads its modes and sets up its description. On failure
  // returns false with the reason in error and leaves the terminal untouched.
  bool Open(std::string& error);
  // The back end that draws, once the session stands where it stays; from then on
  // the session reads the keys.
  void Attach(SessionScreen& screen);
  TtyKeyReader& Keys() { return *keys_; }
  const std::string& Term() const { return term_; }
  bool Utf8() const { return utf8_; }
  // The Esc delay ESCDELAY gives, in milliseconds.
  static int EscapeDelayFromEnvironment();

  // Records the signal dispositions as found, before a back end installs its own.
  void PrepareSignals();
  // From now on every kind of end gives the terminal back as it was found.
  void Arm(const ColourCaps& colours);
  bool AlternateScreen() const { return alternate_screen_; }
  // The mouse reports and bracketed paste switched on or off, each where the shell
  // uses it: the mouse where it asks for reports, the paste where the description
  // names its switches (BE and BD; else a paste comes as typed keys). Empty where
  // neither is used.
  std::string InputModes(bool on) const;

  // The tty modes the shell reads keys in (cbreak, no echo, CR for Enter) and the
  // modes as found.
  void UseShellModes() const;
  void UseFoundModes() const;

  // The terminal's size, asked of the terminal itself; false when it cannot tell.
  static bool AskSize(int& height, int& width);

  // The terminal for a program: the run screen cleared in its colours and the
  // console lines on it; the keyboard's signals are the program's.
  void HandOver(const std::vector<Text>& console_lines);
  bool HandedOver() const { return handed_over_; }
  void ConsoleWrite(const Text& text);
  // Back from the program: blocking mode, a fresh line, the keyboard's signals
  // (the back end resets the modes it may have left: description::ModeReset).
  void TakeBack();

  // True once: the caller ends the terminal. From then on keys are Esc and
  // nothing is drawn.
  bool BeginStop();
  bool Stopped() const { return stopped_; }

  // The next key at the shell's screens (or, handed over, straight from the tty);
  // a resize on the way redraws the whole frame, a continue after a stop takes the
  // terminal back, a terminal gone for good ends the shell as a hang-up would.
  Key ReadKey();
  Text TakePaste() { return keys_->TakePaste(); }
  // The time for the shell's pauses: they read the terminal while they sleep.
  TimeSource& PauseTime() { return pause_time_; }
  void SetSizeNoticeWords(const Text& words) { size_notice_words_ = words; }
  // Before a frame: the terminal taken back if a stop gave it away meanwhile.
  void TakeBackAfterStop();
  // Before a frame: the size notice until the window holds the grid.
  void WaitUntilLargeEnough(const Grid& grid);

  // The modes a program may have left off (and, when the terminal is still handed
  // over, its screen left, cursor shown), the tty as found, the restore disarmed, and
  // the console lines printed where they are not shown already (lines_shown: the
  // last frame stays and shows them).
  void GiveBack(const std::vector<Text>& console_lines, bool lines_shown);

 private:
  // A pause that reads what is typed meanwhile, with the time it came.
  class PauseReadingKeys : public TimeSource {
   public:
    explicit PauseReadingKeys(TerminalSession* session) : session_(session) {}
    std::int64_t NowNs() override { return MonotonicNowNs(); }
    void SleepUntilNs(std::int64_t deadline_ns) override { session_->WaitUntil(deadline_ns); }

   private:
    TerminalSession* session_;
  };

  // One key read straight from the tty while it is handed over.
  Key ReadKeyWhileHandedOver() const;
  bool TooSmall(const Grid& grid) const;
  void WaitAtTheNotice();
  void ReadSucceeded() { read_failures_ = 0; }
  // A failed read of the tty; the shell ends once the terminal is gone for good.
  void CountReadFailure();
  Key ReadKeyAtTheScreens();
  void WaitUntil(std::int64_t deadline_ns);

  std::string term_;
  bool utf8_ = false;
  int escape_delay_ms_ = 25;
  termios found_modes_{};
  termios shell_modes_{};
  bool alternate_screen_ = false;
  bool mouse_ = false;  // the shell asks for mouse reports while it has the screen
  std::string paste_on_;  // empty: no bracketed paste
  std::string paste_off_;
  std::string run_screen_clear_;
  std::string program_modes_off_;  // description::ProgramModesOff, read while the description is there
  std::string give_back_;          // the whole terminal back to the user, whoever holds it
  bool handed_over_ = false;
  bool at_line_start_ = true;  // on the normal screen, as far as the shell knows
  int read_failures_ = 0;
  SessionScreen* screen_ = nullptr;
  std::optional<TtyKeyReader> keys_;
  PauseReadingKeys pause_time_{nullptr};
  bool stopped_ = false;
  std::deque<Key> deferred_;  // Esc typed at the size notice, for the screen beneath
  Text size_notice_words_;    // the chosen set's, CP437; empty: English
};

// Writes all of text to the terminal.
void WriteToTerminal(const std::string& text);

}  // namespace vek
