#pragma once
// One UTF-8 character read from the front of some bytes, for the key decoder and the
// diagnostics alike. Only the form is checked (lead byte, continuation bytes);
// callers that must refuse overlong forms or surrogates look at the code point.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vek {

struct Utf8Character {
  char32_t code_point = 0;
  std::size_t length = 0;  // bytes, 1 to 4
};

inline std::optional<Utf8Character> LeadingUtf8Character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                             : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || text.size() < length) return std::nullopt;
  char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  return Utf8Character{cp, length};
}

}  // namespace vek
