#pragma once
// The back end without curses, for terminals that speak the common ANSI sequences
// in UTF-8: the screen writer draws, the tty key reader reads, and curses is never
// started (its windows, three copies of the screen, and its set-up are the larger
// part of the shell's memory and start-up time otherwise).

#include <memory>
#include <string>
#include <vector>

#include "platform/term/real_terminal.h"
#include "platform/term/direct/screen_writer.h"
#include "platform/term/terminal_session.h"

namespace vek {

class DirectTerminal : public RealTerminal, private SessionScreen {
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
  TimeSource& PauseTime() override { return session_.PauseTime(); }
  void Stop(const std::vector<Text>& console_lines) override;

 private:
  DirectTerminal(TerminalSession session, const WriterCaps& caps);
  int RowsShown() const;
  void Enter();
  void Leave(bool end);
  void ReadSizeNow();
  void SetCursorVisibility(int visibility);
  void Emit(const std::string& bytes) { queued_ += bytes; }

  // What the session asks of the screen.
  void Retake() override { Enter(); }
  void RedrawAll() override;
  void FollowResize() override { ReadSizeNow(); }
  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  void ShowNotice(const std::string& notice) override;
  void ClearBeforeNextFrame() override { clear_pending_ = true; }
  void Flush() override;
  void Ring() override;
  void GiveUp() override { Stop({}); }

  TerminalSession session_;
  ColourCaps colours_;
  ScreenWriter writer_;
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
};

}  // namespace vek
