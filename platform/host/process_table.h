#pragma once
// The processes of one session and the children of one process as /proc shows
// them, read with plain system calls into memory set aside beforehand, so a signal
// handler may read them too.

#include <sys/types.h>

namespace vek::process_table {

struct Process {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  pid_t session = 0;
  char state = 0;  // 'Z': ended, not yet reaped
};

// More than any session of a terminal holds; the rest would be missed.
constexpr int kCapacity = 1024;

// Fills processes with the processes of session and the children of parent, at
// most capacity; their count. A process that ends while it is read is left out.
int ReadSessionAndChildren(pid_t session, pid_t parent, Process* processes, int capacity) noexcept;

// True when processes[index] descends from ancestor through processes of the same
// list (one ancestor missing from it breaks the line).
bool DescendsFrom(const Process* processes, int count, int index, pid_t ancestor) noexcept;

}  // namespace vek::process_table
