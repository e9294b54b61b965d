#pragma once
// A terminal back end over the user's tty, as the shell's main program uses it.

#include <vector>

#include "platform/kit/devices.h"
#include "platform/term/steady_clock.h"

namespace vek {

class RealTerminal : public Terminal {
 public:
  // The time for the shell's pauses: they read the terminal while they sleep, so
  // the Esc delay is measured between the keys' arrival, not their reading.
  virtual TimeSource& PauseTime() = 0;
  // Gives the terminal back as it was found, the last frame left standing where
  // there is no alternate screen, and then prints the console lines where that
  // frame does not show them, so they stay after the shell ends. Later calls do
  // nothing.
  virtual void Stop(const std::vector<Text>& console_lines) = 0;
};

}  // namespace vek
