#pragma once
// Whether a DOS program started in DOSBox would be seen. DOSBox shows the program in
// a window of its own; with no display to open one on it falls back to drawing on
// its standard output, which the runner discards, and a program waiting for a key
// would wait unseen for ever. A display named in the environment counts only when
// its server answers: one that is gone leaves DOSBox as unseen as none.

#include <memory>
#include <string>
#include <vector>

namespace vek {

// A place a display server listens at.
struct DisplaySocket {
  enum class Kind { kPath, kAbstract, kTcp };
  Kind kind = Kind::kPath;
  std::string name;  // the socket's path, its abstract name, or the host
  int port = 0;      // kTcp only
  bool operator==(const DisplaySocket&) const = default;
};

// Where the X server DISPLAY names listens, in the order X clients try them:
// ":N" and "unix:N" a local socket (abstract, then /tmp/.X11-unix/XN), "host:N" TCP
// port 6000 + N, "/path:N" that socket. Nothing for a value of another form.
std::vector<DisplaySocket> XDisplaySockets(const std::string& display);

// Where the Wayland compositor WAYLAND_DISPLAY names listens: the path itself, or
// the name in XDG_RUNTIME_DIR (nothing without one).
std::vector<DisplaySocket> WaylandSockets(const std::string& wayland_display, const std::string& runtime_folder);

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
  // Something accepts a connection there within a short deadline (a TCP server
  // named by a host name other than localhost is not tried, and counts as there).
  virtual bool Answers(const DisplaySocket& socket) const = 0;
};

// 0 when DOSBox would be seen: SDL_VIDEODRIVER set (the user's choice of driver),
// the display of DISPLAY or WAYLAND_DISPLAY answering, or a Linux virtual console
// (/dev/ttyN) whose framebuffer DOSBox can draw on. An empty variable is taken as
// unset, as with COMSPEC. Otherwise the number of the line the run screen shows
// (own_lines.h): no display is named (kNoDisplayLine), or none named answers
// (kDisplayNotAnsweringLine).
int WhyDosboxCannotBeSeen(const DisplayProbe& probe);

// The host's environment and devices, read at each call.
std::unique_ptr<DisplayProbe> MakeHostDisplayProbe();

}  // namespace vek
