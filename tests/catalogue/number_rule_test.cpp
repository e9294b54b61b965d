#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalogue/numbered_line.h"

namespace vek {
namespace {

struct NumberCase {
  const char* text;
  std::optional<std::int32_t> int16;  // as a key or count
  std::optional<std::int32_t> int32;  // as SpaceNeeded
};

const NumberCase kNumberCases[] = {
    {"3", 3, 3},
    {"   3", 3, 3},             // leading blanks skipped
    {"3 ", {}, {}},             // a trailing blank fails
    {"", {}, {}},
    {"   ", {}, {}},
    {"+10", 10, 10},
    {"-5", -5, -5},
    {"- 5", {}, {}},            // blanks only before the sign
    {"+", {}, {}},
    {"-", {}, {}},
    {"$FF", 255, 255},
    {"$ff", 255, 255},
    {"-$10", -16, -16},
    {"$", {}, {}},
    {"$G", {}, {}},
    {"$-1", {}, {}},
    {"1A", {}, {}},             // hex digits need the "$"
    {"\t3", {}, {}},            // only the space character is a blank
    {"3x", {}, {}},
    {"0x10", {}, {}},
    {"007", 7, 7},
    {"32767", 32767, 32767},
    {"32768", {}, 32768},       // beyond 16 bits
    {"-32768", -32768, -32768},
    {"-32769", {}, -32769},
    {"$7FFF", 32767, 32767},
    {"$8000", {}, 32768},
    {"$FFFF", {}, 65535},
    {"2147483647", {}, 2147483647},
    {"2147483648", {}, {}},
    {"-2147483648", {}, INT32_MIN},
    {"$7FFFFFFF", {}, 2147483647},
    {"$FFFFFFFF", {}, {}},
    {"99999999999999999999999999", {}, {}},  // no overflow on long digit runs
    {"250 KB", {}, {}},
    {"250000", {}, 250000},
};

TEST(NumberRule, ConvertsByTheTypesRange) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    const auto as16 = ConvertInt16(c.text);
    EXPECT_EQ(as16.has_value(), c.int16.has_value());
    if (as16 && c.int16) {
      EXPECT_EQ(*as16, *c.int16);
    }
    EXPECT_EQ(ConvertInt32(c.text), c.int32);
  }
}

struct KeyCase {
  const char* line;
  std::int16_t key;  // 0 when it does not convert
  bool record_key;
  std::optional<std::int16_t> record_index;
  std::optional<std::int16_t> field_digit;
  const char* value;
};

const KeyCase kKeyCases[] = {
    {"001 Title", 1, false, {}, {}, "Title"},
    {"002 3", 2, false, {}, {}, "3"},
    {"002x3", 2, false, {}, {}, "3"},         // column 4 is ignored
    {"1", 1, false, {}, {}, ""},
    {"12", 12, true, 12, {}, ""},             // record key without a field digit
    {"041 x", 41, true, 4, 1, "x"},
    {"105 y", 105, true, 10, 5, "y"},
    {" 10 x", 10, true, 1, 0, "x"},
    {"+10 x", 10, true, 1, 0, "x"},
    {"-10 x", -10, false, {}, {}, "x"},       // negative keys are never record keys
    {"009 z", 9, false, {}, {}, "z"},
    {"1 x Title", 0, false, {}, {}, "Title"}, // "1 x" does not convert
    {"abc def", 0, false, {}, {}, "def"},
    {"110 x", 110, true, 11, 0, "x"},
    {"$1A x", 26, true, 1, {}, "x"},          // field digit "A" fails
    {"033    Quit?", 33, true, 3, 3, "   Quit?"},
    {"0044", 4, false, {}, {}, ""},
    {"0044x", 4, false, {}, {}, "x"},
};

TEST(NumberedLine, SplitsKeyRecordFieldAndValue) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(std::string("line \"") + c.line + "\"");
    const NumberedLine line = SplitNumberedLine(c.line);
    EXPECT_EQ(line.KeyOrZero(), c.key);
    EXPECT_EQ(line.IsRecordKey(), c.record_key);
    if (c.record_key) {
      EXPECT_EQ(line.RecordIndex(), c.record_index);
      EXPECT_EQ(line.FieldDigit(), c.field_digit);
    }
    EXPECT_EQ(line.value, c.value);
  }
}

}  // namespace
}  // namespace vek
