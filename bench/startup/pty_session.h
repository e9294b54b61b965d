#pragma once
// A program on a pseudo-terminal of 80 x 25, as the benchmarks run it: what it writes
// is read back and timed, keys are typed into it, and its end gives its resource use.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek::bench {

using BenchClock = std::chrono::steady_clock;

// The environment every benchmarked program gets: an xterm of 80 x 25 in UTF-8.
void SetTerminalEnvironment();

// Runs program with its arguments, as found on PATH when it has no slash.
std::function<void()> ExecProgram(std::vector<std::string> argv);

class PtySession {
 public:
  // Forks a child on a new pseudo-terminal and calls in_child there with standard
  // input, output and error on the terminal, in folder. in_child must not return
  // (exec or _exit). nullptr with the reason in error when no terminal can be had.
  static std::unique_ptr<PtySession> Start(const std::string& folder, const std::function<void()>& in_child,
                                           std::string& error);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads what arrives within timeout_ms; false once the terminal is closed.
  bool ReadFor(int timeout_ms);
  // Reads until nothing has arrived for quiet_ms, or limit_ms passed; false when the
  // limit was reached or the terminal closed.
  bool ReadUntilQuiet(int quiet_ms, int limit_ms);
  // Reads until the terminal closes or limit_ms passes; false on the limit.
  bool ReadUntilClosed(int limit_ms);

  void Type(const std::string& keys);

  // Everything read so far, and the printable text of it with escape sequences left out.
  const std::string& Output() const { return output_; }
  std::string PlainText() const;
  void ClearOutput() { output_.clear(); }

  BenchClock::time_point Started() const { return started_; }
  BenchClock::time_point FirstByte() const { return first_byte_; }
  BenchClock::time_point LastByte() const { return last_byte_; }
  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }

  // Ends the child: SIGTERM, SIGKILL if it is still there after a second. The child's
  // wait status and resource use are kept.
  void Stop();
  // Waits for the child to end by itself within limit_ms; false if it did not.
  bool WaitForExit(int limit_ms);
  int WaitStatus() const { return wait_status_; }
  const rusage& Usage() const { return usage_; }

 private:
  PtySession() = default;
  // One read of whatever is there; false when the terminal is closed.
  bool ReadAvailable();
  bool Reap(bool block);

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool closed_ = false;
  int wait_status_ = 0;
  rusage usage_{};
  std::string output_;
  BenchClock::time_point started_{};
  BenchClock::time_point first_byte_{};
  BenchClock::time_point last_byte_{};
};

// Peak resident set of a running process in KiB (VmHWM), or -1 when unknown.
long PeakResidentKib(pid_t pid);

double Milliseconds(BenchClock::duration d);

// The median of the values (which are reordered).
double Median(std::vector<double> values);

}  // namespace vek::bench
