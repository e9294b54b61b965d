/*
 * Turns the text of numbered lines into parts and numbers. ConvertNumber does the parsing; the
 * 16-bit and 32-bit forms just set its range, and SplitNumberedLine and the two NumberedLine
 * methods feed it slices of the key columns. Failure is an empty optional, and the callers decide
 * what it means.
 */
#include "catalogue/numbered_line.h"

namespace vek {

namespace {

int DigitValue(char ch, int base) {
  int value = -1;
  if (ch >= '0' && ch <= '9') value = ch - '0';
  else if (ch >= 'A' && ch <= 'F') value = ch - 'A' + 10;
  else if (ch >= 'a' && ch <= 'f') value = ch - 'a' + 10;
  // A letter in a decimal number fails here: 'A' gives 10, which is not below base 10.
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> ConvertNumber(std::string_view text, std::int32_t min,
                                          std::int32_t max) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }
  // No digit follows the blanks, sign or "$", so "-$" fails here.
  if (pos == text.size()) return std::nullopt;

  // The magnitude is capped just past the widest range, so a long run of digits
  // cannot overflow while the rest of the text is still checked.
  constexpr std::int64_t kCap = std::int64_t{1} << 33;
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos], base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > kCap) magnitude = kCap;
  }
  // The sign is applied in 64 bits, so "-32768" passes the 16-bit check although 32768 alone would
  // not.
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < min || value > max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int16_t> ConvertInt16(std::string_view text) {
  const auto value = ConvertNumber(text, kInt16Min, kInt16Max);
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

std::optional<std::int32_t> ConvertInt32(std::string_view text) {
  return ConvertNumber(text, kInt32Min, kInt32Max);
}

NumberedLine SplitNumberedLine(std::string_view line) {
  NumberedLine result;
  // "012 Text" gives key 12 and value "Text", then record index 1 and field digit 2; column 4 is
  // dropped unchecked.
  result.key_text = line.substr(0, 3);
  result.key = ConvertInt16(result.key_text);
  result.value = line.size() > 4 ? line.substr(4) : std::string_view{};
  return result;
}

std::optional<std::int16_t> NumberedLine::RecordIndex() const {
  return ConvertInt16(key_text.substr(0, 2));
}

std::optional<std::int16_t> NumberedLine::FieldDigit() const {
  // A key cut to two characters has no column 3, and the empty text fails to convert.
  return ConvertInt16(key_text.size() > 2 ? key_text.substr(2, 1) : std::string_view{});
}

}  // namespace vek
