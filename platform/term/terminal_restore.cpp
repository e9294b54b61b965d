#include "platform/term/terminal_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#include "platform/run/started_processes.h"

namespace vek::terminal_restore {

namespace {

// Ctrl-\ (SIGQUIT) outside a run means what Ctrl-C means: the user wants out, and a
// core file in the catalogue folder helps nobody.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kTerminalFds[] = {STDIN_FILENO, STDOUT_FILENO};
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

// Signal handlers can reach nothing but this.
struct State {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t suspended = 0;
  volatile sig_atomic_t continued = 0;  // after a stop at the shell's own screens
  termios modes{};
  char sequence[512] = {};
  std::size_t sequence_length = 0;
  int file_flags[2] = {-1, -1};  // of kTerminalFds, as found
  struct sigaction original[NSIG] = {};
  struct sigaction before_swallow[NSIG] = {};
  std::terminate_handler previous_terminate = nullptr;
  bool at_exit_registered = false;
};
State state;


// What the shell started is ended and waited for first: it may still hold the
// terminal, and an orphan would read the user's keys.
extern "C" void OnEndSignal(int) {
  started_processes::EndAll();
  RestoreNow();
  _exit(0);
}

extern "C" void OnCrashSignal(int signal_number, siginfo_t* info, void*) {
  started_processes::EndAll();
  RestoreNow();
  state.armed = 0;
  sigaction(signal_number, &state.original[signal_number], nullptr);
  // A fault returns to the faulting instruction and meets the original handler
  // there; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0 || signal_number == SIGABRT) {
    raise(signal_number);
  }
}

// Ctrl-Z at the shell's own screens: the terminal is given back as it was found
// while the shell is stopped, and redrawn once it goes on. During a run the
// terminal is the program's, so nothing of it is touched. No SA_RESTART: the
// interrupted read returns, so the redraw does not wait for a key.
//
// The stop is sent again, with the default action, once the terminal is given
// back; a continue that came after the stop must win over it, as the kernel lets a
// continue cancel a pending stop. SIGCONT is caught (OnContinue), so the kernel
// never drops it as ignored, and held while this runs: a continue since the stop
// is seen pending, and the stop is then not sent at all; one that comes after the
// stop is sent (held pending here) cancels it in the kernel.
extern "C" void OnContinue(int) {}

extern "C" void OnStopSignal(int) {
  const int saved_errno = errno;
  const bool on_screen = state.armed && !state.suspended;
  if (on_screen) RestoreNow();
  struct sigaction stop {}, mine {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t pending;
  sigpending(&pending);
  if (sigismember(&pending, SIGCONT) == 0) {
    raise(SIGTSTP);  // pending while SIGTSTP is held in this handler
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  }
  sigaction(SIGTSTP, &mine, nullptr);
  if (on_screen) state.continued = 1;
  errno = saved_errno;
}

// Only the keyboard's signals are the child's; one sent to the shell by a process
// (kill, a supervisor) gets what it gets outside a run.
extern "C" void OnKeyboardSignal(int signal_number, siginfo_t* info, void* context) {
  if (info == nullptr || info->si_code == SI_KERNEL) return;
  const struct sigaction& outside = state.before_swallow[signal_number];
  if (outside.sa_handler == SIG_IGN) return;
  if (outside.sa_handler == SIG_DFL) {
    RestoreNow();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    raise(signal_number);
    return;
  }
  if ((outside.sa_flags & SA_SIGINFO) != 0) {
    outside.sa_sigaction(signal_number, info, context);
  } else {
    outside.sa_handler(signal_number);
  }
}

void OnTerminate() {
  started_processes::EndAll();
  RestoreNow();
  static const char kMessage[] = "vekshell: internal error\n";
  WriteAll(2, kMessage, sizeof kMessage - 1);
  _exit(0);
}

void RestoreAtExit() { RestoreNow(); }

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void Prepare() {
  for (int s : kEndSignals) sigaction(s, nullptr, &state.original[s]);
  for (int s : kCrashSignals) sigaction(s, nullptr, &state.original[s]);
  sigaction(SIGTSTP, nullptr, &state.original[SIGTSTP]);
}

void Arm(const termios& modes, const std::string& sequence) {
  state.modes = modes;
  state.sequence_length = std::min(sequence.size(), sizeof state.sequence);
  std::memcpy(state.sequence, sequence.data(), state.sequence_length);
  for (std::size_t i = 0; i < std::size(kTerminalFds); ++i) state.file_flags[i] = fcntl(kTerminalFds[i], F_GETFL);
  state.suspended = 0;
  state.armed = 1;
  for (int s : kEndSignals) {
    // A signal ignored by whoever started the shell stays ignored.
    if (state.original[s].sa_handler == SIG_IGN) continue;
    Install(s, OnEndSignal);
  }
  for (int s : kCrashSignals) {
    if (state.original[s].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(s, &action, nullptr);
  }
  // Without job control above the shell (SIGTSTP ignored) there is nothing to stop for.
  if (state.original[SIGTSTP].sa_handler != SIG_IGN) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGCONT);
    sigaction(SIGTSTP, &action, nullptr);
    sigaction(SIGCONT, nullptr, &state.original[SIGCONT]);
    Install(SIGCONT, OnContinue);
  }
  state.previous_terminate = std::set_terminate(OnTerminate);
  if (!state.at_exit_registered) {
    state.at_exit_registered = true;
    std::atexit(RestoreAtExit);
  }
}

void SetSuspended(bool suspended) { state.suspended = suspended ? 1 : 0; }

bool TakeContinued() {
  if (state.continued == 0) return false;
  state.continued = 0;
  return true;
}

void SwallowKeyboardSignals() {
  for (int s : kKeyboardSignals) {
    sigaction(s, nullptr, &state.before_swallow[s]);
    struct sigaction action {};
    action.sa_sigaction = OnKeyboardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(s, &action, nullptr);
  }
}

void RestoreKeyboardSignals() {
  for (int s : kKeyboardSignals) sigaction(s, &state.before_swallow[s], nullptr);
}

void RestoreNow() noexcept {
  if (!state.armed) return;
  // A program may have left the terminal non-blocking, which would lose the bytes.
  MakeBlocking();
  if (!state.suspended) WriteAll(1, state.sequence, state.sequence_length);
  tcsetattr(0, TCSANOW, &state.modes);
  RestoreFileFlags();
}

void Disarm() {
  if (!state.armed) return;
  state.armed = 0;
  for (int s : kEndSignals) sigaction(s, &state.original[s], nullptr);
  for (int s : kCrashSignals) sigaction(s, &state.original[s], nullptr);
  if (state.original[SIGTSTP].sa_handler != SIG_IGN) {
    sigaction(SIGTSTP, &state.original[SIGTSTP], nullptr);
    sigaction(SIGCONT, &state.original[SIGCONT], nullptr);
  }
  state.continued = 0;
  std::set_terminate(state.previous_terminate);
}

void MakeBlocking() noexcept {
  for (int fd : kTerminalFds) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
}

void RestoreFileFlags() noexcept {
  for (std::size_t i = 0; i < std::size(kTerminalFds); ++i) {
    if (state.file_flags[i] >= 0) fcntl(kTerminalFds[i], F_SETFL, state.file_flags[i]);
  }
}

void WriteAll(int fd, const char* data, std::size_t length) noexcept {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace vek::terminal_restore
