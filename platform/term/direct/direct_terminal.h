#pragma once
// The back end without curses, for terminals that speak the common ANSI sequences
// in UTF-8: the screen writer draws, the tty key reader reads, and curses is never
// started (its windows, three copies of the screen, and its set-up are the larger
// part of the shell's memory and start-up time otherwise).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/term/real_terminal.h"
#include "platform/term/direct/screen_writer.h"
#include "platform/term/terminal_session.h"
#include "platform/term/keys/tty_input.h"

namespace vek {

class DirectTerminal : public RealTerminal {
 public:
  // Takes over the terminal the session opened; caps as the description gives them.
  static std::unique_ptr<DirectTerminal> Start(TerminalSession session, const WriterCaps& caps);
  ~DirectTerminal() override;
  DirectTerminal(const DirectTerminal&) = delete;
  DirectTerminal& operator=(const DirectTerminal&) = delete;

  void Present(const Grid& grid, const CursorState& cursor) override;
  Key ReadKey() override;
  Text TakePaste() override;
  bool HasColours() const override { return colours_.colours; }
  void Suspend(const std::vector<Text>& console_lines) override;
  void ConsoleWrite(const Text& text) override;
  void Resume() override;
  void SetSizeNoticeWords(const Text& words) override;
  TimeSource& PauseTime() override { return pause_time_; }
  void Stop(const std::vector<Text>& console_lines) override;

 private:
  class PauseReadingKeys : public TimeSource {
   public:
    explicit PauseReadingKeys(DirectTerminal& terminal) : terminal_(terminal) {}
    std::int64_t NowNs() override { return MonotonicNowNs(); }
    void SleepUntilNs(std::int64_t deadline_ns) override;

   private:
    DirectTerminal& terminal_;
  };

  DirectTerminal(TerminalSession session, const WriterCaps& caps);
  int RowsShown() const;
  bool TooSmall(const Grid& grid) const;
  void Enter();
  void Leave(bool end);
  void ReadSizeNow();
  void WaitUntilLargeEnough(const Grid& grid);
  void ShowNotice(const std::string& notice);
  void WaitAtTheNotice();
  void SetCursorVisibility(int visibility);
  void RedrawAll();
  void TakeBackAfterStop();
  void CountReadFailure();
  void Emit(const std::string& bytes) { queued_ += bytes; }
  void Flush();

  TerminalSession session_;
  ColourCaps colours_;
  ScreenWriter writer_;
  TtyKeyReader reader_;
  PauseReadingKeys pause_time_{*this};
  int rows_;  // the terminal's size
  int columns_;
  int size_read_at_ = -1;  // the resize count when the size was last read
  // Bytes for the terminal, sent together: one write wakes whoever reads the
  // terminal once, not once for each part of a frame.
  std::string queued_;
  Grid shown_;
  CursorState cursor_shown_;
  int cursor_visibility_ = -1;  // as last sent; -1 unknown
  bool clear_pending_ = true;   // the next frame starts from a cleared screen
  bool stopped_ = false;
  std::deque<Key> deferred_;  // Esc typed at the size notice, for the screen beneath
  Text size_notice_words_;    // the chosen set's, CP437; empty: English
};

}  // namespace vek
