#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace vek {
namespace {

struct Glyph {
  Byte ch;
  char32_t code_point;
};

// The PC's own glyphs, where general code page tables give control codes.
TEST(Cp437, KnownGlyphs) {
  const Glyph kGlyphs[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'},
      {0x10, U'►'}, {0x11, U'◄'}, {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'},
      {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},
      {0x84, U'ä'}, {0x8E, U'Ä'}, {0x94, U'ö'}, {0x99, U'Ö'}, {0x81, U'ü'}, {0x9A, U'Ü'},
      {0xE1, U'ß'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xC4, U'─'},
      {0xCD, U'═'}, {0xD5, U'╒'}, {0xB8, U'╕'}, {0xD4, U'╘'}, {0xBE, U'╛'}, {0xC9, U'╔'},
      {0xDB, U'█'}, {0xE6, U'µ'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Glyph& g : kGlyphs) {
    EXPECT_EQ(Cp437ToUnicode(g.ch), g.code_point) << "byte " << std::hex << int{g.ch};
  }
}

TEST(Cp437, NoByteIsShownAsAControlCode) {
  // The counter is an int because a byte counter could never reach 256 and end the loop.
  for (int ch = 0; ch < 256; ++ch) {
    char32_t cp = Cp437ToUnicode(static_cast<Byte>(ch));
    EXPECT_TRUE(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) << "byte " << ch;
  }
}

TEST(Cp437, EveryGlyphFillsOneCell) {
  // wcwidth follows LC_CTYPE and knows the width of characters beyond ASCII only in a UTF-8
  // locale, hence the skip when there is none.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no UTF-8 locale";
  for (int ch = 0; ch < 256; ++ch) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<Byte>(ch)))), 1) << "byte " << ch;
  }
  std::setlocale(LC_CTYPE, "C");
}

// Every glyph except the blank at 00h names exactly one byte, so typed keys map back.
TEST(Cp437, ReverseLookupFindsEveryByte) {
  // The loop starts at 1 because 00h and 20h both show a blank, and the blank maps back to 20h.
  for (int ch = 1; ch < 256; ++ch) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<Byte>(ch)));
    ASSERT_TRUE(back.has_value()) << "byte " << ch;
    EXPECT_EQ(*back, ch);
  }
  EXPECT_EQ(UnicodeToCp437(U' '), Byte{0x20});
  EXPECT_EQ(UnicodeToCp437(U'ä'), Byte{0x84});
  EXPECT_EQ(UnicodeToCp437(U'ß'), Byte{0xE1});
  EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
  EXPECT_FALSE(UnicodeToCp437(U'\u0001').has_value());
  EXPECT_FALSE(UnicodeToCp437(U'ő').has_value());
}

TEST(Cp437, Utf8OfText) {
  EXPECT_EQ(Cp437ToUtf8("A\x84\xCD\x1B\x7F"), "A\xC3\xA4\xE2\x95\x90\xE2\x86\x90\xE2\x8C\x82");
  // The length is passed because a plain C string would end at the leading 00h.
  EXPECT_EQ(Cp437ToUtf8(Text("\x00\x0A", 2)), " \xE2\x97\x99");  // a line feed is a glyph here
  EXPECT_EQ(Cp437ToUtf8(""), "");
  EXPECT_EQ(EncodeUtf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
  // A surrogate is no character, so U+FFFD is encoded in its place.
  EXPECT_EQ(EncodeUtf8(0xD800), "\xEF\xBF\xBD");
}

TEST(Cp437, ConsoleTextKeepsLineEndsOnly) {
  EXPECT_EQ(ConsoleTextForTerminal("a\r\n\x1B[2J", true), "a\r\n\xE2\x86\x90[2J");
  // Without UTF-8 the ESC byte becomes "<", 84h "a" and CDh "-", so "[2J" stays plain text in
  // either mode.
  EXPECT_EQ(ConsoleTextForTerminal("a\r\n\x1B[2J\x84\xCD", false), "a\r\n<[2Ja-");
}

TEST(Cp437, AsciiStandInsArePrintable) {
  for (int ch = 0; ch < 256; ++ch) {
    char a = Cp437ToAscii(static_cast<Byte>(ch));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << ch;
  }
  EXPECT_EQ(Cp437ToAscii(0x84), 'a');
  EXPECT_EQ(Cp437ToAscii(0x9A), 'U');
  EXPECT_EQ(Cp437ToAscii(0xB3), '|');
  EXPECT_EQ(Cp437ToAscii(0xCD), '-');
  EXPECT_EQ(Cp437ToAscii(0xD5), '+');
  EXPECT_EQ(Cp437ToAscii(0x18), '^');
  EXPECT_EQ(Cp437ToAscii('q'), 'q');
}

TEST(Cp437, FramesUseTheLineDrawingSet) {
  // The letters are those of the VT100 line-drawing set; single and double corners share one, as
  // D5h and C9h both give "l".
  const std::pair<Byte, char> kFrame[] = {{0xD5, 'l'}, {0xCD, 'q'}, {0xB8, 'k'}, {0xB3, 'x'},
                                          {0xD4, 'm'}, {0xBE, 'j'}, {0xC9, 'l'}, {0xBA, 'x'},
                                          {0xC5, 'n'}, {0xC3, 't'}, {0xB4, 'u'}, {0xDB, '0'}};
  for (auto [ch, acs] : kFrame) EXPECT_EQ(Cp437ToLineDrawing(ch), acs) << "byte " << int{ch};
  // The number 0 means no line-drawing form, unlike the character '0' given for DBh.
  EXPECT_EQ(Cp437ToLineDrawing('A'), 0);
  EXPECT_EQ(Cp437ToLineDrawing(0x84), 0);
}

}  // namespace
}  // namespace vek
