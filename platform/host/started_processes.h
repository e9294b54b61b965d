#pragma once
// The process groups the shell has started and not yet waited for, so that a signal
// that ends the shell ends them too instead of leaving them to steal the keyboard.
// Everything here is safe inside a signal handler unless said otherwise.

#include <signal.h>
#include <sys/types.h>

namespace vek::started_processes {

// How long each polite signal is given before the next, harder one.
constexpr int kGraceMs = 500;

// The group led by leader (its own process group) is ended when the shell is.
void Add(pid_t leader) noexcept;
void Remove(pid_t leader) noexcept;

// Sends the group SIGHUP, then SIGTERM, then SIGKILL, each followed by SIGCONT and
// a grace period, until no process of it is left, reaping the leader. The leader's
// wait status is stored in status when it was reaped here. Members orphaned to the
// shell (BecomeSubreaper) are reaped here too; those that still have a parent of
// their own are reaped by it, and until they are, they count as left, which only
// lengthens the grace periods.
void EndGroup(pid_t leader, int* status = nullptr) noexcept;

// Orphans become the shell's children, not init's, so whatever a run leaves
// behind can be found below the shell (EndLeftovers) and is reaped by it.
void BecomeSubreaper() noexcept;

// Ends, as EndGroup ends a group, every process below the shell in the shell's
// session, in whatever process group, but the groups still registered: jobs a
// program put in groups of their own (set -m). A process that left the session
// (setsid) is left alone, and so is everything above and beside the shell.
// Leftovers that have ended and are the shell's children are reaped.
void EndLeftovers() noexcept;

// Ends every group still registered and the leftovers, then makes the shell's own
// process group the terminal's foreground group again, so the terminal can be
// restored.
void EndAll() noexcept;

// Makes a signal that ends the shell end the groups (EndAll), through the
// process-wide exit actions. Registering again changes nothing.
void RegisterExitActions() noexcept;

// Keeps the signals that end the shell waiting while a process is started and
// registered, so none can come between the two. Not for signal handlers.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

  // The signal mask the shell had before; a child sets it before exec.
  const sigset_t& PreviousMask() const { return previous_; }

 private:
  sigset_t previous_{};
};

}  // namespace vek::started_processes
