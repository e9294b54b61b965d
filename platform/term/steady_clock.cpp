#include "platform/term/steady_clock.h"

#include <chrono>
#include <thread>

namespace vek {

void SteadyClock::Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  // sleep_until against a steady deadline survives early wake-ups from signals.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
}

}  // namespace vek
