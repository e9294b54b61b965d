#pragma once
// What the tools write for a reader at a terminal: in a locale whose character set
// is not UTF-8 the punctuation they add themselves (the dash between a finding and
// its consequence, typographic quotes, the euro sign of an example) is written as
// its ASCII stand-in, so that LANG=C shows "--" where UTF-8 bytes would be noise.

#include <string>
#include <string_view>

namespace vek {

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG) is UTF-8; read
// without changing the process's own locale.
bool UserLocaleIsUtf8();

// The text as it is when utf8, otherwise with those characters as "--", "-", "\"",
// "'", "EUR" and "x"; other bytes are left alone.
std::string ForTheReader(std::string_view text, bool utf8);

// The same for the user's locale, read once.
std::string ForTheReader(std::string_view text);

}  // namespace vek
