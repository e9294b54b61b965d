#pragma once
// The basic types every layer shares: catalogue text is CP437 bytes, kept as bytes.

#include <cstdint>
#include <string>

namespace vek {

using Byte = std::uint8_t;
// A text of CP437 bytes. std::string holds any byte, NUL included.
using Text = std::string;

// A host file as the file system knows it, links followed: two names with the same
// device and inode are one file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

}  // namespace vek
