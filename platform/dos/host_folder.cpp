/*
 * Wraps statvfs, chdir and stat so that a failed call comes back as a plain value: -1, the errno
 * value or nothing.
 */
#include "platform/dos/host_folder.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace vek {

std::int64_t HostFreeSpace(const std::string& folder) {
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return -1;
  // f_bavail counts units of f_frsize bytes: 1000 units of 4096 give 4096000.
  const unsigned long long bytes =
      static_cast<unsigned long long>(info.f_bavail) * static_cast<unsigned long long>(info.f_frsize);
  constexpr unsigned long long kMax = static_cast<unsigned long long>(INT64_MAX);
  // Capped before the cast, which could otherwise give a negative number that reads as failure.
  return static_cast<std::int64_t>(bytes > kMax ? kMax : bytes);
}

int ChangeHostWorkingDirectory(const std::string& folder) { return chdir(folder.c_str()) == 0 ? 0 : errno; }

std::optional<FileIdentity> HostFileIdentity(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace vek
