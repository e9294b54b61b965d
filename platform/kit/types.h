#pragma once
// Basic types of the text screen: catalogue text is CP437 bytes, kept as bytes.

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

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// PC attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
inline constexpr Byte MakeAttribute(int foreground, int background) {
  return static_cast<Byte>((foreground & 0x0F) | ((background & 0x07) << 4));
}

}  // namespace vek
