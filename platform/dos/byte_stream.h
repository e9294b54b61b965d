#pragma once
// Reading a file's bytes in blocks. Every reader of the shell's own files reads
// through this rather than std::istream, so the shell never sets up (or links) the
// stream library and its locales.

#include <cstddef>
#include <string>

namespace vek {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Up to `size` bytes into `buffer`: the count read, 0 at the end, -1 on a read error.
  // Fewer than `size` only at the end of the file: readers take a short block as the last.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

// Bytes held in memory, read as a file.
class MemoryBytes : public ByteStream {
 public:
  explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  long Read(char* buffer, std::size_t size) override {
    const std::size_t count = bytes_.copy(buffer, size, next_);
    next_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
  std::size_t next_ = 0;
};

// The whole rest of a stream appended to `bytes`; false on a read error, with the
// bytes read before it kept.
inline bool ReadAllBytes(ByteStream& in, std::string& bytes) {
  char block[64 * 1024];
  for (;;) {
    const long count = in.Read(block, sizeof block);
    if (count < 0) return false;
    bytes.append(block, static_cast<std::size_t>(count));
    if (static_cast<std::size_t>(count) < sizeof block) return true;
  }
}

}  // namespace vek
