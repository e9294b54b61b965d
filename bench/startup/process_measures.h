// Measures of whole processes shared by the benchmarks: both sides of a comparison
// are timed and read the same way.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vek::bench {

// Starts argv with standard output to `out` (when given) and waits; the time in ms
// from the start to the end, or a negative time when it failed.
double RunProcess(std::vector<std::string> args, const std::filesystem::path& out);

// A "Name:  value kB" line of a /proc status file, -1 when missing.
double StatusKib(const std::string& status_path, const char* name);
double StatusKib(pid_t pid, const char* name);

// Reads exactly `size` bytes; false on an early end or an error.
bool ReadExactly(int fd, void* bytes, std::size_t size);

}  // namespace vek::bench
