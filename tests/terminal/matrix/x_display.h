#pragma once
// A virtual X display (Xvfb) of the test's own, programs on it, and screenshots of
// their windows (xwd), for the run in a real xterm.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek::testing {

using namespace std::chrono_literals;

// A program running in the background; ended (SIGTERM, then SIGKILL) and waited for
// when the object goes.
class BackgroundProgram {
 public:
  // The environment is the test's own with the given NAME=value entries added.
  // extra_fd, when not -1, becomes the program's file descriptor 3.
  BackgroundProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    int extra_fd = -1);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Xvfb on the first free display number; no lock file, no socket file, no TCP.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(std::chrono::milliseconds patience);
  // ":N", or empty when the server did not start.
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::optional<BackgroundProgram> server_;
};

// An image as 0xRRGGBB pixels, rows from the top.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The window of that title on the display, through xwd; nothing when it cannot be
// had (no such window yet).
std::optional<Screenshot> ShootWindow(const std::string& display, const std::string& title);

// An image in the X window dump format of a true-colour visual.
std::optional<Screenshot> ParseXwd(const std::string& bytes);

}  // namespace vek::testing
