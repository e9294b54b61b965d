#include "platform/run/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/run/started_processes.h"

namespace vek {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The parent's signal state while the child runs.
class WaitingSignals {
 public:
  WaitingSignals() {
    IgnoreUnlessCaught(SIGINT, old_int_);
    IgnoreUnlessCaught(SIGQUIT, old_quit_);
    // Nobody else may reap the child before we wait for it; the terminal is taken
    // back from the child's group, which SIGTTOU would otherwise stop.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGCHLD);
    sigaddset(&held, SIGTTOU);
    sigprocmask(SIG_BLOCK, &held, &old_mask_);
  }
  ~WaitingSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  WaitingSignals(const WaitingSignals&) = delete;
  WaitingSignals& operator=(const WaitingSignals&) = delete;

  // In the child: the shell's original dispositions for the signals it ignores
  // now, every caught signal back to its default (a signal arriving before exec
  // must not run the shell's handlers in the child) and the shell's own mask.
  void RestoreInChild() const {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
    for (int s = 1; s < NSIG; ++s) {
      struct sigaction current {};
      if (sigaction(s, nullptr, &current) != 0) continue;
      if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) continue;
      struct sigaction fallback {};
      fallback.sa_handler = SIG_DFL;
      sigemptyset(&fallback.sa_mask);
      sigaction(s, &fallback, nullptr);
    }
  }
  const sigset_t& OldMask() const { return old_mask_; }

 private:
  // A handler the caller installed stays: it knows which of these signals are the
  // child's (the keyboard's) and which are its own; exec resets it in the child.
  static void IgnoreUnlessCaught(int signal_number, struct sigaction& old) {
    sigaction(signal_number, nullptr, &old);
    if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) return;  // sa_sigaction shares the field
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal_number, &ignore, nullptr);
  }

  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
  sigset_t old_mask_{};
};

// The terminal the shell runs on, when its group is in the foreground there.
int ForegroundTerminal() {
  if (isatty(STDIN_FILENO) == 0) return -1;
  return tcgetpgrp(STDIN_FILENO) == getpgrp() ? STDIN_FILENO : -1;
}

// Runs in the child: only async-signal-safe calls from here on.
[[noreturn]] void ExecChild(const WaitingSignals& signals, const sigset_t& shell_mask, int terminal, int report_fd,
                            int null_fd, char* const* argv, char* const* sh_argv, const SpawnRequest& request) {
  setpgid(0, 0);
  if (terminal >= 0) tcsetpgrp(terminal, getpid());  // SIGTTOU is held
  signals.RestoreInChild();
  sigprocmask(SIG_SETMASK, &shell_mask, nullptr);
  if (null_fd >= 0) {
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
  }
  if (request.search_path) {
    execvp(argv[0], argv);
  } else {
    execv(argv[0], argv);
  }
  if (errno == ENOEXEC && request.shell_on_noexec) execv(sh_argv[0], sh_argv);
  const int error = errno;
  (void)!write(report_fd, &error, sizeof error);
  _exit(127);
}

// The program was stopped (Ctrl-Z, or it read the terminal from the background):
// the shell stops along with it, as if both were one job, and hands the terminal
// back exactly as the program had it when the user's shell continues it.
void StopAlongWith(pid_t child, int terminal) {
  termios program_modes{};
  const bool have_modes = terminal >= 0 && tcgetattr(terminal, &program_modes) == 0;
  if (terminal >= 0) tcsetpgrp(terminal, getpgrp());
  struct sigaction stop {}, previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  // Ignored by whoever started the shell, there is no job control to stop for; in an
  // orphaned group the kernel drops the signal. Either way the program goes on.
  if (previous.sa_handler != SIG_IGN) kill(0, SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
  if (have_modes) tcsetattr(terminal, TCSADRAIN, &program_modes);
  if (terminal >= 0) tcsetpgrp(terminal, child);
  kill(-child, SIGCONT);
}

int WaitForChild(pid_t pid, int terminal) {
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WUNTRACED);
    if (done < 0 && errno == EINTR) continue;
    if (done == pid && WIFSTOPPED(status)) {
      StopAlongWith(pid, terminal);
      continue;
    }
    return status;
  }
}

}  // namespace

int SpawnAndWait(const SpawnRequest& request) {
  if (request.argv.empty() || request.argv[0].empty()) return ENOENT;
  std::vector<std::string> args = request.argv;
  std::vector<std::string> sh_args{"/bin/sh", request.argv[0]};
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> sh_argv = Pointers(sh_args);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno ? errno : EIO;
  // Opened before the fork: the child may only make async-signal-safe calls.
  const int null_fd = request.discard_output ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;

  WaitingSignals signals;
  const int terminal = ForegroundTerminal();
  pid_t pid = -1;
  {
    started_processes::EndSignalsHeld held;
    pid = fork();
    if (pid == 0) {
      ExecChild(signals, signals.OldMask(), terminal, report[1], null_fd, argv.data(), sh_argv.data(), request);
    }
    if (pid > 0) {
      // Both sides set the group, so neither waits for the other.
      setpgid(pid, pid);
      if (terminal >= 0) tcsetpgrp(terminal, pid);
      started_processes::Add(pid);
    }
  }
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    if (null_fd >= 0) close(null_fd);
    return error ? error : EAGAIN;
  }

  close(report[1]);
  if (null_fd >= 0) close(null_fd);
  // The pipe closes without a word when exec succeeds.
  int exec_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  WaitForChild(pid, terminal);
  // What the program left running in its group (a child put in the background)
  // would write over the shell's screen and outlive it; it ends as the program
  // did. A server meant to stay runs in a session of its own.
  started_processes::EndGroup(pid);
  started_processes::Remove(pid);
  // Whatever the program's group left running keeps no hold on the terminal.
  if (terminal >= 0) tcsetpgrp(terminal, getpgrp());
  if (got == static_cast<ssize_t>(sizeof exec_error)) return exec_error ? exec_error : ENOEXEC;
  return 0;
}

}  // namespace vek
