#include "platform/host/idle_memory.h"

#include <algorithm>
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vek {

namespace {

// Below this much newly freed memory a trim costs more than it gives back.
constexpr std::size_t kWorthReturning = 16 * 1024;

}  // namespace

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  static std::size_t free_after_last = 0;
  const std::size_t free_now = mallinfo2().fordblks;
  if (free_now < free_after_last + kWorthReturning) {
    free_after_last = std::min(free_after_last, free_now);
    return;
  }
  malloc_trim(0);
  free_after_last = mallinfo2().fordblks;
#endif
}

}  // namespace vek
