/*
 * Checks how the program decides whether a DOSBox it starts would be seen, first on a fake display
 * and then on real sockets. The fake supplies variables, a terminal name, a framebuffer flag and
 * the sockets that answer; WhyDosboxCannotBeSeen turns them into 0 or the number of a message
 * line. Two tests pin which sockets a DISPLAY or WAYLAND_DISPLAY value leads to. The socket tests
 * bind their own listeners and question the host's probe, so they need no display server. The last
 * test holds the messages to the width of a screen row.
 */
#include "platform/dosbox/display_probe.h"

#include "platform/base/own_lines.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/dosbox/fake_display.h"

namespace vek {

// GoogleTest finds PrintTo by argument-dependent lookup, so it stays in vek itself; in the unnamed
// namespace below it would not be found. A failed comparison then shows "tcp localhost:6010"
// instead of raw bytes.
void PrintTo(const DisplaySocket& socket, std::ostream* out) {
  // Indexed by the value of Kind, so the order must match the enum, and a new kind needs an entry
  // here or the lookup runs past the end.
  static const char* const kKinds[] = {"path", "abstract", "tcp"};
  *out << kKinds[static_cast<int>(socket.kind)] << " " << socket.name;
  if (socket.kind == DisplaySocket::Kind::kTcp) *out << ":" << socket.port;
}

namespace {

namespace fs = std::filesystem;
using Kind = DisplaySocket::Kind;

// The same name twice: Linux keeps abstract names apart from the file system, so one of these can
// answer while the other does not.
const DisplaySocket kX0Abstract{Kind::kAbstract, "/tmp/.X11-unix/X0", 0};
const DisplaySocket kX0Path{Kind::kPath, "/tmp/.X11-unix/X0", 0};

TEST(DisplayProbe, DosboxIsStartedOnlyWhereItCanBeSeen) {
  const struct {
    const char* what;
    const char* variable;  // set to ":0", or nothing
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
    // A null key cannot be made into a string, so rows without a variable skip this.
    if (c.variable != nullptr) display.variables[c.variable] = ":0";
    // Set in every row, so the unseen rows also show that a runtime folder alone does not count as
    // a display.
    display.variables["XDG_RUNTIME_DIR"] = "/run/user/1000";
    // The value ":0" serves both variables: as DISPLAY it leads to X0, as WAYLAND_DISPLAY to a
    // socket named ":0" in the runtime folder. Only the path form of X0 answers, so one of an X
    // display's two sockets is enough.
    display.answering = {kX0Path, {Kind::kPath, "/run/user/1000/:0", 0}};
    display.framebuffer_writable = c.framebuffer_writable;
    display.terminal = c.terminal;
    const int why = WhyDosboxCannotBeSeen(display);
    EXPECT_EQ(why == 0, c.seen) << c.what;
    if (!c.seen) {
      EXPECT_EQ(why, kNoDisplayLine) << c.what;
    }
  }
}

TEST(DisplayProbe, AnEmptyVariableCountsAsUnset) {
  FakeDisplay display;
  display.variables = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  EXPECT_EQ(WhyDosboxCannotBeSeen(display), kNoDisplayLine);
  EXPECT_TRUE(display.asked.empty());
}

// DISPLAY=:64 with no server behind it: DOSBox would start and show nothing.
TEST(DisplayProbe, ADisplayNamedThatDoesNotAnswerIsNoDisplay) {
  const struct {
    const char* what;
    const char* display;
    const char* wayland;
    bool answers;
  } cases[] = {
      {"an X server that is gone", ":64", "", false},
      {"a Wayland socket that is gone", "", "wayland-9", false},
      {"both gone", ":64", "wayland-9", false},
      {"X gone, Wayland there", ":64", "wayland-0", true},
      {"X there, Wayland gone", ":0", "wayland-9", true},
      {"a value no X client reads", "nonsense", "", false},
  };
  // One answering display is enough, whichever variable names it. "nonsense" yields no socket to
  // try, yet it must give the not-answering line, not the no-display line, because the variable is
  // set.
  for (const auto& c : cases) {
    FakeDisplay display;
    display.variables = {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"XDG_RUNTIME_DIR", "/run/user/7"}};
    display.answering = {kX0Abstract, {Kind::kPath, "/run/user/7/wayland-0", 0}};
    const int why = WhyDosboxCannotBeSeen(display);
    if (c.answers) {
      EXPECT_EQ(why, 0) << c.what;
    } else {
      EXPECT_EQ(why, kDisplayNotAnsweringLine) << c.what;
    }
  }
}

TEST(DisplayProbe, TheSocketsOfAnXDisplayAreThoseXClientsTry) {
  const struct {
    const char* display;
    std::vector<DisplaySocket> sockets;
  } cases[] = {
      {":0", {kX0Abstract, kX0Path}},
      {":0.1", {kX0Abstract, kX0Path}},
      {"unix:0", {kX0Abstract, kX0Path}},
      {"unix/:0", {kX0Abstract, kX0Path}},
      {":12", {{Kind::kAbstract, "/tmp/.X11-unix/X12", 0}, {Kind::kPath, "/tmp/.X11-unix/X12", 0}}},
      {"localhost:10.0", {{Kind::kTcp, "localhost", 6010}}},
      {"tcp/example.org:2", {{Kind::kTcp, "example.org", 6002}}},
      {"[::1]:1", {{Kind::kTcp, "::1", 6001}}},
      {"/private/tmp/launch-x/org.x:0", {{Kind::kPath, "/private/tmp/launch-x/org.x", 0}}},
      {"", {}},
      {"nonsense", {}},
      {":", {}},
      {":x", {}},
      {":0.", {}},
      {"host::0", {}},
      {":99999999", {}},
      {"host:60000", {}},
  };
  // Vectors compare in order, so the abstract socket must come before the path. A TCP port is 6000
  // plus the display number: "localhost:10.0" gives 6010 and the screen ".0" is dropped, while
  // "host:60000" would give 66000, above the highest port 65535, and so yields nothing.
  for (const auto& c : cases) EXPECT_EQ(XDisplaySockets(c.display), c.sockets) << c.display;
}

TEST(DisplayProbe, AWaylandSocketIsAPathOrANameInTheRuntimeFolder) {
  const std::vector<DisplaySocket> in_runtime{{Kind::kPath, "/run/user/5/wayland-0", 0}};
  const std::vector<DisplaySocket> a_path{{Kind::kPath, "/srv/w.sock", 0}};
  EXPECT_EQ(WaylandSockets("wayland-0", "/run/user/5"), in_runtime);
  EXPECT_EQ(WaylandSockets("/srv/w.sock", ""), a_path);
  EXPECT_TRUE(WaylandSockets("wayland-0", "").empty());
  EXPECT_TRUE(WaylandSockets("", "/run/user/5").empty());
}

// The host's probe on real sockets: one listening answers, one left behind by a
// server that ended (the file is still there) and a name with nothing do not.
TEST(DisplayProbe, TheHostsProbeConnectsToTheSocket) {
  const fs::path folder = fs::temp_directory_path() / ("display-probe-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // Returns the open descriptor, which the caller must close. Binding creates the socket's file;
  // only listening lets a client connect.
  const auto listen_at = [](const fs::path& path, bool listening) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    if (listening) {
      EXPECT_EQ(listen(fd, 1), 0);
    }
    return fd;
  };
  const int live = listen_at(folder / "live", true);
  // Closing the descriptor leaves the file behind, which is just what a server that ended leaves.
  close(listen_at(folder / "gone", false));
  const auto probe = MakeHostDisplayProbe();
  // Nobody calls accept: the kernel completes a connection into the listen queue, so a listening
  // socket is enough to answer.
  EXPECT_TRUE(probe->Answers({Kind::kPath, (folder / "live").string(), 0}));
  EXPECT_FALSE(probe->Answers({Kind::kPath, (folder / "gone").string(), 0}));
  EXPECT_FALSE(probe->Answers({Kind::kPath, (folder / "none").string(), 0}));
  EXPECT_FALSE(probe->Answers({Kind::kAbstract, (folder / "none").string(), 0}));
  EXPECT_FALSE(probe->Answers({Kind::kPath, std::string(200, 'x'), 0})) << "a name too long for a socket";
  close(live);
  fs::remove_all(folder);
}

TEST(DisplayProbe, TheHostsProbeConnectsOverTcpToAnAddressOrLocalhost) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so the kernel picks a free one at bind; getsockname below reads back
  // which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  const auto probe = MakeHostDisplayProbe();
  EXPECT_TRUE(probe->Answers({Kind::kTcp, "127.0.0.1", port}));
  EXPECT_TRUE(probe->Answers({Kind::kTcp, "localhost", port}));
  close(fd);
  EXPECT_FALSE(probe->Answers({Kind::kTcp, "127.0.0.1", port})) << "the server is gone";
  EXPECT_TRUE(probe->Answers({Kind::kTcp, "display.example", 6000})) << "a host name is not resolved";
}

TEST(DisplayProbe, TheRunScreensLinesFitOneRow) {
  // The length must stay below 80, so 79 bytes is the longest line that passes.
  for (const int number : {kNoDisplayLine, kDisplayNotAnsweringLine, kDosboxEndsWithCtrlCLine}) {
    const char* line = OwnLineEnglish(number);
    EXPECT_LT(std::string(line).size(), 80u) << line;
  }
}

}  // namespace
}  // namespace vek
