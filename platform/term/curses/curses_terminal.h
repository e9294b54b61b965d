#pragma once
// The back end through ncursesw, for terminals whose description gives other forms
// than the common ANSI sequences, or without a UTF-8 locale: curses draws every
// cell; the keys are read by the tty key reader, as on the direct back end, with the
// key strings the description names.

#include <memory>
#include <string>
#include <vector>

#include "platform/term/real_terminal.h"
#include "platform/term/terminal_session.h"

namespace vek {

class CursesTerminal : public RealTerminal {
 public:
  // Starts curses on the terminal the session opened; nullptr with the reason in
  // error when curses cannot start it.
  static std::unique_ptr<CursesTerminal> Start(TerminalSession session, std::string& error);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Present(const Grid& grid, const CursorState& cursor) override;
  Key ReadKey() override;
  Text TakePaste() override;
  bool HasColours() const override;
  void Suspend(const std::vector<Text>& console_lines) override;
  void ConsoleWrite(const Text& text) override;
  void Resume() override;
  void SetSizeNoticeWords(const Text& words) override;
  TimeSource& PauseTime() override;
  void Stop(const std::vector<Text>& console_lines) override;

 private:
  struct Impl;
  explicit CursesTerminal(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vek
