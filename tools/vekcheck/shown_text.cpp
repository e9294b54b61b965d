#include "tools/vekcheck/shown_text.h"

#include "platform/term/cp437.h"

namespace vek {

// Control codes come out as their PC glyphs, so a stray byte in a catalogue file can
// never act on the terminal that shows the report.
std::string Shown(const Text& text) { return Cp437ToUtf8(text); }

std::string Quoted(const Text& text) { return "\"" + Shown(text) + "\""; }

}  // namespace vek
