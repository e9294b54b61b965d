#include "tools/vekcheck/shown_text.h"

#include "platform/base/diagnostic.h"
#include "platform/text/cp437.h"

namespace vek {

namespace {

constexpr bool NoGlyphIsAControl() {
  for (const char32_t glyph : kCp437ToUnicode) {
    if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) return false;
  }
  return true;
}

}  // namespace

// Control codes come out as their PC glyphs, so a stray byte in a catalogue file can
// never act on the terminal that shows the report; the table is checked for it here,
// once, rather than each text escaped again.
static_assert(NoGlyphIsAControl());
std::string Shown(const Text& text) { return Cp437ToUtf8(text); }

std::string ShownHostName(std::string_view name) { return EscapeControls(name); }

// Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about a copy that
// "\"" + std::string && makes, which -Werror turns into a failed build.
std::string Quoted(const Text& text) {
  std::string quoted = "\"";
  quoted += Shown(text);
  quoted += '"';
  return quoted;
}

}  // namespace vek
