#include "platform/base/diagnostic.h"

#include <cstdio>

#include "platform/base/utf8_character.h"

namespace vek {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  char code[5];
  std::snprintf(code, sizeof code, "\\x%02x", byte);
  out += code;
}

// Length of the valid UTF-8 character at the start of text that is no C1 control;
// 0 when there is none.
std::size_t PrintableUtf8Length(std::string_view text) {
  const auto character = LeadingUtf8Character(text);
  if (!character || character->length < 2) return 0;
  const char32_t cp = character->code_point;
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[character->length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (cp < 0xA0) return 0;  // C1 controls, ESC's 8-bit twins among them
  return character->length;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0x80 ? PrintableUtf8Length(text.substr(i)) : 0;
    if (length == 0) {
      AppendEscaped(out, byte);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string DiagnosticLine(std::string_view text) { return "vekshell: " + EscapeControls(text) + "\n"; }

}  // namespace vek
