#include "tools/vekconv/dos_conversion.h"

#include <cstdio>

#include "platform/term/cp437.h"
#include "platform/term/transliteration.h"
#include "platform/term/utf8_decoding.h"
#include "tools/vekconv/text_shape.h"

namespace vek {

namespace {

// The glyph of Ctrl-Z has no byte to stand for it: written as 1Ah it would end the file.
constexpr char32_t kCtrlZGlyph = kCp437ToUnicode[0x1A];

DosConversion Refused(std::string reason, std::int64_t line = 0, std::int64_t column = 0) {
  DosConversion conversion;
  conversion.refusal = std::move(reason);
  conversion.refusal_place = {line, column};
  return conversion;
}

// The CP437 byte of one character of the body; nothing when CP437 has none that
// can stand in a DOS text.
std::optional<char> Cp437Byte(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp == kCtrlZGlyph) return std::nullopt;
  const std::optional<Byte> byte = UnicodeToCp437(cp);
  if (!byte) return std::nullopt;
  return static_cast<char>(*byte);
}

}  // namespace

std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

DosConversion ConvertToDos(const std::string& utf8, bool translit) {
  const TextShape shape = ExamineText(utf8);
  if (!shape.valid_utf8) {
    return Refused("not UTF-8 text; it looks like CP437 already (vekconv --to-utf8 makes it UTF-8)",
                   shape.invalid_line, shape.invalid_column);
  }
  const std::size_t start = shape.byte_order_mark ? kUtf8ByteOrderMark.size() : 0;
  const Utf8Decoding decoded =
      DecodeUtf8(std::string_view(utf8).substr(start, shape.body_size - start));

  DosConversion conversion;
  std::string& out = conversion.bytes;
  TextPlace place{1, 1};
  const std::vector<char32_t>& cps = decoded.code_points;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const char32_t cp = cps[i];
    if (cp == '\r' || cp == '\n') {
      const bool pair = cp == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n';
      if (pair) ++i;
      else ++conversion.line_ends_changed;
      out += "\r\n";
      place = {place.line + 1, 1};
      continue;
    }
    if (const std::optional<char> byte = Cp437Byte(cp)) {
      out += *byte;
      if (cp >= 0x80) ++conversion.characters_changed;
    } else if (const std::optional<Text> form = translit ? NearestCp437Form(cp) : std::nullopt) {
      out += *form;
      ++conversion.characters_changed;
      conversion.transliterated.push_back({place, cp, *form});
    } else {
      out += '?';
      conversion.missing.push_back({place, cp});
    }
    ++place.column;
  }
  out.append(utf8, shape.body_size);
  if (!shape.byte_order_mark && out == utf8) {
    return Refused("already CP437 with CR LF line ends; nothing to convert");
  }
  return conversion;
}

DosConversion ConvertToUtf8(const std::string& cp437) {
  const TextShape shape = ExamineText(cp437);
  if (shape.byte_order_mark) return Refused("already UTF-8 (it begins with a byte-order mark)", 1);
  if (shape.Multibyte()) {
    return Refused("already UTF-8 (this line holds multi-byte UTF-8 characters)",
                   shape.first_multibyte_line);
  }
  // Plain ASCII with LF ends is what this conversion writes: converted already.
  if (shape.valid_utf8 && shape.LfOnly()) {
    return Refused("its lines end in LF alone, so it is converted already", shape.first_lf_line);
  }
  // Lines that end in one character alone (CR, or LF in a file that is not UTF-8)
  // are line ends, not the glyphs of stray control codes.
  const bool single_ends = shape.LfOnly() || shape.CrOnly();

  DosConversion conversion;
  std::string& out = conversion.bytes;
  for (std::size_t i = 0; i < shape.body_size; ++i) {
    const auto ch = static_cast<unsigned char>(cp437[i]);
    if (ch == '\r' && i + 1 < shape.body_size && cp437[i + 1] == '\n') {
      out += '\n';
      ++i;
      ++conversion.line_ends_changed;
    } else if (single_ends && (ch == '\r' || ch == '\n')) {
      out += '\n';
      if (ch == '\r') ++conversion.line_ends_changed;
    } else if (ch == 0x00) {
      // 00h shows as a blank, but a blank would come back as 20h.
      out += '\0';
    } else {
      out += EncodeUtf8(Cp437ToUnicode(ch));
      if (ch < 0x20 || ch >= 0x7F) ++conversion.characters_changed;
    }
  }
  out.append(cp437, shape.body_size);
  if (out == cp437) return Refused("nothing to convert: plain ASCII without line ends");
  return conversion;
}

std::string DosTextForChecking(const std::string& bytes) {
  const TextShape shape = ExamineText(bytes);
  // Stray line feeds in a file of CR LF lines are the author's to mend, line by line.
  if (!shape.byte_order_mark && !shape.Multibyte() && !shape.LfOnly() && !shape.CrOnly()) {
    return bytes;
  }
  if (shape.valid_utf8) {
    const DosConversion conversion = ConvertToDos(bytes, true);
    return conversion.refusal ? bytes : conversion.bytes;
  }
  // CP437 already: only the line ends and a mark in front change.
  std::string out;
  const std::size_t start = shape.byte_order_mark ? kUtf8ByteOrderMark.size() : 0;
  for (std::size_t i = start; i < shape.body_size; ++i) {
    const char ch = bytes[i];
    if (ch == '\r' && i + 1 < shape.body_size && bytes[i + 1] == '\n') {
      out += "\r\n";
      ++i;
    } else if (ch == '\r' || ch == '\n') {
      out += "\r\n";
    } else {
      out += ch;
    }
  }
  return out.append(bytes, shape.body_size);
}

}  // namespace vek
