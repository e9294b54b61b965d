#include "platform/run/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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
    // Nobody else may reap the child before we wait for it.
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &old_mask_);
  }
  ~WaitingSignals() { Restore(); }
  WaitingSignals(const WaitingSignals&) = delete;
  WaitingSignals& operator=(const WaitingSignals&) = delete;

  // Also used in the child, so it gets the shell's original dispositions.
  void Restore() const {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }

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

// Runs in the child: only async-signal-safe calls from here on.
[[noreturn]] void ExecChild(const WaitingSignals& signals, int report_fd, char* const* argv, char* const* sh_argv,
                            const SpawnRequest& request) {
  signals.Restore();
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

}  // namespace

int SpawnAndWait(const SpawnRequest& request) {
  if (request.argv.empty() || request.argv[0].empty()) return ENOENT;
  std::vector<std::string> args = request.argv;
  std::vector<std::string> sh_args{"/bin/sh", request.argv[0]};
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> sh_argv = Pointers(sh_args);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno ? errno : EIO;

  WaitingSignals signals;
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error ? error : EAGAIN;
  }
  if (pid == 0) ExecChild(signals, report[1], argv.data(), sh_argv.data(), request);

  close(report[1]);
  // The pipe closes without a word when exec succeeds.
  int exec_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof exec_error)) return exec_error ? exec_error : ENOEXEC;
  return 0;
}

}  // namespace vek
