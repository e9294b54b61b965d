#pragma once
// What /proc tells of other processes. A process may end between being found and
// being read; reading its files then fails (a stream would throw), and a process
// that is gone is simply gone: its files read as empty.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace vek::test_support {

// The whole of /proc/PID/NAME; empty when the process is gone, also part way.
inline std::string ProcFile(pid_t pid, const char* name) {
  if (pid <= 0) return {};
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  char block[4096];
  for (;;) {
    const ssize_t count = ::read(fd, block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) bytes.clear();
    if (count <= 0) break;
    bytes.append(block, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

// The start of /proc/PID/stat after the command name.
struct ProcessStat {
  char state = 0;  // 'Z': ended, not yet reaped
  pid_t parent = 0;
  pid_t group = 0;
};

// Nothing when the process is gone.
inline std::optional<ProcessStat> StatOf(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  const std::size_t after_name = stat.rfind(") ");
  if (after_name == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(after_name + 2));
  ProcessStat read;
  if (!(fields >> read.state >> read.parent >> read.group)) return std::nullopt;
  return read;
}

// A process that has ended is gone or, not yet reaped, a zombie.
inline bool Running(pid_t pid) {
  const auto stat = StatOf(pid);
  return stat && stat->state != 'Z';
}

// Every process there is now.
inline std::vector<pid_t> ProcessIds() {
  std::vector<pid_t> pids;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) pids.push_back(std::stoi(name));
  }
  return pids;
}

}  // namespace vek::test_support
