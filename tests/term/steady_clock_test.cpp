#include "platform/term/steady_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vek {
namespace {

// A pause never ends early; how long it takes beyond that is for the benchmark.
TEST(SteadyClock, PauseLastsAtLeastItsTime) {
  SteadyClock clock;
  auto start = std::chrono::steady_clock::now();
  clock.Pause(20);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  clock.Pause(0);
  clock.Pause(-5);
}

}  // namespace
}  // namespace vek
