/*
 * Drives a terminal engine in a child Node process over two pipes: one-line commands go down the
 * first, and screen dumps come back as text lines on the second. The constructor spawns the engine
 * with the program to run, Send and Type turn keys into commands, and Dump asks for the screen and
 * parses the reply that ReadLine cuts into lines. Screen renders a dump as text, which WaitForText
 * polls. The program's end is read from a status file instead of the pipes, so ExitStatus and
 * TerminalRestored need no answer from the engine.
 */
#include "tests/terminal/matrix/xtermjs_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace vek::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kAnswerWait = 10s;
constexpr auto kEndWait = 10s;
constexpr auto kPollInterval = 20ms;
constexpr auto kSettleInterval = 40ms;

const fs::path kModules = XTERMJS_MODULES;

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The unsigned loop variable matters: a byte such as 0xC3 would be negative as a signed char and
  // index outside the digits. Here it gives "c3".
  for (unsigned char c : bytes) hex += {kDigits[c >> 4], kDigits[c & 15]};
  return hex;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  // Takes two digits at a time, so "4142" becomes "AB"; an odd last digit is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

int Colour(const std::string& field) {
  // -1 stands for the default colour, and an empty field counts as default too.
  if (field.empty() || field == "d") return -1;
  if (field == "r") return 1000;  // a direct colour: not one of the PC's
  // Skips the one-letter prefix and reads the rest as decimal, so a letter followed by 12 gives
  // 12.
  return std::stoi(field.substr(1));
}

// HEXCHARS,FG,BG,FLAGS
PaneCell ParseCell(const std::string& text) {
  std::vector<std::string> fields;
  std::istringstream in(text);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  PaneCell cell;
  // Anything but four fields yields a default cell. getline reports no empty field after a final
  // comma, so "41,d,d," counts as three; the flags field needs at least one character.
  if (fields.size() != 4) return cell;
  cell.text = FromHex(fields[0]);
  cell.foreground = Colour(fields[1]);
  cell.background = Colour(fields[2]);
  cell.bold = fields[3].find('b') != std::string::npos;
  cell.reverse = fields[3].find('r') != std::string::npos;
  cell.underline = fields[3].find('u') != std::string::npos;
  cell.blink = fields[3].find('k') != std::string::npos;
  return cell;
}

}  // namespace

std::string XtermJsTerminal::Missing() {
  // "command" is built into the shell, hence sh; it looks node up on the PATH without running it.
  if (RunProgram({"sh", "-c", "command -v node"}).status != 0) {
    return "node is missing (tools/ensure-deps check installs nodejs)";
  }
  if (!fs::exists(kModules / "@xterm" / "headless" / "package.json")) {
    return "@xterm/headless is not installed in " + kModules.string() + " (the build installs it with npm)";
  }
  return {};
}

XtermJsTerminal::XtermJsTerminal(const SessionOptions& program, const fs::path& work)
    : status_file_(work / "xtermjs-status") {
  // An engine that has died must fail the test, not end the test program.
  signal(SIGPIPE, SIG_IGN);
  // The program starts in its folder with its environment, as in a tmux pane.
  const std::string command =
      "cd " + ShellQuote(program.folder.string()) + " && exec env LC_ALL=C.UTF-8 " + EnvironmentAndCommand(program);
  const std::vector<std::string> argv = {"node", XTERMJS_HOST_SCRIPT, kModules.string(), std::to_string(program.columns),
                                         std::to_string(program.rows), PTY_HOST_BINARY, status_file_.string(),
                                         "sh", "-c", command};
  int input[2];
  int output[2];
  // On a failed pipe the descriptors and the pid stay -1: Started() is false, Command does nothing
  // and ReadLine returns nothing.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies on 0 and 1 lose the close-on-exec flag, while the four pipe descriptors keep it.
  // The child therefore doesn't inherit the write end of its own input, which would keep it from
  // ever seeing end of file there.
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  std::vector<char*> args;
  // These pointers reach into argv's strings, so argv must stay alive and unchanged until the
  // spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "node", &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends. Holding output[1] open would hide the engine's death
  // from ReadLine, which relies on end of file to stop early.
  close(input[0]);
  close(output[1]);
  to_engine_ = input[1];
  from_engine_ = output[0];
}

XtermJsTerminal::~XtermJsTerminal() {
  // Closing the engine's input comes first because this end of file is what tells it to finish;
  // waiting before it would only run into the time limit.
  if (to_engine_ >= 0) close(to_engine_);
  if (pid_ > 0) {
    const auto deadline = std::chrono::steady_clock::now() + kEndWait;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        // pty_host sees its input end with the engine and hangs the program up.
        kill(pid_, SIGKILL);
        // Blocking is fine after SIGKILL, and it reaps the child so that no zombie remains.
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  // Closed last, so that output the engine still writes while ending does not hit a broken pipe.
  if (from_engine_ >= 0) close(from_engine_);
}

void XtermJsTerminal::Command(const std::string& line) {
  if (to_engine_ < 0) return;
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    // A pipe may take only part of the text, so the loop goes on from what was accepted. A write
    // error is dropped here and shows up as a Dump without an answer.
    const ssize_t n = write(to_engine_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void XtermJsTerminal::Send(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    // Length is counted in bytes: "x" is typed as text, while "Enter" becomes the command "key
    // Enter".
    if (key.size() == 1) {
      Type(key);
    } else {
      Command("key " + key);
    }
  }
}

// Hex keeps spaces and newlines in the text from splitting the command line: "a\n" is sent as
// "text 610a".
void XtermJsTerminal::Type(const std::string& text) { Command("text " + Hex(text)); }

std::optional<std::string> XtermJsTerminal::ReadLine(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // One read can bring several lines, so the buffer is searched before the deadline is looked
    // at; a line already received is returned even when time is up.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast cuts off fractions, so less than a millisecond left counts as none.
    if (left.count() <= 0 || from_engine_ < 0) return std::nullopt;
    pollfd ready{from_engine_, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return std::nullopt;
    char buffer[65536];
    const ssize_t n = read(from_engine_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file, meaning the engine closed its output; an unfinished line stays in
    // pending_.
    if (n <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<XtermJsScreen> XtermJsTerminal::Dump() {
  Command("dump");
  // One deadline covers the whole reply, not each line.
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  XtermJsScreen screen;
  std::optional<std::string> line = ReadLine(deadline);
  if (!line) return std::nullopt;
  std::istringstream cursor(*line);
  std::string word;
  int visible = 0;
  // The first line reads like "cursor 3 5 1": row, column, then nonzero for visible. The screen
  // rows follow, one line each with cells parted by spaces, up to "end".
  cursor >> word >> screen.cursor.row >> screen.cursor.column >> visible;
  if (word != "cursor") return std::nullopt;
  screen.cursor.visible = visible != 0;
  for (;;) {
    line = ReadLine(deadline);
    if (!line) return std::nullopt;
    if (*line == "end") return screen;
    std::vector<PaneCell> row;
    std::istringstream cells(*line);
    for (std::string cell; cells >> cell;) row.push_back(ParseCell(cell));
    screen.cells.push_back(row);
  }
}

std::string XtermJsTerminal::Screen() {
  const std::optional<XtermJsScreen> screen = Dump();
  // Returns text instead of failing, so polling callers simply find no match and failure messages
  // say what happened.
  if (!screen) return "(xterm.js did not answer)\n";
  std::ostringstream out;
  int number = 0;
  for (const auto& row : screen->cells) {
    ++number;
    // Pads rows 1 to 9 to the width of two-digit numbers so that the left edges line up.
    out << (number < 10 ? " " : "") << number << "|";
    for (const PaneCell& cell : row) out << cell.text;
    out << "|\n";
  }
  return out.str();
}

bool XtermJsTerminal::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so the condition runs at least once even with a zero timeout. A
    // slow condition can overrun the timeout, since it is never interrupted.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool XtermJsTerminal::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  std::string last;
  return WaitFor(
      [&] {
        const std::string now = Screen();
        // Success takes two equal screens in a row, both holding the text. The search runs over
        // Screen()'s output, so text that wraps onto a second row is not found.
        const bool still = now == last;
        last = now;
        if (now.find(text) == std::string::npos) return false;
        if (still) return true;
        // Adds to WaitFor's own pause: at least 40 + 20 = 60 ms pass before a screen with the text
        // is compared again.
        std::this_thread::sleep_for(kSettleInterval);
        return false;
      },
      timeout);
}

std::string XtermJsTerminal::Status() {
  // A file that does not exist yet reads as an empty string, which both callers take as "not
  // ended".
  std::ifstream in(status_file_);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<int> XtermJsTerminal::ExitStatus() {
  std::istringstream in(Status());
  std::string word;
  int status = 0;
  // The file must begin with "exit" and a number, as in "exit 0"; an empty or half-written one
  // gives nothing, so callers can poll.
  if (!(in >> word >> status) || word != "exit") return std::nullopt;
  return status;
}

bool XtermJsTerminal::TerminalRestored() { return Status().find("modes restored") != std::string::npos; }

}  // namespace vek::testing
