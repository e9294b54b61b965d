#include "tools/vekcheck/shown_text.h"

#include "platform/text/cp437.h"

namespace vek {

// Control codes come out as their PC glyphs, so a stray byte in a catalogue file can
// never act on the terminal that shows the report.
std::string Shown(const Text& text) { return Cp437ToUtf8(text); }

// Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about a copy that
// "\"" + std::string && makes, which -Werror turns into a failed build.
std::string Quoted(const Text& text) {
  std::string quoted = "\"";
  quoted += Shown(text);
  quoted += '"';
  return quoted;
}

}  // namespace vek
