#include "platform/host/process_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "platform/host/exit_actions.h"

namespace vek::process_signals {
namespace {

// Ctrl-\ (SIGQUIT) outside a run means what Ctrl-C means: the user wants out, and a
// core file in the catalogue folder helps nobody.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Signal handlers can reach nothing but this.
struct State {
  volatile sig_atomic_t armed = 0;
  struct sigaction original[NSIG] = {};
  std::terminate_handler previous_terminate = nullptr;
};
State state;

extern "C" void OnEndSignal(int) {
  exit_actions::RunAll();
  _exit(0);
}

extern "C" void OnCrashSignal(int signal_number, siginfo_t* info, void*) {
  exit_actions::RunAll();
  sigaction(signal_number, &state.original[signal_number], nullptr);
  // A fault returns to the faulting instruction and meets the original handler
  // there; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0 || signal_number == SIGABRT) {
    raise(signal_number);
  }
}

void OnTerminate() {
  exit_actions::RunAll();
  static const char kMessage[] = "vekshell: internal error\n";
  WriteAll(2, kMessage, sizeof kMessage - 1);
  _exit(0);
}

}  // namespace

void Prepare() {
  for (int s : kEndSignals) sigaction(s, nullptr, &state.original[s]);
  for (int s : kCrashSignals) sigaction(s, nullptr, &state.original[s]);
}

void Arm() {
  for (int s : kEndSignals) {
    if (state.original[s].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(s, &action, nullptr);
  }
  for (int s : kCrashSignals) {
    if (state.original[s].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(s, &action, nullptr);
  }
  state.previous_terminate = std::set_terminate(OnTerminate);
  state.armed = 1;
}

void Disarm() {
  if (!state.armed) return;
  state.armed = 0;
  for (int s : kEndSignals) sigaction(s, &state.original[s], nullptr);
  for (int s : kCrashSignals) sigaction(s, &state.original[s], nullptr);
  std::set_terminate(state.previous_terminate);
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

}  // namespace vek::process_signals
