#pragma once
// The real clock: pauses sleep on the monotonic clock, without busy waiting. Inside
// an animation (BeginSteps .. EndSteps) each pause sleeps until its step's deadline,
// the start plus every pause asked so far, so the time spent drawing is taken out of
// the pause instead of added to it. A late step does not move the deadlines after it.

#include <cstdint>

#include "platform/kit/devices.h"

namespace vek {

// Nanoseconds on the system's monotonic clock, and sleeping until such a time
// (going on after a signal).
std::int64_t MonotonicNowNs();
void SleepUntilMonotonicNs(std::int64_t deadline_ns);

// Nanoseconds on a monotonic clock, and sleeping until such a time.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual std::int64_t NowNs() = 0;
  // May come back early (a signal); the caller checks the time again.
  virtual void SleepUntilNs(std::int64_t deadline_ns) = 0;
};

class SteadyClock : public Clock {
 public:
  SteadyClock();  // on the system's monotonic clock
  explicit SteadyClock(TimeSource& time) : time_(time) {}

  void Pause(int milliseconds) override;
  void BeginSteps() override;
  void EndSteps() override;

 private:
  TimeSource& time_;
  bool paced_ = false;
  std::int64_t deadline_ns_ = 0;
};

}  // namespace vek
