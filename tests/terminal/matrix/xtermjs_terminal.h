#pragma once
// A program on a pseudo-terminal whose terminal is xterm.js's engine, run headless
// in Node (tests/terminal/matrix/xtermjs_host.js): keys sent as that terminal's
// keyboard sends them, its screen read back cell by cell as a tmux pane's is.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace vek::testing {

struct XtermJsScreen {
  std::vector<std::vector<PaneCell>> cells;
  PaneCursor cursor;
};

class XtermJsTerminal {
 public:
  // Why the engine cannot run here (node or the npm package missing); empty when it can.
  static std::string Missing();

  // Runs the program the options name (program, arguments, folder, environment, size),
  // its status file kept in `work`.
  XtermJsTerminal(const SessionOptions& program, const std::filesystem::path& work);
  // Hangs the terminal up and waits for the engine, within a limit.
  ~XtermJsTerminal();
  XtermJsTerminal(const XtermJsTerminal&) = delete;
  XtermJsTerminal& operator=(const XtermJsTerminal&) = delete;

  bool Started() const { return pid_ > 0; }
  // Keys by the names tmux uses (those xtermjs_host.js knows); one character is typed.
  void Send(const std::vector<std::string>& keys);
  void Type(const std::string& text);

  // Nothing when the engine did not answer in time.
  std::optional<XtermJsScreen> Dump();
  // The screen's text with row numbers, for failure messages.
  std::string Screen();
  // Polls until the screen shows text and has stopped changing.
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout);
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

  // Once the program has ended: its exit status, and whether it left the
  // terminal's modes as it found them.
  std::optional<int> ExitStatus();
  bool TerminalRestored();

 private:
  void Command(const std::string& line);
  std::optional<std::string> ReadLine(std::chrono::steady_clock::time_point deadline);
  std::string Status();

  std::filesystem::path status_file_;
  pid_t pid_ = -1;
  int to_engine_ = -1;
  int from_engine_ = -1;
  std::string pending_;  // read from the engine, not yet a whole line
};

}  // namespace vek::testing
