#pragma once
// The few host calls the DOS layer needs beyond paths and folder listings.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/types.h"

namespace vek {

// Bytes available to an unprivileged user on the folder's file system; -1 when
// it cannot be queried.
std::int64_t HostFreeSpace(const std::string& folder);

// Makes the folder the process's working directory, so that a started child
// inherits it. Returns 0 or the errno value.
int ChangeHostWorkingDirectory(const std::string& folder);

// Device and inode of the file a path names, links followed; nothing when it
// cannot be queried.
std::optional<FileIdentity> HostFileIdentity(const std::string& path);

}  // namespace vek
