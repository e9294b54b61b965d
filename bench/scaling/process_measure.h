// One run of a whole program, as the benchmarks of growth measure it: its wall time
// and its peak memory (ru_maxrss), its standard output sent to a file or thrown away.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vek::bench {

struct Measure {
  double seconds = -1;
  double max_rss_mib = 0;
  int status = -1;
};

// `args[0]` is found on PATH when it has no slash; an empty `out` is /dev/null.
inline Measure MeasureRun(const std::vector<std::string>& args, const std::filesystem::path& out = {}) {
  Measure measure;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int raw = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &raw, 0, &usage) != child) return measure;
  measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measure.max_rss_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  measure.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return measure;
}

}  // namespace vek::bench
