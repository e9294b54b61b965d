/*
 * Runs a program inside a private tmux server so that a test can type at it, read its screen and
 * learn how it ended. The constructor writes a wrapper script and a tmux configuration into a
 * temporary folder and starts a detached session; later requests to tmux go through RunProgram,
 * which starts a client process and collects its output. Styled captures become a grid of cells in
 * ParseStyledCapture, and the row, column and text queries read that grid. Facts about the process
 * itself come from files the wrapper script leaves in the work folder. The program runs alongside
 * the test, so input should be followed by one of the waiting methods, which poll up to a
 * deadline.
 */
#include "tests/terminal/tmux_session.h"

#include <spawn.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vek::testing {

namespace {

constexpr auto kPollInterval = 20ms;
// Two styled captures taken this far apart must be equal before WaitForText takes the pane as
// settled.
constexpr auto kSettleInterval = 40ms;
constexpr const char* kSessionName = "vek";

std::filesystem::path MakeWorkDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vek-tmux-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

// Each server's socket lies in this build tree's own folder, never in the system's
// tmux folder: a run killed by its time-out leaves its servers there, and the next
// run ends them before it starts (other checkouts testing at the same time keep theirs).
std::string UniqueSocketPath(const std::filesystem::path& folder) {
  // The process id keeps test programs running side by side apart, the counter the sessions within
  // one: process 4711 gets "4711-0", then "4711-1". It is atomic so that threads can make sessions
  // at once.
  static std::atomic<int> counter{0};
  std::filesystem::create_directories(folder);
  std::string path = (folder / (std::to_string(getpid()) + "-" + std::to_string(counter++))).string();
  // The array must also hold the terminating null, so a path exactly as long as the array is
  // already too long. On Linux that is 108 bytes, which leaves 107 characters.
  if (path.size() >= sizeof(sockaddr_un::sun_path)) throw std::runtime_error("socket path too long: " + path);
  return path;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The program runs under this script, which records the tty modes around it, its
// exit status and its pid, and then keeps the pane open showing what it left.
std::string WrapperScript(const std::filesystem::path& work, const std::filesystem::path& folder,
                          const SessionOptions& options) {
  // Quoted once here; the shell joins it with the unquoted "/status" and the like that follow into
  // a single word.
  std::string w = ShellQuote(work.string());
  // STY of a GNU screen the tests run in would take the shell's mouse away.
  const std::string command = "env -u STY LC_ALL=C.UTF-8 " + EnvironmentAndCommand(options);
  // The order of these commands matters. The inner sh writes its own pid and then execs the
  // command, so the pid stays the same for the program. The pid and the program's exit status are
  // written under a temporary name and renamed, so a poller that sees the file finds it complete.
  // The rename of status comes after stty-after is written, so once WaitForExit succeeds the
  // closing tty modes can be read too.
  std::ostringstream script;
  script << "# Keyboard signals are the program's; a caught signal is default again after exec.\n"
         << "trap 'true' INT QUIT\n"
         << "stty -g > " << w << "/stty-before 2>/dev/null\n"
         << "cd " << ShellQuote(folder.string()) << " || { echo 126 > " << w << "/status; exec sleep 100000; }\n"
         << "sh -c 'echo $$ > \"$0/pid.tmp\" && mv \"$0/pid.tmp\" \"$0/pid\" && exec \"$@\"' " << w << " " << command
         << "\n"
         << "echo $? > " << w << "/status.tmp\n"
         << "stty -g > " << w << "/stty-after 2>/dev/null\n"
         << "mv " << w << "/status.tmp " << w << "/status\n"
         << "exec sleep 100000\n";
  return script.str();
}

constexpr const char* kSizeFormat = "#{pane_width} #{pane_height}";

PaneSize ParseSize(const std::string& line) {
  std::istringstream in(line);
  PaneSize size;
  in >> size.columns >> size.rows;
  return size;
}

// ANSI numbers red 1 and blue 4, the PC attribute the other way round, so bits 0 and 2 change
// places and green stays. ANSI yellow, 3 (011), becomes 6 (110).
int SwapRedBlue(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

// Applies one SGR sequence's parameters to the running style.
void ApplySgr(const std::vector<int>& params, PaneCell& style) {
  if (params.empty()) {
    style = PaneCell{};
    return;
  }
  // Codes build on the style already there: 1;33;44 gives bold, foreground 3 and background 4.
  // Codes without a branch are passed over.
  for (std::size_t i = 0; i < params.size(); ++i) {
    int p = params[i];
    if (p == 0) {
      style = PaneCell{};
    } else if (p == 1) {
      style.bold = true;
    } else if (p == 22) {
      style.bold = false;
    } else if (p == 4) {
      style.underline = true;
    } else if (p == 24) {
      style.underline = false;
    } else if (p == 5) {
      style.blink = true;
    } else if (p == 25) {
      style.blink = false;
    } else if (p == 7) {
      style.reverse = true;
    } else if (p == 27) {
      style.reverse = false;
    } else if (p >= 30 && p <= 37) {
      style.foreground = p - 30;
    } else if (p == 39) {
      // -1 is the terminal's default colour, which has no PC number, so PcAttribute gives nothing
      // for it.
      style.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      style.background = p - 40;
    } else if (p == 49) {
      style.background = -1;
    } else if (p >= 90 && p <= 97) {
      // Bright colours follow the eight plain ones: 93 becomes 11.
      style.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      style.background = p - 100 + 8;
    } else if (p == 38 || p == 48) {
      // An extended colour takes the parameters after it: 5 and a palette index, or 2 and three
      // colour parts. The index i must skip them, or the 1 in 38;5;1 would be read again as bold.
      // When too few parameters follow, the colour stays as it was.
      int* target = p == 38 ? &style.foreground : &style.background;
      if (i + 2 < params.size() && params[i + 1] == 5) {
        *target = params[i + 2];
        i += 2;
      } else if (i + 4 < params.size() && params[i + 1] == 2) {
        *target = 1000;  // direct colour: not one of the PC's
        i += 4;
      }
    }
  }
}

// The VT100 line-drawing set as tmux shows it, for cells between SO and SI.
std::string LineDrawingGlyph(char c) {
  switch (c) {
    case 'j': return "┘";
    case 'k': return "┐";
    case 'l': return "┌";
    case 'm': return "└";
    case 'n': return "┼";
    case 'q': return "─";
    case 't': return "├";
    case 'u': return "┤";
    case 'v': return "┴";
    case 'w': return "┬";
    case 'x': return "│";
    case 'a': return "▒";
    case '0': return "█";
    case '`': return "◆";
    case 'f': return "°";
    case 'g': return "±";
    case '~': return "·";
    case 'y': return "≤";
    case 'z': return "≥";
    case '{': return "π";
    case '}': return "£";
    case ',': return "←";
    case '+': return "→";
    case '-': return "↑";
    case '.': return "↓";
    default: return std::string(1, c);
  }
}

// A stray continuation byte or an invalid lead counts as one byte, so the parser always moves on.
// 0xE2, which begins "─", gives 3.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

// The NAME=value words must come before the program, since env takes the first word without an
// equals sign as the command.
std::string EnvironmentAndCommand(const SessionOptions& options) {
  std::string words;
  for (const auto& [name, value] : options.environment) words += ShellQuote(name + "=" + value) + " ";
  words += ShellQuote(options.program);
  for (const std::string& argument : options.arguments) words += " " + ShellQuote(argument);
  return words;
}

// Within single quotes only the quote itself is special, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. An empty text gives '', which still
// counts as an argument.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Empty when the foreground is outside 0 to 15 or the background outside 0 to 7, the default
// colours included. Bold and a bright foreground both set the intensity bit: bold 3 on 4 becomes
// foreground 6 | 8 = 14 on background 1. Reverse, underline and blink are not looked at.
std::optional<Byte> PaneCell::PcAttribute() const {
  int fg = foreground;
  if (fg < 0 || fg > 15 || background < 0 || background > 7) return std::nullopt;
  int pc_foreground = SwapRedBlue(fg & 7) | ((fg >= 8 || bold) ? 8 : 0);
  return MakeAttribute(pc_foreground, SwapRedBlue(background));
}

// The style and the line-drawing state carry over from one row to the next, so a colour holds
// until a later sequence changes it. Each character fills one cell, whatever its width on a
// terminal.
std::vector<std::vector<PaneCell>> ParseStyledCapture(const std::string& capture, int columns, int rows) {
  std::vector<std::vector<PaneCell>> cells;
  std::vector<PaneCell> row;
  PaneCell style;
  bool line_drawing = false;
  // Short rows are padded with default cells and long ones cut, so every row has the same width.
  auto end_row = [&] {
    row.resize(static_cast<std::size_t>(columns), PaneCell{});
    cells.push_back(row);
    row.clear();
  };
  for (std::size_t i = 0; i < capture.size();) {
    auto c = static_cast<unsigned char>(capture[i]);
    if (c == 0x1B) {
      if (i + 1 < capture.size() && capture[i + 1] == '[') {
        // A byte from 0x40 to 0x7E ends the sequence. Only those ending in 'm' change the style,
        // the others are skipped; one cut off by the end of the capture ends the loop.
        std::size_t j = i + 2;
        while (j < capture.size() && !(capture[j] >= 0x40 && capture[j] <= 0x7E)) ++j;
        if (j < capture.size() && capture[j] == 'm') {
          std::vector<int> params;
          std::string number;
          // The loop includes the final 'm' so that the last number is stored as well: "1;33m"
          // gives 1 and 33, and a bare "m" gives a single 0, a reset.
          for (std::size_t k = i + 2; k <= j; ++k) {
            char d = capture[k];
            if (d >= '0' && d <= '9') {
              number += d;
            } else {
              params.push_back(number.empty() ? 0 : std::stoi(number));
              number.clear();
            }
          }
          ApplySgr(params, style);
        }
        i = j + 1;
      } else {
        i += 2;
      }
      continue;
    }
    if (c == '\n') {
      end_row();
      ++i;
      continue;
    }
    if (c == 0x0E || c == 0x0F) {  // tmux marks line-drawing cells with SO and SI
      line_drawing = c == 0x0E;
      ++i;
      continue;
    }
    // Keeps a character cut off at the end of the capture from reaching past it.
    std::size_t length = std::min(Utf8Length(c), capture.size() - i);
    PaneCell cell = style;
    cell.text = capture.substr(i, length);
    if (line_drawing && length == 1) cell.text = LineDrawingGlyph(capture[i]);
    row.push_back(cell);
    i += length;
  }
  // The last line may come without a newline.
  if (!row.empty()) end_row();
  cells.resize(static_cast<std::size_t>(rows), std::vector<PaneCell>(static_cast<std::size_t>(columns)));
  return cells;
}

// Finds the program on the PATH and collects its standard output only; standard error stays the
// test's own. When it cannot be started, the result comes back as default-constructed.
CommandResult RunProgram(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must be closed before reading, or the read would never see
  // the end of the output.
  close(pipe_fds[1]);
  CommandResult result;
  if (spawned != 0) {
    close(pipe_fds[0]);
    return result;
  }
  char buffer[4096];
  // The output is read to its end before the wait: a child that filled the pipe would otherwise
  // block while this process waited for it.
  for (;;) {
    ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // -1 stands for a child ended by a signal.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TmuxSession::TmuxSession(SessionOptions options)
    : socket_(UniqueSocketPath(options.servers)), work_(MakeWorkDirectory()) {
  // The default folder lies in the work folder and is removed with it.
  folder_ = options.folder.empty() ? work_ / "folder" : std::filesystem::absolute(options.folder);
  std::filesystem::create_directories(folder_);
  WriteFile(work_ / "run.sh", WrapperScript(work_, folder_, options));
  // Without a status line the pane has all the rows asked for with -y.
  WriteFile(work_ / "tmux.conf",
            "set -g status off\n"
            "set -sg escape-time 0\n"
            "setw -g remain-on-exit on\n");
  CommandResult started = RunProgram({"tmux", "-S", socket_, "-f", (work_ / "tmux.conf").string(), "new-session",
                                      "-d", "-s", kSessionName, "-x", std::to_string(options.columns), "-y",
                                      std::to_string(options.rows), "sh " + ShellQuote((work_ / "run.sh").string())});
  if (started.status != 0) throw std::runtime_error("tmux new-session failed");
}

// The server goes first, since its wrapper script writes into the folder removed afterwards. The
// removals report into an error code, so a file already gone throws nothing out of the destructor.
TmuxSession::~TmuxSession() {
  RunProgram({"tmux", "-S", socket_, "kill-server"});
  std::error_code ignored;
  std::filesystem::remove(socket_, ignored);  // tmux leaves the file behind
  std::filesystem::remove_all(work_, ignored);
}

// The exit status is dropped, so callers see a failed command only through its output, and must
// cope with an empty one.
std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv).output;
}

void TmuxSession::SendKeys(std::initializer_list<std::string> names) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName};
  arguments.insert(arguments.end(), names.begin(), names.end());
  Tmux(arguments);
}

// With -l the text is sent as characters, so "Enter" is typed as five letters rather than pressed
// as a key; the -- allows a text that begins with a dash.
void TmuxSession::Type(const std::string& text) { Tmux({"send-keys", "-t", kSessionName, "-l", "--", text}); }

// The condition is tried before the clock is looked at, so even a zero or negative timeout gives
// it one try.
bool TmuxSession::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // All phases below share the one deadline. What is left may be negative, and WaitFor then still
  // tries once.
  auto left = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  };
  for (;;) {
    if (!WaitFor([&] { return Screen().find(text) != std::string::npos; }, left())) return false;
    // A text can show while the rest of its screen is still being drawn (a window
    // growing, the next window opening); wait until the pane stops changing.
    std::string before = Capture(true);
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kSettleInterval);
      std::string now = Capture(true);
      if (now == before) break;
      before = now;
    }
    if (Screen().find(text) != std::string::npos) return true;
    // It showed only in passing (a menu between two windows), or the pane stood
    // still inside an animation on a loaded machine: wait for it again.
    if (left().count() <= 0) return false;
  }
}

bool TmuxSession::WaitForTextGone(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return Screen().find(text) == std::string::npos; }, timeout);
}

std::string TmuxSession::Capture(bool with_colours) {
  // -N keeps trailing spaces, so blanks at the end of a row remain part of the capture.
  std::vector<std::string> arguments = {"capture-pane", "-p", "-N", "-t", kSessionName};
  if (with_colours) arguments.insert(arguments.begin() + 2, "-e");
  return Tmux(arguments);
}

PaneSize TmuxSession::Size() { return ParseSize(Tmux({"display-message", "-p", "-t", kSessionName, kSizeFormat})); }

// The size and the capture come from one tmux command, so the cells are exactly the
// pane the terminal has, whatever size a test asked for.
std::vector<std::vector<PaneCell>> TmuxSession::Cells() {
  // The ";" argument separates two tmux commands. The first line of the answer is the size, such
  // as "80 25", and the capture follows it.
  const std::string both = Tmux({"display-message", "-p", "-t", kSessionName, kSizeFormat, ";", "capture-pane", "-p",
                                 "-e", "-N", "-t", kSessionName});
  const std::size_t end_of_size = both.find('\n');
  const PaneSize size = ParseSize(both.substr(0, end_of_size));
  if (end_of_size == std::string::npos || size.columns <= 0 || size.rows <= 0) return {};
  return ParseStyledCapture(both.substr(end_of_size + 1), size.columns, size.rows);
}

// Rows and columns count from 1; outside the pane a default cell comes back. Each call captures
// afresh, so cells to be compared with one another should come from a single Cells call.
PaneCell TmuxSession::CellAt(int row, int column) {
  const auto cells = Cells();
  if (row < 1 || static_cast<std::size_t>(row) > cells.size()) return PaneCell{};
  const auto& line = cells[static_cast<std::size_t>(row - 1)];
  if (column < 1 || static_cast<std::size_t>(column) > line.size()) return PaneCell{};
  return line[static_cast<std::size_t>(column - 1)];
}

std::vector<std::string> TmuxSession::Lines() {
  std::vector<std::string> lines;
  for (const auto& row : Cells()) {
    std::string line;
    for (const PaneCell& cell : row) line += cell.text;
    lines.push_back(line);
  }
  return lines;
}

std::string TmuxSession::Line(int row) {
  const auto lines = Lines();
  if (row < 1 || static_cast<std::size_t>(row) > lines.size()) return {};
  return lines[static_cast<std::size_t>(row - 1)];
}

std::string TmuxSession::TextAt(int row, int column, int length) {
  const auto cells = Cells();
  if (row < 1 || static_cast<std::size_t>(row) > cells.size()) return {};
  const auto& line = cells[static_cast<std::size_t>(row - 1)];
  std::string text;
  // Clips to the row on both sides: column 0 with length 3 gives columns 1 and 2.
  for (int c = std::max(column, 1); c < column + length && static_cast<std::size_t>(c) <= line.size(); ++c) {
    text += line[static_cast<std::size_t>(c - 1)].text;
  }
  return text;
}

// Numbers and frames each row, as in " 3|text|", so a searched text must lie within one row.
std::string TmuxSession::Screen() {
  std::ostringstream out;
  int row = 1;
  for (const std::string& line : Lines()) {
    out << (row < 10 ? " " : "") << row << "|" << line << "|\n";
    ++row;
  }
  return out.str();
}

PaneCursor TmuxSession::Cursor() {
  std::istringstream in(Tmux({"display-message", "-p", "-t", kSessionName, "#{cursor_y} #{cursor_x} #{cursor_flag}"}));
  PaneCursor cursor;
  int visible = 0;
  in >> cursor.row >> cursor.column >> visible;
  // tmux counts the cursor from 0, the cells here count from 1.
  ++cursor.row;
  ++cursor.column;
  cursor.visible = visible != 0;
  return cursor;
}

bool TmuxSession::AlternateScreen() {
  return Tmux({"display-message", "-p", "-t", kSessionName, "#{alternate_on}"}).rfind("1", 0) == 0;
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// A file that does not exist reads as empty text, which ExitStatus and ProgramPid rely on.
std::string TmuxSession::ReadFile(const std::string& name) const {
  std::ifstream in(work_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
  return WaitFor([&] { return std::filesystem::exists(work_ / "status"); }, timeout);
}

// Empty while the program still runs. For one ended by a signal the number is the shell's,
// commonly 128 plus the signal: 143 for SIGTERM.
std::optional<int> TmuxSession::ExitStatus() {
  std::string status = ReadFile("status");
  if (status.empty()) return std::nullopt;
  return std::atoi(status.c_str());
}

// Gives 0 when no pid shows up in time. Callers must check for it before sending a signal, since
// kill with pid 0 reaches the caller's own process group.
int TmuxSession::ProgramPid(std::chrono::milliseconds timeout) {
  WaitFor([&] { return std::filesystem::exists(work_ / "pid"); }, timeout);
  return std::atoi(ReadFile("pid").c_str());
}

// Reads name and number pairs such as "rchar: 512"; the field must be given with its colon. A
// process that is gone counts as 0.
std::uint64_t TmuxSession::ProgramIoCount(const std::string& field) {
  std::ifstream io("/proc/" + std::to_string(ProgramPid()) + "/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == field) return value;
  }
  return 0;
}

std::uint64_t TmuxSession::ProgramBytesRead() { return ProgramIoCount("rchar:"); }

std::uint64_t TmuxSession::ProgramBytesWritten() { return ProgramIoCount("wchar:"); }

// The starting point is an earlier ProgramBytesRead: from 500 with a count of 3 it waits for 503.
// The counter covers all the program's reads, from files too, and a program that ends meanwhile
// lets the wait run out.
bool TmuxSession::WaitForBytesRead(std::uint64_t since, std::uint64_t count, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return ProgramBytesRead() >= since + count; }, timeout);
}

// The text is in the form stty -g prints, so comparing it with SttyAfter shows whether the
// terminal modes were put back.
std::string TmuxSession::SttyBefore() { return ReadFile("stty-before"); }

std::string TmuxSession::SttyAfter() { return ReadFile("stty-after"); }

}  // namespace vek::testing
