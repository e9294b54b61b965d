#pragma once
// Strict UTF-8 read in place, for the tools that pass over whole files: what
// DecodeUtf8 accepts and rejects (no overlong form, no surrogate, nothing above
// U+10FFFF, no cut sequence), without a call into the C library per block and
// without a vector of code points.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vek {

struct Utf8Step {
  char32_t code_point = 0;
  std::size_t length = 0;  // 0: no valid sequence starts here
};

// The sequence of two bytes or more that starts at `at`.
inline Utf8Step MultibyteStepAt(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  const std::size_t left = bytes.size() - at;
  const unsigned char lead = p[0];
  const auto tail = [&](std::size_t i) { return (p[i] & 0xC0) == 0x80; };
  if (lead < 0xC2) return {};
  if (lead < 0xE0) {
    if (left < 2 || !tail(1)) return {};
    return {static_cast<char32_t>((lead & 0x1F) << 6 | (p[1] & 0x3F)), 2};
  }
  if (lead < 0xF0) {
    if (left < 3 || !tail(1) || !tail(2)) return {};
    if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F)) return {};
    return {static_cast<char32_t>((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
  }
  if (lead < 0xF5) {
    if (left < 4 || !tail(1) || !tail(2) || !tail(3)) return {};
    if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F)) return {};
    return {static_cast<char32_t>((lead & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F)),
            4};
  }
  return {};
}

// Where the first byte above 7Fh stands; the size when there is none. What comes
// before it is ASCII, valid UTF-8 that needs no decoding. Eight bytes at a time.
inline std::size_t AsciiLength(std::string_view bytes) {
  std::size_t i = 0;
  while (i + 8 <= bytes.size()) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if ((word & 0x8080808080808080ULL) != 0) break;
    i += 8;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

// Where the first byte stands that starts no valid sequence; the size when all
// of `bytes` is valid UTF-8.
inline std::size_t ValidUtf8Length(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    i += AsciiLength(bytes.substr(i));
    if (i == size) break;
    // The two-byte form, most of what a European text holds beyond ASCII, at once.
    if (p[i] >= 0xC2 && p[i] < 0xE0 && i + 1 < size && (p[i + 1] & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    const std::size_t length = MultibyteStepAt(bytes, i).length;
    if (length == 0) return i;
    i += length;
  }
  return size;
}

}  // namespace vek
