#pragma once
// The real clock: pauses sleep for exactly the time asked, without busy waiting.

#include "platform/kit/devices.h"

namespace vek {

class SteadyClock : public Clock {
 public:
  void Pause(int milliseconds) override;
};

}  // namespace vek
