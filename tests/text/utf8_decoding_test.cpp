#include "platform/text/utf8_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

struct DecodingCase {
  const char* name;
  std::string bytes;
  bool valid;
  std::vector<char32_t> code_points;  // when valid
  std::size_t bad_offset;             // when not
};

// Every malformed form is refused at its first byte, as an editor refuses it; what
// is well formed gives each code point once, four-byte forms included.
TEST(Utf8Decoding, WellFormedAndMalformedBytes) {
  const DecodingCase kCases[] = {
      {"Empty", "", true, {}, 0},
      {"EveryLength", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true, {U'a', 0xE4, 0x20AC, 0x1F600}, 0},
      {"LargestCodePoint", "\xF4\x8F\xBF\xBF", true, {0x10FFFF}, 0},
      {"Overlong", "ab\xC0\xAF", false, {}, 2},
      {"OverlongThreeBytes", "\xE0\x80\xAF", false, {}, 0},
      {"Surrogate", "x\xED\xA0\x80", false, {}, 1},
      {"BeyondTheLast", "\xF4\x90\x80\x80", false, {}, 0},
      {"LoneContinuation", "a\x80", false, {}, 1},
      {"CutAtTheEnd", "ab\xE2\x82", false, {}, 2},
      {"CutByAnAsciiByte", "\xE2\x82z", false, {}, 0},
      {"NoLeadByteForm", "\xC3\xA4\xFF", false, {}, 2},
  };
  for (const DecodingCase& c : kCases) {
    const Utf8Decoding decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.valid, c.valid) << c.name;
    if (c.valid) {
      EXPECT_EQ(decoded.code_points, c.code_points) << c.name;
    } else {
      EXPECT_EQ(decoded.bad_offset, c.bad_offset) << c.name;
    }
  }
}

// More text than one pass of the decoder holds: nothing lost or doubled where one
// pass ends and the next begins, and a fault far in is placed by its byte.
TEST(Utf8Decoding, LongTextKeepsEveryCodePointAndThePlaceOfAFault) {
  constexpr std::size_t kCharacters = 50000;
  std::string bytes;
  std::vector<char32_t> expected;
  for (std::size_t i = 0; i < kCharacters; ++i) {
    if (i % 3 == 0) {
      bytes += "\xE2\x82\xAC";
      expected.push_back(0x20AC);
    } else {
      bytes += static_cast<char>('a' + i % 26);
      expected.push_back(static_cast<char32_t>('a' + i % 26));
    }
  }
  const Utf8Decoding decoded = DecodeUtf8(bytes);
  ASSERT_TRUE(decoded.valid);
  EXPECT_EQ(decoded.code_points, expected);

  const std::size_t good = bytes.size();
  const Utf8Decoding broken = DecodeUtf8(bytes + "\xC3(" + bytes);
  EXPECT_FALSE(broken.valid);
  EXPECT_EQ(broken.bad_offset, good);
}

}  // namespace
}  // namespace vek
