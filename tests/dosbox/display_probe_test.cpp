#include "platform/dosbox/display_probe.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/fake_display.h"

namespace vek {
namespace {

TEST(DisplayProbe, DosboxIsStartedOnlyWhereItCanBeSeen) {
  const struct {
    const char* what;
    const char* variable;  // set to "x", or nothing
    bool framebuffer_writable;
    const char* terminal;
    bool seen;
  } cases[] = {
      {"X display", "DISPLAY", false, "/dev/pts/1", true},
      {"Wayland", "WAYLAND_DISPLAY", false, "/dev/pts/1", true},
      {"a driver the user chose", "SDL_VIDEODRIVER", false, "", true},
      {"plain ssh or tmux", nullptr, false, "/dev/pts/1", false},
      {"a pseudo-terminal beside a framebuffer", nullptr, true, "/dev/pts/1", false},
      {"a virtual console with its framebuffer", nullptr, true, "/dev/tty2", true},
      {"a virtual console whose framebuffer is not writable", nullptr, false, "/dev/tty2", false},
      {"a serial line", nullptr, true, "/dev/ttyS0", false},
      {"the controlling terminal's alias", nullptr, true, "/dev/tty", false},
      {"a USB serial line", nullptr, true, "/dev/ttyUSB0", false},
      {"no terminal", nullptr, true, "", false},
  };
  for (const auto& c : cases) {
    FakeDisplay display;
    if (c.variable != nullptr) display.variables[c.variable] = "x";
    display.framebuffer_writable = c.framebuffer_writable;
    display.terminal = c.terminal;
    EXPECT_EQ(DosboxCanBeSeen(display), c.seen) << c.what;
  }
}

TEST(DisplayProbe, AnEmptyVariableCountsAsUnset) {
  FakeDisplay display;
  display.variables = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  EXPECT_FALSE(DosboxCanBeSeen(display));
}

TEST(DisplayProbe, TheRunScreensLineFitsOneRow) {
  EXPECT_LT(std::string(kNoDisplayForDosbox).size(), 80u);
}

}  // namespace
}  // namespace vek
