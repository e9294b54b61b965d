#pragma once
// UTF-8 bytes to code points through the C library's iconv, which rejects every
// malformed form (overlong, surrogate, cut sequence) the way editors do.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vek {

struct Utf8Decoding {
  bool valid = false;
  std::vector<char32_t> code_points;  // complete only when valid
  std::size_t bad_offset = 0;         // byte offset of the first malformed sequence
};

Utf8Decoding DecodeUtf8(std::string_view bytes);

}  // namespace vek
