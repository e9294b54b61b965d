/*
 * Runs programs in the background, among them an X server, and turns window dumps into RGB pixels.
 * VirtualDisplay starts Xvfb through BackgroundProgram, handing it the write end of a pipe, and
 * waits for the display number to come back. That name is what ShootWindow needs to run xwd, whose
 * output ParseXwd decodes. Each BackgroundProgram owns its child process until the destructor has
 * ended it.
 */
#include "tests/terminal/matrix/x_display.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/terminal/tmux_session.h"

extern char** environ;

namespace vek::testing {

namespace {

constexpr auto kGraceBeforeKill = 3s;

// The caller makes sure that four bytes exist at the offset. The cast keeps bytes from 80h up from
// turning negative and spoiling the higher bits.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

int LowestBit(std::uint32_t mask) {
  int bit = 0;
  while (bit < 32 && (mask & (1u << bit)) == 0) ++bit;
  return bit;
}

}  // namespace

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                                     int extra_fd) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  entries.insert(entries.end(), environment.begin(), environment.end());
  std::vector<char*> env;
  // Pointers are taken only once the list is complete, because a growing vector moves its strings.
  // The strings must then live until the spawn call returns.
  for (std::string& entry : entries) env.push_back(entry.data());
  env.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy is made in the child only; the caller still owns extra_fd and closes it.
  if (extra_fd >= 0) posix_spawn_file_actions_adddup2(&actions, extra_fd, 3);
  // A failed spawn may leave any value in pid_, so -1 is set for Started() and the destructor to
  // rely on.
  if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

BackgroundProgram::~BackgroundProgram() {
  // Without this check, kill with -1 would signal every process the test may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kGraceBeforeKill;
  int status = 0;
  // Zero means the child still runs. Any other result ends the loop, with the child reaped or no
  // longer there to wait for.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
}

VirtualDisplay::VirtualDisplay(std::chrono::milliseconds patience) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // The server listens on the abstract socket only, so it leaves no file behind,
  // and writes the display number it found free to descriptor 3.
  server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "640x400x24", "-nolisten", "tcp",
                                           "-nolisten", "unix", "-nolock"},
                  std::vector<std::string>{}, fds[1]);
  // With the parent's write end closed, read reports end of file if the server exits early,
  // instead of the wait using up all its patience.
  close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // The number may arrive in pieces, so only the newline completes it: "9" and then "9\n" give
  // ":99". The time left is worked out anew each round, so patience limits the whole wait.
  while (server_->Started() && number.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[16];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
}

std::optional<Screenshot> ShootWindow(const std::string& display, const std::string& title) {
  const CommandResult dump = RunProgram({"xwd", "-display", display, "-name", title, "-silent"});
  if (dump.status != 0) return std::nullopt;
  return ParseXwd(dump.output);
}

std::optional<Screenshot> ParseXwd(const std::string& bytes) {
  constexpr std::size_t kHeaderFields = 25;
  constexpr std::size_t kColourEntryBytes = 12;
  if (bytes.size() < kHeaderFields * 4) return std::nullopt;
  auto field = [&](std::size_t index) { return BigEndian32(bytes, index * 4); };
  const std::uint32_t header_size = field(0);
  const bool zpixmap = field(2) == 2;
  const std::uint32_t width = field(4);
  const std::uint32_t height = field(5);
  const bool most_significant_first = field(7) == 1;
  const std::uint32_t bits_per_pixel = field(11);
  const std::uint32_t bytes_per_line = field(12);
  const bool true_colour = field(13) == 4;
  const std::uint32_t masks[3] = {field(14), field(15), field(16)};
  const std::uint32_t colours = field(19);
  if (!zpixmap || !true_colour || bits_per_pixel != 32 || width == 0 || height == 0) return std::nullopt;
  // The header size includes the window name, and the colour table follows: 120 + 256 x 12 puts
  // the first pixel at 3192.
  const std::size_t start = header_size + colours * kColourEntryBytes;
  // A line may be longer than its pixels, so offsets step by bytes_per_line, not by width x 4.
  if (bytes_per_line < width * 4 || start + std::size_t{bytes_per_line} * height > bytes.size()) return std::nullopt;
  Screenshot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.pixels.reserve(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + std::size_t{y} * bytes_per_line + std::size_t{x} * 4;
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        // With the least significant byte first, 56 34 12 00 is read backwards into 00123456h.
        const auto byte = static_cast<unsigned char>(bytes[at + (most_significant_first ? i : 3 - i)]);
        value = (value << 8) | byte;
      }
      std::uint32_t rgb = 0;
      // The masks come in the order red, green, blue, so the result is 0xRRGGBB wherever the
      // visual keeps its channels: a red mask of FF0000h shifts by 16.
      for (std::uint32_t mask : masks) rgb = (rgb << 8) | (((value & mask) >> LowestBit(mask)) & 0xFF);
      shot.pixels.push_back(rgb);
    }
  }
  return shot;
}

}  // namespace vek::testing
