/*
 * Pauses end at absolute times on CLOCK_MONOTONIC, which setting the wall clock does not move.
 * BeginSteps takes the present as the base, and a positive Pause before EndSteps moves the
 * deadline on from there; outside steps it counts from its own call.
 */
#include "platform/term/steady_clock.h"

#include <time.h>

#include <cerrno>

namespace vek {

namespace {

constexpr std::int64_t kNsPerMs = 1000000;
constexpr std::int64_t kNsPerSecond = 1000000000;

class MonotonicTime : public TimeSource {
 public:
  std::int64_t NowNs() override { return MonotonicNowNs(); }
  void SleepUntilNs(std::int64_t deadline_ns) override { SleepUntilMonotonicNs(deadline_ns); }
};

MonotonicTime& SystemTime() {
  static MonotonicTime time;
  return time;
}

}  // namespace

std::int64_t MonotonicNowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

// An absolute deadline: a wake-up by a signal sleeps on to the same time.
void SleepUntilMonotonicNs(std::int64_t deadline_ns) {
  timespec until{static_cast<time_t>(deadline_ns / kNsPerSecond), static_cast<long>(deadline_ns % kNsPerSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

SteadyClock::SteadyClock() : time_(SystemTime()) {}

void SteadyClock::BeginSteps() {
  paced_ = true;
  deadline_ns_ = time_.NowNs();
}

void SteadyClock::EndSteps() { paced_ = false; }

void SteadyClock::Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  const std::int64_t length = static_cast<std::int64_t>(milliseconds) * kNsPerMs;
  // With steps begun at 0 ms, two pauses of 40 end at 40 and 80 even if drawing takes 15 between
  // them: the second sleeps 25. A deadline already past skips the loop below.
  deadline_ns_ = paced_ ? deadline_ns_ + length : time_.NowNs() + length;
  while (time_.NowNs() < deadline_ns_) time_.SleepUntilNs(deadline_ns_);
}

}  // namespace vek
