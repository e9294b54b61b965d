#pragma once
// End-to-end tests: a program run inside tmux at exactly 80 x 25 on a private
// server, driven by key names and read back as characters and colours.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/types.h"

namespace vek::testing {

using namespace std::chrono_literals;

// How long "nothing happens" is watched when no later sign can prove it: long enough
// for a reaction to have shown on a loaded two-core machine.
constexpr auto kQuietTime = 2s;

// One cell of the pane as tmux shows it.
struct PaneCell {
  std::string text = " ";  // the character, UTF-8
  int foreground = -1;     // terminal colour number (0-255); -1 the terminal's default
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;

  // The PC attribute the cell shows (1Fh: bright white on blue), read back from the
  // terminal colours: bold or colours 8-15 are the bright foregrounds. Empty when a
  // colour is the terminal's default or beyond the 16 basic ones.
  std::optional<Byte> PcAttribute() const;
};

// The text as one word of a /bin/sh command line.
std::string ShellQuote(const std::string& text);

struct SessionOptions {
  std::string program = VEKSHELL_BINARY;
  std::vector<std::string> arguments;
  // Current directory of the program; empty: a fresh empty folder of the session.
  std::filesystem::path folder;
  // Added to the environment (LC_ALL=C.UTF-8 comes first, so it can be overridden).
  std::vector<std::pair<std::string, std::string>> environment;
  int columns = 80;
  int rows = 25;
  // Where the tmux server's socket is made: this build tree's folder, which the
  // next test run empties, ending the servers a killed run left there.
  std::filesystem::path servers = VEKSHELL_TMUX_SERVERS;
};

// The options' environment, program and arguments as words of a /bin/sh command
// line for env: NAME=VALUE ... PROGRAM ARGUMENT ...
std::string EnvironmentAndCommand(const SessionOptions& options);

struct PaneSize {
  int columns = 0;
  int rows = 0;
  bool operator==(const PaneSize&) const = default;
};

inline void PrintTo(const PaneSize& size, std::ostream* out) { *out << size.columns << " x " << size.rows; }

struct PaneCursor {
  int row = 0;  // 1-based
  int column = 0;
  bool visible = false;
};

class TmuxSession {
 public:
  explicit TmuxSession(SessionOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux's names: Enter, Escape, Up, Down, Left, Right, Home, End, PageUp,
  // PageDown, IC, DC, BSpace, Tab, F1 .. F12, C-c.
  void SendKeys(std::initializer_list<std::string> names);
  void SendKey(const std::string& name) { SendKeys({name}); }
  // Literal text, UTF-8 (ä is sent as the character ä).
  void Type(const std::string& text);

  // Polls the pane until it shows text (UTF-8) anywhere and has stopped changing;
  // false after the timeout.
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = 15s);
  bool WaitForTextGone(const std::string& text, std::chrono::milliseconds timeout = 15s);
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 15s);

  // The size the pane has now (a resize may not have been granted).
  PaneSize Size();
  // The pane as lines of UTF-8, one per row, each exactly as many cells as the pane
  // is wide (blanks kept); as many rows as the pane has.
  std::vector<std::string> Lines();
  std::string Line(int row);                              // 1-based
  std::string TextAt(int row, int column, int length);    // cells as UTF-8
  std::string CharAt(int row, int column) { return TextAt(row, column, 1); }
  // The pane with colours, rows then columns (both vectors 0-based).
  std::vector<std::vector<PaneCell>> Cells();
  PaneCell CellAt(int row, int column);                   // 1-based
  // The whole pane with row numbers, for failure messages.
  std::string Screen();

  PaneCursor Cursor();
  bool AlternateScreen();
  void Resize(int columns, int rows);

  // The program's end: its exit status once it has ended.
  bool WaitForExit(std::chrono::milliseconds timeout = 5s);
  std::optional<int> ExitStatus();
  // Process id of the program (0 until it has started).
  int ProgramPid(std::chrono::milliseconds timeout = 5s);
  // Bytes the program has read so far, from its terminal or any file. A key that
  // changes nothing on the screen has been seen once this has grown past it.
  std::uint64_t ProgramBytesRead();
  // Bytes the program has written so far, to its terminal or any file.
  std::uint64_t ProgramBytesWritten();
  bool WaitForBytesRead(std::uint64_t since, std::uint64_t count, std::chrono::milliseconds timeout = 15s);
  // `stty -g` of the pane's tty before the program started and after it ended.
  std::string SttyBefore();
  std::string SttyAfter();
  bool TerminalRestored() { return !SttyBefore().empty() && SttyBefore() == SttyAfter(); }

  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& WorkDirectory() const { return work_; }
  const std::string& Socket() const { return socket_; }
  // Runs a tmux command on this session's server; its standard output.
  std::string Tmux(const std::vector<std::string>& arguments);

 private:
  std::string ReadFile(const std::string& name) const;
  // A count of the program's /proc io file ("rchar:", "wchar:").
  std::uint64_t ProgramIoCount(const std::string& field);
  std::string Capture(bool with_colours);

  std::string socket_;
  std::filesystem::path work_;
  std::filesystem::path folder_;
};

// Output and exit status of a command run without a shell.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunProgram(const std::vector<std::string>& argv);

// Splits capture-pane -e output into cells; exposed for the helper's own tests.
std::vector<std::vector<PaneCell>> ParseStyledCapture(const std::string& capture, int columns, int rows);

}  // namespace vek::testing
