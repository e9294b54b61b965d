#include "platform/host/started_processes.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

#include "platform/host/exit_actions.h"
#include "platform/host/process_table.h"

namespace vek::started_processes {
namespace {

// A program run and a printing command at most, with room to spare.
constexpr int kSlots = 16;
volatile sig_atomic_t leaders[kSlots] = {};

constexpr int kSignalsEndingTheShell[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kPollMs = 10;

void Nap(int ms) noexcept {
  timespec pause{0, ms * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// True once the leader is reaped (by this call or an earlier one) and no other
// member of its group is left. Members orphaned on the way are the shell's to reap
// (it is their subreaper); a zombie still counts as a member.
bool GroupGone(pid_t leader, bool& reaped, int* status) noexcept {
  for (;;) {
    int got = 0;
    const pid_t done = waitpid(-leader, &got, WNOHANG);
    if (done <= 0) break;
    if (done == leader) {
      reaped = true;
      if (status != nullptr) *status = got;
    }
  }
  if (!reaped) {
    int got = 0;
    pid_t done = waitpid(leader, &got, WNOHANG);
    if (done == leader || (done < 0 && errno == ECHILD)) {
      reaped = true;
      if (done == leader && status != nullptr) *status = got;
    }
  }
  return reaped && kill(-leader, 0) != 0 && errno == ESRCH;
}

bool Registered(pid_t group) noexcept {
  for (const auto& slot : leaders) {
    if (slot != 0 && slot == group) return true;
  }
  return false;
}

// The table the leftovers are found in, the leftovers, and those a stage has
// signalled already. A signal handler that uses them ends the process, so a sweep
// it interrupts never goes on with them.
process_table::Process table[process_table::kCapacity];
pid_t leftovers[process_table::kCapacity];
pid_t signalled[process_table::kCapacity];
int signalled_count = 0;

bool Signalled(pid_t pid) noexcept {
  for (int i = 0; i < signalled_count; ++i) {
    if (signalled[i] == pid) return true;
  }
  return false;
}

// The processes below the shell in its session, outside the groups still
// registered, that have not ended. Its parent and whatever else shares the session
// are no leftovers. Ended children of the shell that nobody waits for are reaped:
// those orphaned to it, servers that left the session among them.
int FindLeftovers() noexcept {
  const pid_t shell = getpid();
  const pid_t session = getsid(0);
  const int count = process_table::ReadSessionAndChildren(session, shell, table, process_table::kCapacity);
  int left = 0;
  for (int i = 0; i < count; ++i) {
    const process_table::Process process = table[i];
    if (process.pid == shell || Registered(process.group)) continue;
    if (process.state == 'Z') {
      if (process.parent == shell) waitpid(process.pid, nullptr, WNOHANG);
      continue;
    }
    if (process.session != session || !process_table::DescendsFrom(table, count, i, shell)) continue;
    leftovers[left++] = process.pid;
  }
  return left;
}

}  // namespace

void BecomeSubreaper() noexcept { prctl(PR_SET_CHILD_SUBREAPER, 1); }

void EndLeftovers() noexcept {
  for (int signal_number : {SIGHUP, SIGTERM, SIGKILL}) {
    signalled_count = 0;
    for (int waited = 0;; waited += kPollMs) {
      const int left = FindLeftovers();
      if (left == 0) return;
      if (waited >= kGraceMs) break;
      // Each once a stage, also those that come to light during it.
      for (int i = 0; i < left; ++i) {
        const pid_t pid = leftovers[i];
        if (Signalled(pid) || signalled_count >= process_table::kCapacity) continue;
        signalled[signalled_count++] = pid;
        kill(pid, signal_number);
        if (signal_number != SIGKILL) kill(pid, SIGCONT);
      }
      Nap(kPollMs);
    }
  }
}

void Add(pid_t leader) noexcept {
  RegisterExitActions();
  for (auto& slot : leaders) {
    if (slot == 0) {
      slot = leader;
      return;
    }
  }
}

void Remove(pid_t leader) noexcept {
  for (auto& slot : leaders) {
    if (slot == leader) slot = 0;
  }
}

void EndGroup(pid_t leader, int* status) noexcept {
  if (leader <= 0) return;
  bool reaped = false;
  for (int signal_number : {SIGHUP, SIGTERM, SIGKILL}) {
    if (GroupGone(leader, reaped, status)) return;
    kill(-leader, signal_number);
    // Unreaped, the pid is still the leader's, even if it never got a group of its own.
    if (!reaped) kill(leader, signal_number);
    // A stopped process only takes the signal once it runs again.
    if (signal_number != SIGKILL) kill(-leader, SIGCONT);
    for (int waited = 0; waited < kGraceMs; waited += kPollMs) {
      if (GroupGone(leader, reaped, status)) return;
      Nap(kPollMs);
    }
  }
  // Past SIGKILL only the dead and the unkillable remain; the leader is ours to reap.
  if (!reaped) waitpid(leader, status, 0);
}

void EndAll() noexcept {
  for (auto& slot : leaders) {
    const pid_t leader = slot;
    if (leader == 0) continue;
    EndGroup(leader);
    slot = 0;
  }
  EndLeftovers();
  if (isatty(STDIN_FILENO) == 0) return;
  const pid_t own = getpgrp();
  if (tcgetpgrp(STDIN_FILENO) == own) return;
  // Taking the terminal back from the background raises SIGTTOU unless it is held.
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(STDIN_FILENO, own);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void RegisterExitActions() noexcept {
  exit_actions::Add(exit_actions::Stage::kEndProcesses, EndAll);
}

EndSignalsHeld::EndSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : kSignalsEndingTheShell) sigaddset(&held, s);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

EndSignalsHeld::~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vek::started_processes
