#pragma once
// The processes of one session as /proc shows them, read with plain system calls
// into memory set aside beforehand, so a signal handler may read it too.

#include <sys/types.h>

namespace vek::process_table {

struct Process {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  char state = 0;  // 'Z': ended, not yet reaped
};

// More than any session of a terminal holds; the rest would be missed.
constexpr int kCapacity = 1024;

// Fills processes with the processes of session, at most capacity; their count.
// A process that ends while it is read is left out.
int ReadSession(pid_t session, Process* processes, int capacity) noexcept;

// True when processes[index] descends from ancestor through processes of the same
// list (one ancestor that left the session breaks the line).
bool DescendsFrom(const Process* processes, int count, int index, pid_t ancestor) noexcept;

}  // namespace vek::process_table
