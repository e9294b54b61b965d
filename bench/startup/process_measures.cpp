/*
 * Runs a command to its end and times it on the steady clock, picks single figures out of /proc
 * status files, and reads a fixed number of bytes from a descriptor. The functions share no state
 * and report failure only through a negative number or false.
 */
#include "bench/startup/process_measures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace vek::bench {

double RunProcess(std::vector<std::string> args, const std::filesystem::path& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!out.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<char*> argv;
  // The pointers lead into args, a copy owned by this call, so they stay valid until it returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  int status = 0;
  bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  if (started) waitpid(pid, &status, 0);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  // Death by a signal or a non-zero exit also gives -1, so a grep that matches nothing (exit 1)
  // counts as failed.
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double StatusKib(const std::string& status_path, const char* name) {
  std::FILE* file = std::fopen(status_path.c_str(), "r");
  if (file == nullptr) return -1;
  char line[256];
  double value = -1;
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, file) != nullptr) {
    // The colon keeps a name from matching a longer one that begins with it; strtod skips the
    // blanks and stops at the unit, so "VmHWM:  5120 kB" gives 5120.
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') value = std::strtod(line + length + 1, nullptr);
  }
  std::fclose(file);
  return value;
}

double StatusKib(pid_t pid, const char* name) {
  return StatusKib("/proc/" + std::to_string(pid) + "/status", name);
}

bool ReadExactly(int fd, void* bytes, std::size_t size) {
  char* at = static_cast<char*>(bytes);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, at + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace vek::bench
