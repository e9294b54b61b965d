#pragma once
// The numbered-line syntax shared by the global catalogue, the message file and the
// program file: a key in columns 1-3, a separator in column 4, the value from column 5.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vek {

inline constexpr std::int32_t kInt16Min = -32768;
inline constexpr std::int32_t kInt16Max = 32767;
inline constexpr std::int32_t kInt32Min = INT32_MIN;
inline constexpr std::int32_t kInt32Max = INT32_MAX;

// The number rule: leading spaces (only the space character) are skipped, then an
// optional "+" or "-", then either "$" and hexadecimal digits or decimal digits, up to
// the end of the text. Anything else, an empty text, a trailing blank or a value
// outside min..max fails.
std::optional<std::int32_t> ConvertNumber(std::string_view text, std::int32_t min,
                                          std::int32_t max);

// Keys and counts are 16-bit signed.
std::optional<std::int16_t> ConvertInt16(std::string_view text);
std::optional<std::int32_t> ConvertInt32(std::string_view text);

struct NumberedLine {
  std::string_view key_text;  // columns 1-3 (fewer when the line is shorter)
  std::optional<std::int16_t> key;  // the key converted; empty when it does not convert
  std::string_view value;     // column 5 to the end, blanks kept; empty for short lines

  // A key that does not convert counts as 0.
  std::int16_t KeyOrZero() const { return key.value_or(0); }
  // Record keys are above 9; signed, so negative keys never are.
  bool IsRecordKey() const { return KeyOrZero() > 9; }
  // Columns 1-2 of a record key, by the number rule.
  std::optional<std::int16_t> RecordIndex() const;
  // Column 3 of a record key, by the number rule.
  std::optional<std::int16_t> FieldDigit() const;
};

// The view refers into `line`, which must outlive it.
NumberedLine SplitNumberedLine(std::string_view line);

}  // namespace vek
