#pragma once
// The terminal back end: shows the kit's grid and reads keys, by itself on
// terminals that speak the common ANSI sequences in UTF-8, through ncursesw on all
// others. Only this folder includes curses; callers see the Terminal interface.

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/devices.h"
#include "platform/term/steady_clock.h"

namespace vek {

class PauseReadingKeys;

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal. On failure (no terminal, TERM unset or unknown) returns
  // nullptr with the reason in error (a phrase for after the program's name) and
  // leaves the terminal untouched.
  static std::unique_ptr<CursesTerminal> Start(std::string& error);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Present(const Grid& grid, const CursorState& cursor) override;
  Key ReadKey() override;
  bool HasColours() const override;
  void Suspend(const std::vector<Text>& console_lines) override;
  void ConsoleWrite(const Text& text) override;
  void Resume() override;

  // The time for the shell's pauses: they read the terminal while they sleep, so
  // the Esc delay is measured between the keys' arrival.
  TimeSource& PauseTime();

  // Gives the terminal back as it was found and then prints the console lines, so
  // they stay on the terminal after the shell ends. Later calls do nothing.
  void Stop(const std::vector<Text>& console_lines);

 private:
  friend class PauseReadingKeys;
  struct Impl;
  explicit CursesTerminal(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vek
