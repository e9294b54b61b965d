#include "platform/text/transliteration.h"

#include <iconv.h>

#include "platform/text/cp437.h"

namespace vek {

namespace {

// Dashes become one hyphen, not the C library's "--": a catalogue line keeps its
// width, which decides whether it fits its window.
bool IsDash(char32_t cp) { return (cp >= 0x2010 && cp <= 0x2015) || cp == 0x2212; }

}  // namespace

std::optional<Text> NearestCp437Form(char32_t code_point) {
  if (IsDash(code_point)) return Text("-");
  const iconv_t converter = iconv_open("IBM437//TRANSLIT", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = EncodeUtf8(code_point);
  char* in_pointer = in.data();
  std::size_t in_left = in.size();
  char out[32];
  char* out_pointer = out;
  std::size_t out_left = sizeof out;
  const std::size_t done = iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  Text form(out, static_cast<std::size_t>(out_pointer - out));
  // The library writes "?" for a character it cannot place.
  if (form.empty() || form == "?") return std::nullopt;
  for (unsigned char ch : form) {
    if (ch < 0x20 || ch == 0x7F) return std::nullopt;
  }
  return form;
}

}  // namespace vek
