#pragma once
// The nearest CP437 form of a character code page 437 lacks ("EUR" for the euro
// sign), from the C library's transliteration, for converting text written on Linux.

#include <optional>
#include <string>

#include "platform/base/types.h"

namespace vek {

// CP437 bytes of printable characters standing for the code point; nothing when
// the C library knows no such form.
std::optional<Text> NearestCp437Form(char32_t code_point);

}  // namespace vek
