#include "platform/host/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/started_processes.h"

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

// What the child is given besides the request, all set up before the fork.
struct ChildSetup {
  const WaitingSignals* signals = nullptr;  // the parent's, when it waits for the child
  const sigset_t* shell_mask = nullptr;
  int terminal = -1;  // the child's group takes its foreground
  int report_fd = -1;
  int input_fd = -1;
  int null_fd = -1;
};

// Every caught signal back to its default: a signal arriving before exec must not
// run the shell's handlers in the child.
void DefaultCaughtSignals() noexcept {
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

// Runs in the child: only async-signal-safe calls from here on.
[[noreturn]] void ExecChild(const ChildSetup& setup, char* const* argv, char* const* sh_argv,
                            const SpawnRequest& request) {
  setpgid(0, 0);
  if (setup.terminal >= 0) tcsetpgrp(setup.terminal, getpid());  // SIGTTOU is held
  if (setup.signals != nullptr) setup.signals->RestoreInChild();
  DefaultCaughtSignals();
  if (request.default_pipe_signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGPIPE, &fallback, nullptr);
  }
  // SIGTTIN is the terminal's mark of continues, held by the shell alone
  // (terminal_restore.cpp); a program reading from the background stops as usual.
  sigset_t child_mask;
  if (setup.shell_mask != nullptr) {
    child_mask = *setup.shell_mask;
  } else {
    sigprocmask(SIG_SETMASK, nullptr, &child_mask);
  }
  sigdelset(&child_mask, SIGTTIN);
  sigprocmask(SIG_SETMASK, &child_mask, nullptr);
  if (setup.input_fd >= 0) dup2(setup.input_fd, STDIN_FILENO);
  if (setup.null_fd >= 0) {
    dup2(setup.null_fd, STDOUT_FILENO);
    dup2(setup.null_fd, STDERR_FILENO);
  }
  if (request.search_path) {
    execvp(argv[0], argv);
  } else {
    execv(argv[0], argv);
  }
  if (errno == ENOEXEC && request.shell_on_noexec) execv(sh_argv[0], sh_argv);
  const int error = errno;
  (void)!write(setup.report_fd, &error, sizeof error);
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

// Forks and execs the program in a group of its own, registered to be ended with
// the shell. pid is the child's once forked (even when exec failed); the result
// is 0 or the errno value of the failed start.
int Start(const SpawnRequest& request, ChildSetup setup, pid_t& pid) {
  pid = -1;
  if (request.argv.empty() || request.argv[0].empty()) return ENOENT;
  std::vector<std::string> args = request.argv;
  std::vector<std::string> sh_args{"/bin/sh", request.argv[0]};
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> sh_argv = Pointers(sh_args);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno ? errno : EIO;
  // Opened before the fork: the child may only make async-signal-safe calls.
  setup.null_fd = request.discard_output ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  setup.report_fd = report[1];
  started_processes::BecomeSubreaper();
  {
    started_processes::EndSignalsHeld held;
    if (setup.shell_mask == nullptr) setup.shell_mask = &held.PreviousMask();
    pid = fork();
    if (pid == 0) ExecChild(setup, argv.data(), sh_argv.data(), request);
    if (pid > 0) {
      // Both sides set the group, so neither waits for the other.
      setpgid(pid, pid);
      if (setup.terminal >= 0) tcsetpgrp(setup.terminal, pid);
      started_processes::Add(pid);
    }
  }
  const int fork_error = errno;
  close(report[1]);
  if (setup.null_fd >= 0) close(setup.null_fd);
  if (pid < 0) {
    close(report[0]);
    return fork_error ? fork_error : EAGAIN;
  }
  // The pipe closes without a word when exec succeeds.
  int exec_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof exec_error)) return exec_error ? exec_error : ENOEXEC;
  return 0;
}

}  // namespace

int SpawnAndWait(const SpawnRequest& request) {
  WaitingSignals signals;
  ChildSetup setup;
  setup.signals = &signals;
  setup.shell_mask = &signals.OldMask();
  setup.terminal = ForegroundTerminal();
  pid_t pid = -1;
  const int error = Start(request, setup, pid);
  if (pid < 0) return error;
  WaitForChild(pid, setup.terminal);
  // What the program left running in its group (a child put in the background) or
  // in other groups of the session (jobs of a shell with job control) would write
  // over the shell's screen and outlive it; it ends as the program did. A server
  // meant to stay runs in a session of its own.
  EndStarted(pid);
  // Whatever the program's group left running keeps no hold on the terminal.
  if (setup.terminal >= 0) tcsetpgrp(setup.terminal, getpgrp());
  return error;
}

int StartInBackground(const SpawnRequest& request, int input_fd, int& pid) {
  ChildSetup setup;
  setup.input_fd = input_fd;
  pid_t started = -1;
  const int error = Start(request, setup, started);
  pid = started;
  if (error != 0 && started > 0) {
    EndStarted(started);
    pid = -1;
  }
  return error;
}

void EndStarted(int pid) {
  started_processes::EndGroup(pid);
  started_processes::Remove(pid);
  started_processes::EndLeftovers();
}

}  // namespace vek
