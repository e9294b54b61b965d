#include "platform/dosbox/display_probe.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/base/own_lines.h"

namespace vek {
namespace {

// A Linux virtual console, as opposed to a pseudo-terminal or a serial line.
bool IsVirtualConsole(std::string_view device) {
  constexpr std::string_view kPrefix = "/dev/tty";
  if (device.size() <= kPrefix.size() || device.substr(0, kPrefix.size()) != kPrefix) return false;
  return device.substr(kPrefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

class HostDisplayProbe : public DisplayProbe {
 public:
  std::string Variable(const char* name) const override {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  }
  bool FramebufferWritable() const override { return access("/dev/fb0", W_OK) == 0; }
  std::string TerminalDevice() const override {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
      if (const char* name = ttyname(fd)) return name;
    }
    return "";
  }
};

}  // namespace

const char* const kNoDisplayForDosbox = OwnLineEnglish(kNoDisplayLine);

bool DosboxCanBeSeen(const DisplayProbe& probe) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (!probe.Variable(name).empty()) return true;
  }
  return probe.FramebufferWritable() && IsVirtualConsole(probe.TerminalDevice());
}

std::unique_ptr<DisplayProbe> MakeHostDisplayProbe() { return std::make_unique<HostDisplayProbe>(); }

}  // namespace vek
