#pragma once
// Reading a file's bytes in blocks. The shell's own run path reads through this
// rather than std::istream, so it never sets up the stream library's locale.

#include <cstddef>
#include <istream>
#include <memory>

namespace vek {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Up to `size` bytes into `buffer`: the count read, 0 at the end, -1 on a read error.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

// A std::istream read as a ByteStream, for sources that hand out streams. A stream
// set to throw on failure throws through Read.
class IstreamBytes : public ByteStream {
 public:
  explicit IstreamBytes(std::istream& in) : in_(in) {}
  explicit IstreamBytes(std::unique_ptr<std::istream> owned) : in_(*owned), owned_(std::move(owned)) {}
  long Read(char* buffer, std::size_t size) override {
    in_.read(buffer, static_cast<std::streamsize>(size));
    if (in_.bad()) return -1;
    return static_cast<long>(in_.gcount());
  }

 private:
  std::istream& in_;
  std::unique_ptr<std::istream> owned_;
};

}  // namespace vek
