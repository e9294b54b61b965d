#pragma once
// Pauses: the kit asks for them, the host's clock sleeps, a test's clock records.

namespace vek {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Pause(int milliseconds) = 0;
  // Between these two an animation runs: each pause ends at the start plus the sum
  // of the pauses so far, not that long after it was asked for, so drawing a step
  // takes none of the animation's time. A clock that does not sleep ignores them.
  virtual void BeginSteps() {}
  virtual void EndSteps() {}
};

}  // namespace vek
