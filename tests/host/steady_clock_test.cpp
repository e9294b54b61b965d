#include "platform/host/steady_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace vek {
namespace {

constexpr std::int64_t kMs = 1000000;

// A clock that moves only when told: drawing a step "takes" work_ns, a sleep ends at
// its deadline (or, once, early, as a signal would end it).
class FakeTime : public TimeSource {
 public:
  std::int64_t NowNs() override { return now; }
  void SleepUntilNs(std::int64_t deadline_ns) override {
    sleeps.push_back(deadline_ns);
    if (wake_early_once) {
      wake_early_once = false;
      now += (deadline_ns - now) / 2;
      return;
    }
    if (deadline_ns > now) now = deadline_ns;
  }
  std::int64_t now = 1000 * kMs;
  bool wake_early_once = false;
  std::vector<std::int64_t> sleeps;
};

// Step k of an animation is due at the start plus the pauses before it, however
// long drawing took; a late step is not waited for and leaves later deadlines alone.
TEST(SteadyClock, AnimationStepsEndAtTheirDeadlines) {
  FakeTime time;
  SteadyClock clock(time);
  const std::int64_t start = time.now;
  clock.BeginSteps();
  time.now += 3 * kMs;  // drawing the first step
  clock.Pause(10);
  EXPECT_EQ(time.now, start + 10 * kMs);
  time.now += 25 * kMs;  // a step that takes longer than its pause
  clock.Pause(10);
  EXPECT_EQ(time.now, start + 35 * kMs) << "a late step waits no more";
  time.now += 1 * kMs;
  clock.Pause(10);  // due at 30 ms: still late, no sleep
  clock.Pause(10);  // due at 40 ms
  EXPECT_EQ(time.now, start + 40 * kMs);
  clock.EndSteps();
  EXPECT_EQ(time.sleeps, (std::vector<std::int64_t>{start + 10 * kMs, start + 40 * kMs}));
}

// Outside an animation a pause is its length from the moment it is asked for; no
// pause or a negative one returns at once.
TEST(SteadyClock, APauseOutsideAnAnimationStartsWhenAsked) {
  FakeTime time;
  SteadyClock clock(time);
  clock.BeginSteps();
  clock.Pause(10);
  clock.EndSteps();
  const std::int64_t later = time.now + 50 * kMs;
  time.now = later;
  clock.Pause(20);
  EXPECT_EQ(time.now, later + 20 * kMs);
  time.sleeps.clear();
  clock.Pause(0);
  clock.Pause(-5);
  EXPECT_TRUE(time.sleeps.empty());
  EXPECT_EQ(time.now, later + 20 * kMs);
}

// A sleep cut short (by a signal) goes on to the same deadline.
TEST(SteadyClock, AnEarlyWakeUpSleepsOnToTheDeadline) {
  FakeTime time;
  SteadyClock clock(time);
  const std::int64_t start = time.now;
  time.wake_early_once = true;
  clock.Pause(40);
  EXPECT_EQ(time.now, start + 40 * kMs);
  EXPECT_EQ(time.sleeps, (std::vector<std::int64_t>{start + 40 * kMs, start + 40 * kMs}));
}

// The system clock never ends a pause early.
TEST(SteadyClock, SystemPauseLastsAtLeastItsTime) {
  SteadyClock clock;
  auto start = std::chrono::steady_clock::now();
  clock.Pause(20);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace vek
