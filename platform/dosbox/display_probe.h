#pragma once
// Whether a DOS program started in DOSBox would be seen. DOSBox shows the program in
// a window of its own; with no display to open one on it falls back to drawing on
// its standard output, which the runner discards, and a program waiting for a key
// would wait unseen for ever.

#include <memory>
#include <string>

namespace vek {

// What the rule reads of the world, so tests can fake it.
class DisplayProbe {
 public:
  virtual ~DisplayProbe() = default;
  // The environment variable's value; empty when it is not set.
  virtual std::string Variable(const char* name) const = 0;
  // /dev/fb0 can be opened for writing.
  virtual bool FramebufferWritable() const = 0;
  // The device of the shell's terminal ("/dev/pts/3", "/dev/tty2"); empty when none.
  virtual std::string TerminalDevice() const = 0;
};

// DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER set and not empty (an empty value is
// taken as unset, as with COMSPEC), or a Linux virtual console (/dev/ttyN) whose
// framebuffer DOSBox can draw on.
bool DosboxCanBeSeen(const DisplayProbe& probe);

// The line the run screen shows when it cannot.
extern const char* const kNoDisplayForDosbox;  // in English: own_lines.h holds it

// The host's environment and devices, read at each call.
std::unique_ptr<DisplayProbe> MakeHostDisplayProbe();

}  // namespace vek
