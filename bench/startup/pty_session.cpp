/*
 * Runs a child on a pseudo-terminal and holds the master side, from which output is collected with
 * its arrival times. The timed reads poll against a deadline and share closed_, which a failed
 * read sets and which ends them all. The child's end is collected once, in Reap, with its status
 * and resource use; the destructor stops a child that is still running before it closes the
 * master.
 */
#include "bench/startup/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace vek::bench {

namespace {

// Never negative, since poll takes a negative timeout as no limit; a rest of 0.9 ms is cut to 0.
int MillisecondsLeft(BenchClock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - BenchClock::now()).count();
  return static_cast<int>(std::max<long long>(left, 0));
}

}  // namespace

void SetTerminalEnvironment() {
  setenv("TERM", "xterm", 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  // Sizes and key timing come from the terminal itself, the same for every run.
  unsetenv("COLUMNS");
  unsetenv("LINES");
  unsetenv("ESCDELAY");
  unsetenv("DIALOGRC");
  // The shell's own default tables: drive C: is the folder it starts in.
  unsetenv("VEKSHELL_DRIVES");
  unsetenv("VEKSHELL_PORTS");
}

std::function<void()> ExecProgram(std::vector<std::string> argv) {
  // The lambda holds its own copy of argv, so it can run long after the caller's vector is gone.
  return [argv]() {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    execvp(pointers[0], pointers.data());
    // Reached only when execvp failed; the message goes to the child's terminal and so turns up in
    // the session's output.
    std::fprintf(stderr, "cannot run %s: %s\n", pointers[0], std::strerror(errno));
    _exit(127);
  };
}

std::unique_ptr<PtySession> PtySession::Start(const std::string& folder, const std::function<void()>& in_child,
                                              std::string& error) {
  std::unique_ptr<PtySession> session(new PtySession());
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Buffered output must not be written twice, once by each process.
  std::fflush(nullptr);
  // Taken before the fork, so times measured from it include creating the process.
  session->started_ = BenchClock::now();
  pid_t pid = forkpty(&session->master_, nullptr, nullptr, &size);
  if (pid < 0) {
    error = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) {
      std::fprintf(stderr, "cannot enter %s: %s\n", folder.c_str(), std::strerror(errno));
      _exit(126);
    }
    in_child();
    // _exit rather than exit, so the child doesn't run the exit handlers it inherited from the
    // parent.
    _exit(127);
  }
  session->pid_ = pid;
  return session;
}

PtySession::~PtySession() {
  Stop();
  if (master_ >= 0) close(master_);
}

bool PtySession::ReadAvailable() {
  char buffer[8192];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      auto now = BenchClock::now();
      // The clock's zero point stands for "no byte yet", so only the first read sets this.
      if (first_byte_ == BenchClock::time_point{}) first_byte_ = now;
      last_byte_ = now;
      output_.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // EIO: every process holding the other side has closed it.
    closed_ = true;
    return false;
  }
}

bool PtySession::ReadFor(int timeout_ms) {
  auto end = BenchClock::now() + std::chrono::milliseconds(timeout_ms);
  while (!closed_) {
    pollfd fd{master_, POLLIN, 0};
    int ready = poll(&fd, 1, MillisecondsLeft(end));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    ReadAvailable();
  }
  return !closed_;
}

bool PtySession::ReadUntilQuiet(int quiet_ms, int limit_ms) {
  auto limit = BenchClock::now() + std::chrono::milliseconds(limit_ms);
  while (!closed_) {
    int wait = std::min(quiet_ms, MillisecondsLeft(limit));
    if (wait <= 0) return false;
    pollfd fd{master_, POLLIN, 0};
    int ready = poll(&fd, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    // Near the limit the wait is shorter than quiet_ms and its end proves no full quiet: with 200
    // and 10000, output at 9900 ms leaves a wait of 100, and the result is false.
    if (ready == 0) return wait == quiet_ms;
    if (ready < 0) return false;
    ReadAvailable();
  }
  return false;
}

bool PtySession::ReadUntilClosed(int limit_ms) {
  auto limit = BenchClock::now() + std::chrono::milliseconds(limit_ms);
  while (!closed_) {
    if (MillisecondsLeft(limit) == 0) return false;
    ReadFor(std::min(50, MillisecondsLeft(limit)));
  }
  return true;
}

void PtySession::Type(const std::string& keys) {
  const char* data = keys.data();
  std::size_t left = keys.size();
  while (left > 0) {
    // A terminal may take only part of the keys, so the rest is offered again; on an error the
    // remaining keys are dropped without notice.
    ssize_t n = write(master_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

std::string PtySession::PlainText() const {
  std::string text;
  for (std::size_t i = 0; i < output_.size(); ++i) {
    auto byte = static_cast<unsigned char>(output_[i]);
    if (byte == 0x1B && i + 1 < output_.size()) {
      // An escape sequence becomes one space: "ESC[12;5H" is skipped through its final byte H, the
      // first one from 0x40 to 0x7E.
      char kind = output_[++i];
      if (kind == '[') {
        while (i + 1 < output_.size() && !(output_[i + 1] >= 0x40 && output_[i + 1] <= 0x7E)) ++i;
        ++i;
      } else if (kind == ']') {
        while (i + 1 < output_.size() && output_[i + 1] != '\a' && output_[i + 1] != 0x1B) ++i;
        ++i;
      } else if (kind == '(' || kind == ')') {
        // A character set choice such as "ESC(B" has one more byte to skip.
        ++i;
      }
      // A cursor move stands between two texts.
      text += ' ';
      continue;
    }
    // Bytes from 0x80 up are kept, so UTF-8 text survives; line ends vanish without a space, so
    // "a\r\nb" gives "ab".
    if (byte >= 0x20 && byte != 0x7F) text += static_cast<char>(byte);
  }
  return text;
}

bool PtySession::Reap(bool block) {
  if (reaped_ || pid_ < 0) return true;
  for (;;) {
    pid_t done = wait4(pid_, &wait_status_, block ? 0 : WNOHANG, &usage_);
    if (done < 0 && errno == EINTR) continue;
    // An error counts as reaped too, or callers would wait forever for a child that can't be
    // collected. With WNOHANG, 0 means it is still running.
    if (done == pid_ || done < 0) reaped_ = true;
    return reaped_;
  }
}

bool PtySession::WaitForExit(int limit_ms) {
  auto limit = BenchClock::now() + std::chrono::milliseconds(limit_ms);
  while (!Reap(false)) {
    if (MillisecondsLeft(limit) == 0) return false;
    // Drained, so the child never blocks writing its last output.
    if (closed_) {
      // ReadFor returns at once on a closed terminal, so without this sleep the loop would spin.
      usleep(5000);
    } else {
      ReadFor(10);
    }
  }
  return true;
}

void PtySession::Stop() {
  // Once reaped, the pid may belong to another process and must not be signalled.
  if (reaped_ || pid_ < 0) return;
  kill(pid_, SIGTERM);
  if (WaitForExit(1000)) return;
  kill(pid_, SIGKILL);
  // SIGKILL can't be caught, so a blocking wait is in order here.
  Reap(true);
}

long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

double Milliseconds(BenchClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // An even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
  return values[values.size() / 2];
}

}  // namespace vek::bench
