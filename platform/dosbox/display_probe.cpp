/*
 * Decides whether a DOSBox window could be seen, from environment variables, the terminal and
 * framebuffer, and the display servers' sockets. WhyDosboxCannotBeSeen reads these through a
 * DisplayProbe, has XDisplaySockets and WaylandSockets turn the variables into places to try, and
 * is content with the first that answers. The host's probe tries a place with a non-blocking
 * connect, waits for it until a deadline and closes the descriptor without sending a byte. Turning
 * a variable into sockets reads nothing from the system, so it gives the same result under a fake
 * probe.
 */
#include "platform/dosbox/display_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/own_lines.h"

namespace vek {
namespace {

// Long enough for a server over ssh -X on a slow link; short enough that a display
// that is gone delays the run screen's line only a moment.
constexpr auto kAnswerDeadline = std::chrono::milliseconds(1500);
constexpr int kFirstXPort = 6000;

// At most five digits, so the number stays within 99999: atoi cannot overflow, nor can the sum
// with kFirstXPort.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "N" or "N.S": the display's number N; -1 when it is neither.
int DisplayNumber(std::string_view text) {
  // "10.0" gives 10: the screen number after the dot is checked, then dropped. "1." gives -1, as
  // nothing follows its dot.
  const std::size_t dot = text.find('.');
  if (dot != std::string_view::npos && !AllDigits(text.substr(dot + 1))) return -1;
  const std::string_view number = text.substr(0, dot);
  return AllDigits(number) ? std::atoi(std::string(number).c_str()) : -1;
}

// A Linux virtual console, as opposed to a pseudo-terminal or a serial line.
bool IsVirtualConsole(std::string_view device) {
  // "/dev/tty2" passes; "/dev/tty" alone fails on its length and "/dev/ttyS0" on its letter.
  constexpr std::string_view kPrefix = "/dev/tty";
  if (device.size() <= kPrefix.size() || device.substr(0, kPrefix.size()) != kPrefix) return false;
  return device.substr(kPrefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// Tries the sockets in order and stops at the first answer. Each may use up a deadline of its own;
// an empty list gives false.
bool AnyAnswers(const DisplayProbe& probe, const std::vector<DisplaySocket>& sockets) {
  for (const DisplaySocket& socket : sockets) {
    if (probe.Answers(socket)) return true;
  }
  return false;
}

// Milliseconds left, never below 0, since poll takes a negative timeout as a wait without end.
int Remaining(std::chrono::steady_clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A connection begun on a non-blocking socket is made by the deadline.
bool Connected(int fd, int result, std::chrono::steady_clock::time_point end) {
  // Below this line errno must still be the one connect set, so callers pass connect's result
  // straight in, with no other call between.
  if (result == 0) return true;
  // A local server whose queue is full is there all the same.
  if (errno == EAGAIN) return true;
  // An interrupted connect goes on in the background, so EINTR is waited out like EINPROGRESS
  // instead of connecting again.
  if (errno != EINPROGRESS && errno != EINTR) return false;
  pollfd wait{fd, POLLOUT, 0};
  for (;;) {
    // The time left is worked out anew in each round, so a stream of signals cannot stretch the
    // wait past the deadline.
    const int ready = poll(&wait, 1, Remaining(end));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // A socket turns writable when its connection fails too; only SO_ERROR tells a refusal from
    // success.
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
}

bool LocalAnswers(const DisplaySocket& socket, std::chrono::steady_clock::time_point end) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const bool abstract = socket.kind == DisplaySocket::Kind::kAbstract;
  const std::size_t offset = abstract ? 1 : 0;  // an abstract name follows a zero byte
  // Equality is refused as well, which leaves a path room for its closing zero.
  if (socket.name.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, socket.name.data(), socket.name.size());
  // In an abstract name every byte within the length counts, so a closing zero would make it
  // another name. For "/tmp/.X11-unix/X0", 17 characters, both kinds come to 18 bytes of sun_path:
  // a leading zero and the name, or the name and a closing zero.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + socket.name.size() +
                                             (abstract ? 0 : 1));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = Connected(fd, connect(fd, reinterpret_cast<const sockaddr*>(&address), length), end);
  close(fd);
  return answered;
}

// The shell is linked statically, where the resolver would need the shared
// libraries of the C library it was built with: only an address and localhost are
// tried, and a server named by another host name is taken as there.
bool TcpAnswers(const DisplaySocket& socket, std::chrono::steady_clock::time_point end) {
  std::vector<std::string> addresses{socket.name};
  if (socket.name == "localhost") addresses = {"127.0.0.1", "::1"};
  bool numeric = false;
  for (const std::string& address : addresses) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(static_cast<std::uint16_t>(socket.port));
      length = sizeof *v4;
    } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(static_cast<std::uint16_t>(socket.port));
      length = sizeof *v6;
    } else {
      continue;
    }
    // Set before the socket is made: an address whose socket cannot be created counts as not
    // answering, not as a host name left untried.
    numeric = true;
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    const bool answered = Connected(fd, connect(fd, reinterpret_cast<const sockaddr*>(&storage), length), end);
    close(fd);
    if (answered) return true;
  }
  return !numeric;
}

class HostDisplayProbe : public DisplayProbe {
 public:
  std::string Variable(const char* name) const override {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  }
  bool FramebufferWritable() const override { return access("/dev/fb0", W_OK) == 0; }
  std::string TerminalDevice() const override {
    // Standard input is asked first; when it is redirected, standard output may still name the
    // terminal.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
      if (const char* name = ttyname(fd)) return name;
    }
    return "";
  }
  // The deadline is fixed once for each socket, so the two addresses of localhost share the 1500
  // ms.
  bool Answers(const DisplaySocket& socket) const override {
    const auto end = std::chrono::steady_clock::now() + kAnswerDeadline;
    return socket.kind == DisplaySocket::Kind::kTcp ? TcpAnswers(socket, end) : LocalAnswers(socket, end);
  }
};

}  // namespace

// Splits at the last colon, so the colons of an IPv6 host stay in the host: "[::1]:2" loses its
// brackets and gives host "::1", port 6002. "tcp/:1" has a protocol but no host and gives
// localhost, port 6001. For a path the number must be well formed but is otherwise ignored.
std::vector<DisplaySocket> XDisplaySockets(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return {};
  const int number = DisplayNumber(std::string_view(display).substr(colon + 1));
  if (number < 0) return {};
  std::string host = display.substr(0, colon);
  if (!host.empty() && host.front() == '/') return {{DisplaySocket::Kind::kPath, host, 0}};
  std::string protocol;
  if (const std::size_t slash = host.find('/'); slash != std::string::npos) {
    protocol = host.substr(0, slash);
    host.erase(0, slash + 1);
  }
  if (!host.empty() && host.back() == ':') return {};  // DECnet's "host::N"
  if (protocol == "unix" || protocol == "local" || (protocol.empty() && (host.empty() || host == "unix"))) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    return {{DisplaySocket::Kind::kAbstract, path, 0}, {DisplaySocket::Kind::kPath, path, 0}};
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) host = "localhost";
  // Ports end at 65535, so the highest display over TCP is 59535. Local sockets have returned
  // above and know no such limit.
  if (kFirstXPort + number > 65535) return {};
  return {{DisplaySocket::Kind::kTcp, host, kFirstXPort + number}};
}

// "wayland-0" with "/run/user/1000" gives "/run/user/1000/wayland-0". The empty test must stay
// first, as front() needs a character.
std::vector<DisplaySocket> WaylandSockets(const std::string& wayland_display, const std::string& runtime_folder) {
  if (wayland_display.empty()) return {};
  if (wayland_display.front() == '/') return {{DisplaySocket::Kind::kPath, wayland_display, 0}};
  if (runtime_folder.empty()) return {};
  return {{DisplaySocket::Kind::kPath, runtime_folder + "/" + wayland_display, 0}};
}

// The checks that cannot wait come first and the sockets last. An empty DISPLAY holds no colon and
// so yields no sockets, which lets WAYLAND_DISPLAY decide alone.
int WhyDosboxCannotBeSeen(const DisplayProbe& probe) {
  if (!probe.Variable("SDL_VIDEODRIVER").empty()) return 0;
  if (probe.FramebufferWritable() && IsVirtualConsole(probe.TerminalDevice())) return 0;
  const std::string x = probe.Variable("DISPLAY");
  const std::string wayland = probe.Variable("WAYLAND_DISPLAY");
  if (x.empty() && wayland.empty()) return kNoDisplayLine;
  if (AnyAnswers(probe, XDisplaySockets(x))) return 0;
  if (AnyAnswers(probe, WaylandSockets(wayland, probe.Variable("XDG_RUNTIME_DIR")))) return 0;
  return kDisplayNotAnsweringLine;
}

std::unique_ptr<DisplayProbe> MakeHostDisplayProbe() { return std::make_unique<HostDisplayProbe>(); }

}  // namespace vek
