#pragma once
// Memory the shell freed (closed windows, pages read and dropped) stays with the C
// library's allocator and counts as the process's own until it is given back.

namespace vek {

// Gives the free heap pages back to the system when enough have been freed since
// the last time; for when the shell is about to wait for the user.
void ReturnFreeMemory();

}  // namespace vek
