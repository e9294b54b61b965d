/*
 * Checks that control characters in diagnostic text are spelled out as \xNN and that a diagnostic
 * line starts with the program's name.
 */
#include "platform/base/diagnostic.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vek {
namespace {

TEST(Diagnostic, ControlCharactersAreShownNotObeyed) {
  // U+009B is escaped byte by byte, while U+00A0, just past the C1 range, is kept. The literals
  // are split before "2J" because the hex escape would otherwise take in the 2.
  const std::pair<std::string, std::string> kCases[] = {
      {"plain C:\\DEMO text", "plain C:\\DEMO text"},
      {"title \x1b]2;PWNED\x07 set", "title \\x1b]2;PWNED\\x07 set"},
      {"line\nbreak\r\ttab", "line\\x0abreak\\x0d\\x09tab"},
      {"del\x7f", "del\\x7f"},
      {"Größe ✓", "Größe ✓"},
      {"c1 \xc2\x9b" "2J", "c1 \\xc2\\x9b2J"},      // CSI as a UTF-8 C1 control
      {"raw \x9b" "2J", "raw \\x9b2J"},              // CSI as a lone 8-bit byte
      {"cut \xc3", "cut \\xc3"},
      {"overlong \xc0\x9b", "overlong \\xc0\\x9b"},
      {"nbsp \xc2\xa0.", "nbsp \xc2\xa0."},
  };
  for (const auto& [text, shown] : kCases) EXPECT_EQ(EscapeControls(text), shown) << shown;
}

TEST(Diagnostic, OneLineNamingTheProgramOnce) {
  EXPECT_EQ(DiagnosticLine("TERM \x1b[31m"), "vekshell: TERM \\x1b[31m\n");
}

}  // namespace
}  // namespace vek
