// The shell's memory under a burst of typed-ahead bytes: 64 MiB written to its
// terminal while the title animation runs (the pauses read the terminal and queue
// what comes), then read away at the prompt. The bytes are NULs, which are no key,
// so the shell stays where it is. Its peak resident size (VmHWM) is read before the
// burst and after it. An argument names another shell to run in its place (an
// earlier build, for a comparison).
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "bench/startup/pty_session.h"

namespace {

using vek::bench::PtySession;

constexpr std::size_t kBurstBytes = 64u << 20;
constexpr int kQuietMs = 300;
constexpr int kLimitMs = 10000;
// The queue is bounded: the burst may add little more than the reads' buffers.
constexpr double kMostGrowthMiB = 1.0;

// VmHWM of the process in KiB; -1 when /proc does not tell.
long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  vek::bench::SetTerminalEnvironment();
  std::string why;
  const std::string shell = argc > 1 ? argv[1] : VEKSHELL_BINARY;
  std::unique_ptr<PtySession> session =
      PtySession::Start(VEKSHELL_DEMO_DIR, vek::bench::ExecProgram({shell}), why);
  if (!session) {
    std::printf("cannot run: %s\n", why.c_str());
    return 0;
  }
  if (!session->ReadUntilQuiet(kQuietMs, kLimitMs)) {
    std::printf("FAILED: the set choice did not come to rest\n");
    return 1;
  }
  const long before = PeakKib(session->Pid());
  if (before < 0) {
    std::printf("cannot run: /proc/<pid>/status is not readable here\n");
    session->Stop();
    return 0;
  }
  session->Type("\r");
  // Written from a thread of its own: the shell must be read meanwhile, or its
  // frames would block it.
  const int input = dup(session->Master());
  const auto began = vek::bench::BenchClock::now();
  std::atomic<bool> written{false};
  std::thread typist([input, &written] {
    const std::string chunk(64 * 1024, '\0');
    for (std::size_t sent = 0; sent < kBurstBytes;) {
      const ssize_t n = write(input, chunk.data(), chunk.size());
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    written = true;
  });
  while (!written && session->ReadFor(100)) {
  }
  typist.join();
  close(input);
  const double seconds = vek::bench::Milliseconds(vek::bench::BenchClock::now() - began) / 1000.0;
  session->ReadUntilQuiet(kQuietMs, kLimitMs);
  const long after = PeakKib(session->Pid());
  const bool prompt = session->PlainText().find("Press any key") != std::string::npos;
  session->Stop();

  const double growth = static_cast<double>(after - before) / 1024.0;
  std::printf("64 MiB of NULs typed during the title animation (pty 80x25, TERM=xterm), taken in %.1f s\n", seconds);
  std::printf("  peak resident size (VmHWM): %.2f MiB before, %.2f MiB after: %+.2f MiB (at most %.1f)\n",
              before / 1024.0, after / 1024.0, growth, kMostGrowthMiB);
  if (!prompt) std::printf("  note: the title's prompt was not seen after the burst\n");
  return growth > kMostGrowthMiB ? 1 : 0;
}
