#include "platform/text/transliteration.h"

#include <gtest/gtest.h>

#include <optional>

namespace vek {
namespace {

struct FormCase {
  char32_t code_point;
  std::optional<Text> form;
};

// A dash of any width is one hyphen, so a line keeps its width; other characters
// take the C library's form, but only where it is printable and not its "?".
TEST(Transliteration, NearestFormsAndTheirLimits) {
  const FormCase kCases[] = {
      {0x2010, Text("-")},     {0x2013, Text("-")}, {0x2014, Text("-")},   {0x2015, Text("-")},
      {0x2212, Text("-")},     {0x20AC, Text("EUR")}, {0x201C, Text("\"")}, {0x2019, Text("'")},
      {0x2192, Text("->")},    {0x4E2D, std::nullopt}, {0x1F600, std::nullopt},
  };
  for (const FormCase& c : kCases) {
    EXPECT_EQ(NearestCp437Form(c.code_point), c.form) << std::hex << static_cast<unsigned>(c.code_point);
  }
}

// Whatever the library gives, no form holds a control byte: a form is written into
// a catalogue line, where a control would move the cursor or end the file.
TEST(Transliteration, NoFormHoldsAControlByte) {
  for (char32_t cp = 0x2000; cp < 0x2200; ++cp) {
    const std::optional<Text> form = NearestCp437Form(cp);
    if (!form) continue;
    EXPECT_FALSE(form->empty()) << std::hex << static_cast<unsigned>(cp);
    for (unsigned char ch : *form) {
      EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << std::hex << static_cast<unsigned>(cp);
    }
  }
}

}  // namespace
}  // namespace vek
