#include "platform/term/terminal_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/host/exit_actions.h"
#include "platform/host/process_signals.h"

namespace vek::terminal_restore {

namespace {

constexpr int kTerminalFds[] = {STDIN_FILENO, STDOUT_FILENO};
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

// Signal handlers can reach nothing but this.
struct State {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t suspended = 0;
  volatile sig_atomic_t continued = 0;  // after a stop at the shell's own screens
  bool mark_was_held = false;           // kContinueMark in the mask as found
  termios modes{};
  char sequence[512] = {};
  std::size_t sequence_length = 0;
  int file_flags[2] = {-1, -1};  // of kTerminalFds, as found
  pid_t foreground = 0;          // the shell's group, when it had the terminal's foreground as armed
  struct sigaction original[NSIG] = {};
  struct sigaction before_swallow[NSIG] = {};
  bool at_exit_registered = false;
};
State state;

// The mark of the last continue: a stop signal the shell keeps held and pending,
// made again after each continue. A continue removes every pending stop signal,
// so while the mark is pending no continue has come since it was made. SIGTTIN is
// otherwise the signal of a read from the background, which the shell never makes
// while it reads keys; held, such a read fails instead. A started program gets it
// unheld (spawn.cpp).
constexpr int kContinueMark = SIGTTIN;

// Ctrl-Z at the shell's own screens: the terminal is given back as it was found
// while the shell is stopped, and redrawn once it goes on. During a run the
// terminal is the program's, so nothing of it is touched. No SA_RESTART: the
// interrupted read returns, so the redraw does not wait for a key.
//
// The stop is sent again, with the default action, once the terminal is given
// back; a continue that came after the first stop must win over it, as the kernel
// lets a later continue win. A count of continues cannot tell: sending a stop
// removes a continue that has come but not yet been taken, so one that comes just
// before the stop is sent again is lost uncounted. The mark can tell: it was made
// before the first stop came (a continue before that would have removed the stop),
// and a continue at any time since, before or while the stop is sent again, has
// removed it. So the stop is sent again held, and taken back unless the mark is
// still there; one that comes later removes the pending stop in the kernel.
extern "C" void OnContinue(int) { raise(kContinueMark); }

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

void Unblock(int signal_number) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool Pending(int signal_number) {
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  return sigismember(&pending, signal_number) == 1;
}

// Ignoring a pending signal discards it, held or not.
void Discard(int signal_number) {
  struct sigaction kept {};
  sigaction(signal_number, nullptr, &kept);
  Install(signal_number, SIG_IGN);
  sigaction(signal_number, &kept, nullptr);
}

extern "C" void OnStopSignal(int) {
  const int saved_errno = errno;
  const bool on_screen = state.armed && !state.suspended;
  if (on_screen) RestoreNow();
  struct sigaction mine {};
  sigaction(SIGTSTP, nullptr, &mine);
  Install(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // pending while SIGTSTP is held in this handler
  if (!Pending(kContinueMark)) Discard(SIGTSTP);
  raise(kContinueMark);  // for the next stop; a continue that ends this one makes it again
  Unblock(SIGTSTP);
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

// The process is ending: the terminal is given back once, and never again.
void RestoreAtProcessEnd() noexcept {
  RestoreNow();
  state.armed = 0;
}

void RestoreAtExit() { RestoreNow(); }

}  // namespace

void Prepare() {
  process_signals::Prepare();
  sigaction(SIGTSTP, nullptr, &state.original[SIGTSTP]);
}

void Arm(const termios& modes, const std::string& sequence) {
  state.modes = modes;
  state.sequence_length = std::min(sequence.size(), sizeof state.sequence);
  std::memcpy(state.sequence, sequence.data(), state.sequence_length);
  for (std::size_t i = 0; i < std::size(kTerminalFds); ++i) state.file_flags[i] = fcntl(kTerminalFds[i], F_GETFL);
  state.foreground = tcgetpgrp(0) == getpgrp() ? getpgrp() : 0;
  state.suspended = 0;
  state.armed = 1;
  exit_actions::Add(exit_actions::Stage::kRestoreTerminal, RestoreAtProcessEnd);
  process_signals::Arm();
  // Without job control above the shell (SIGTSTP ignored) there is nothing to stop for.
  if (state.original[SIGTSTP].sa_handler != SIG_IGN) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGCONT);
    sigaction(SIGCONT, nullptr, &state.original[SIGCONT]);
    sigset_t mark, found;
    sigemptyset(&mark);
    sigaddset(&mark, kContinueMark);
    sigprocmask(SIG_BLOCK, &mark, &found);
    state.mark_was_held = sigismember(&found, kContinueMark) == 1;
    raise(kContinueMark);
    Install(SIGCONT, OnContinue);
    sigaction(SIGTSTP, &action, nullptr);
  }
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

// From a background group the writes and the modes below would stop the shell
// (SIGTTOU) or be refused.
void TakeForeground() noexcept {
  if (state.foreground == 0 || tcgetpgrp(0) == state.foreground) return;
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(0, state.foreground);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Also while a program holds the terminal: whatever it switched on would stay with
// the user's terminal after the shell.
void RestoreNow() noexcept {
  if (!state.armed) return;
  TakeForeground();
  // A program may have left the terminal non-blocking, which would lose the bytes.
  MakeBlocking();
  process_signals::WriteAll(1, state.sequence, state.sequence_length);
  tcsetattr(0, TCSANOW, &state.modes);
  RestoreFileFlags();
}

void Disarm() {
  if (!state.armed) return;
  state.armed = 0;
  process_signals::Disarm();
  if (state.original[SIGTSTP].sa_handler != SIG_IGN) {
    sigaction(SIGTSTP, &state.original[SIGTSTP], nullptr);
    sigaction(SIGCONT, &state.original[SIGCONT], nullptr);
    Discard(kContinueMark);
    if (!state.mark_was_held) Unblock(kContinueMark);
  }
  state.continued = 0;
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


}  // namespace vek::terminal_restore
