#include "platform/text/cp437.h"

#include <string_view>

namespace vek {

namespace {

// ASCII stand-ins for the bytes outside printable ASCII, in table order.
constexpr std::string_view kLowStandIns = " oo****o#o#*****><|!PS-|^v><L-^v";  // 00h-1Fh
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"   // 80h
    "EaAooouuyOUcLYPf"   // 90h
    "aiounNao?--%%!<>"   // A0h
    "###|++++++|+++++"   // B0h
    "++++-++++++++-++"   // C0h
    "+++++++++++#####"   // D0h
    "asGpSsutFOOd8fen"   // E0h
    "=+><||/~o..vn2# ";  // F0h
static_assert(kLowStandIns.size() == 32 && kHighStandIns.size() == 128);

// Line-drawing letters for B0h-DFh; double lines have no ACS form and use single ones.
constexpr std::string_view kBoxLineDrawing =
    "aaaxuuukkuxkjjjk"   // B0h
    "mvwtqnttmlvwtqnv"   // C0h
    "vwwmmllnnjl00000";  // D0h
static_assert(kBoxLineDrawing.size() == 48);

}  // namespace

std::optional<Byte> UnicodeToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<Byte>(code_point);
  for (int ch = 0x80; ch <= 0xFF; ++ch) {
    if (kCp437ToUnicode[ch] == code_point) return static_cast<Byte>(ch);
  }
  // The glyphs of the control codes (00h stands for a blank and is never typed).
  for (int ch = 0x01; ch < 0x20; ++ch) {
    if (kCp437ToUnicode[ch] == code_point) return static_cast<Byte>(ch);
  }
  if (code_point == kCp437ToUnicode[0x7F]) return Byte{0x7F};
  return std::nullopt;
}

std::string EncodeUtf8(char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string Cp437ToUtf8(const Text& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char ch : text) out += EncodeUtf8(kCp437ToUnicode[ch]);
  return out;
}

char Cp437ToAscii(Byte ch) {
  if (ch < 0x20) return kLowStandIns[ch];
  if (ch == 0x7F) return '#';
  if (ch >= 0x80) return kHighStandIns[ch - 0x80];
  return static_cast<char>(ch);
}

char Cp437ToLineDrawing(Byte ch) {
  if (ch >= 0xB0 && ch <= 0xDF) return kBoxLineDrawing[ch - 0xB0];
  switch (ch) {
    case 0x18: case 0x1E: return '-';  // up arrow
    case 0x19: case 0x1F: return '.';  // down arrow
    case 0x1A: case 0x10: return '+';  // right arrow
    case 0x1B: case 0x11: return ',';  // left arrow
    case 0xF8: return 'f';             // degree
    case 0xF1: return 'g';             // plus/minus
    case 0xF3: return 'y';             // less or equal
    case 0xF2: return 'z';             // greater or equal
    case 0xE3: return '{';             // pi
    case 0x9C: return '}';             // pound
    case 0xF9: case 0xFA: case 0x07: return '~';  // bullet
    default: return 0;
  }
}

std::string ConsoleTextForTerminal(const Text& text, bool utf8) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char ch : text) {
    if (ch == '\n' || ch == '\r') {
      out += static_cast<char>(ch);
    } else if (utf8) {
      out += EncodeUtf8(kCp437ToUnicode[ch]);
    } else {
      out += Cp437ToAscii(ch);
    }
  }
  return out;
}

}  // namespace vek
