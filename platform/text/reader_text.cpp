/*
 * Asks the environment's locale for its character set and, unless that is UTF-8, replaces the
 * table's sequences in one pass over the text.
 */
#include "platform/text/reader_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace vek {
namespace {

struct StandIn {
  std::string_view utf8;
  std::string_view ascii;
};

// No entry's UTF-8 form begins another's, so at most one matches at a position and their order
// does not matter.
constexpr StandIn kStandIns[] = {
    {"\u2014", "--"}, {"\u2013", "-"},   {"\u201c", "\""}, {"\u201d", "\""}, {"\u2018", "'"},
    {"\u2019", "'"},  {"\u20ac", "EUR"}, {"\u00d7", "x"},
};

}  // namespace

bool UserLocaleIsUtf8() {
  const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return false;  // a locale not installed reads as C
  const char* codeset = nl_langinfo_l(CODESET, user);
  // Compared before freelocale, since the name may live in the locale object.
  const bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  freelocale(user);
  return utf8;
}

std::string ForTheReader(std::string_view text, bool utf8) {
  if (utf8) return std::string(text);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const StandIn* match = nullptr;
    for (const StandIn& stand_in : kStandIns) {
      // substr stops at the text's end, so a sequence cut there matches nothing and is copied byte
      // by byte.
      if (text.substr(at, stand_in.utf8.size()) == stand_in.utf8) match = &stand_in;
    }
    if (match != nullptr) {
      shown += match->ascii;
      at += match->utf8.size();
    } else {
      shown += text[at++];
    }
  }
  return shown;
}

std::string ForTheReader(std::string_view text) {
  // Set on the first call; later changes to the environment go unnoticed.
  static const bool utf8 = UserLocaleIsUtf8();
  return ForTheReader(text, utf8);
}

}  // namespace vek
