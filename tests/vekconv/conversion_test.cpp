// The conversions themselves: what each input becomes, what is refused and why, and
// the round trip of every CP437 byte.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/utf8_decoding.h"
#include "platform/text/utf8_scan.h"
#include "platform/text/dos_conversion.h"
#include "platform/text/text_shape.h"

namespace vek {
namespace {

// Checks the CP437 and UTF-8 conversions in memory, comparing exact bytes, places and reasons.
// Tables of cases drive the single conversions and the refusals, and the round trip feeds the
// output of one direction to the other. The last test takes ConvertToDos and ConvertToUtf8 on the
// whole input as its reference and repeats the work on small blocks. There a TextShapeScanner has
// to see the entire input first, because a BlockConversion is constructed with the finished shape
// before the blocks go through a second time.
struct ConversionCase {
  const char* name;
  std::string input;
  bool translit;
  std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case by its name;
// without it a failure would print the struct's raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class ToDosTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ToDosTest, GivesCp437WithCrLf) {
  const ConversionCase& c = GetParam();
  const DosConversion conversion = ConvertToDos(c.input, c.translit);
  // A conversion can also fail over characters without a form, with no refusal to print, hence the
  // fallback text.
  ASSERT_TRUE(conversion.Converted()) << conversion.refusal.value_or("missing characters");
  EXPECT_EQ(conversion.bytes, c.expected);
}

// A hex escape swallows any hex digits after it, so "\xE1" "e" and "\x1A" "b" are split literals.
// In MixedEnds the last line has no end and gets none. U+25D9 becomes 0Ah and U+266A becomes 0Dh
// without counting as line ends: only the real LF after them turns into CR LF. What follows Ctrl-Z
// is copied as it is, even a lone LF and bytes that are not UTF-8. The right arrow's own byte is
// 1Ah, which would end the text, so it is written "->".
INSTANTIATE_TEST_SUITE_P(
    Inputs, ToDosTest,
    testing::Values(
        ConversionCase{"LfEnds", "001 Gr\u00fc\u00dfe\n002 1\n", false, "001 Gr\x81\xE1" "e\r\n002 1\r\n"},
        ConversionCase{"CrEnds", "a\rb\r", false, "a\r\nb\r\n"},
        ConversionCase{"MixedEnds", "a\r\nb\nc\rd", false, "a\r\nb\r\nc\r\nd"},
        ConversionCase{"ByteOrderMarkDropped", "\xEF\xBB\xBF" "033 Fin?\r\n", false, "033 Fin?\r\n"},
        ConversionCase{"BoxDrawing", "\u2554\u2550\u2557\n", false, "\xC9\xCD\xBB\r\n"},
        ConversionCase{"ControlGlyphsBecomeTheirBytes", "\u263A\u25D9\u266A\n", false,
                       "\x01\n\r\r\n"},
        ConversionCase{"CtrlZTailKept", "a\n\x1A" "b\n\xFF\x81", false, "a\r\n\x1A" "b\n\xFF\x81"},
        ConversionCase{"TranslitDashEuroQuotes",
                       "\u2014 \u20AC \u201Cx\u201D \u2018y\u2019\n", true,
                       "- EUR \"x\" 'y'\r\n"},
        ConversionCase{"TranslitRightArrowWhoseByteIsCtrlZ", "a\u2192b\n", true, "a->b\r\n"}));

// Columns count characters, not bytes: the accented letter at column 5 takes two bytes, yet the
// euro sign after it is at column 6. The conversion goes on past the first missing character, so
// both are listed.
TEST(ToDosTest, CharacterWithoutCp437FormStopsWithItsPlace) {
  const DosConversion conversion = ConvertToDos("001 ok\n002 \u00e9\u20AC\u4E00\n", false);
  EXPECT_FALSE(conversion.Converted());
  ASSERT_EQ(conversion.missing.size(), 2u);
  EXPECT_EQ(conversion.missing[0].place.line, 2);
  EXPECT_EQ(conversion.missing[0].place.column, 6);
  EXPECT_EQ(CodePointName(conversion.missing[0].code_point), "U+20AC");
  EXPECT_EQ(CodePointName(conversion.missing[1].code_point), "U+4E00");
}

TEST(ToDosTest, TranslitReportsEachCharacterAndStillStopsWhereNoFormExists) {
  const DosConversion dash = ConvertToDos("a\u2014b\n\u20AC\n", true);
  ASSERT_TRUE(dash.Converted());
  ASSERT_EQ(dash.transliterated.size(), 2u);
  EXPECT_EQ(dash.transliterated[0].place.line, 1);
  EXPECT_EQ(dash.transliterated[0].place.column, 2);
  EXPECT_EQ(dash.transliterated[1].written, "EUR");
  EXPECT_EQ(dash.transliterated[1].place.line, 2);

  const DosConversion ideograph = ConvertToDos("\u4E00\n", true);
  EXPECT_FALSE(ideograph.Converted());
  ASSERT_EQ(ideograph.missing.size(), 1u);
}

struct RefusalCase {
  const char* name;
  bool to_dos;
  std::string input;
  // The line the refusal points at, or 0 when it concerns the file as a whole, as for ASCII that
  // already has CR LF ends.
  std::int64_t line;
  std::string reason_part;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithAClearLine) {
  const RefusalCase& c = GetParam();
  // Towards DOS transliteration is on, so these refusals hold even in the more lenient mode.
  const DosConversion conversion = c.to_dos ? ConvertToDos(c.input, true) : ConvertToUtf8(c.input);
  ASSERT_TRUE(conversion.refusal.has_value());
  EXPECT_EQ(conversion.refusal_place.line, c.line);
  EXPECT_NE(conversion.refusal->find(c.reason_part), std::string::npos) << *conversion.refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusalTest,
    testing::Values(
        RefusalCase{"ToDosOfCp437", true, "001 x\r\n002 Gr\x81\xE1" "e\r\n", 2, "looks like CP437"},
        RefusalCase{"ToDosOfAsciiWithCrLf", true, "001 x\r\n002 1\r\n", 0, "already CP437 with CR LF"},
        RefusalCase{"ToUtf8OfByteOrderMark", false, "\xEF\xBB\xBF" "001 x\r\n", 1, "already UTF-8"},
        RefusalCase{"ToUtf8OfUtf8", false, "001 x\r\n002 \u00fc\r\n", 2, "already UTF-8"},
        RefusalCase{"ToUtf8OfAsciiWithLfEnds", false, "001 x\n002 y\n", 1, "converted already"}));

// A CP437 file whose lines end in CR alone, or in LF alone, still has line ends.
TEST(ToUtf8Test, LinesEndingInOneCharacterAreLines) {
  // Byte 81h cannot begin a UTF-8 sequence, so the second input is still taken as CP437 despite
  // its LF ends; pure ASCII with those ends would be refused.
  for (const std::string& input : {std::string("001 \x81\r002 y\r"), std::string("001 \x81\n002 y\n")}) {
    const DosConversion conversion = ConvertToUtf8(input);
    ASSERT_TRUE(conversion.Converted()) << conversion.refusal.value_or("");
    EXPECT_EQ(conversion.bytes, "001 \u00fc\n002 y\n");
  }
}

TEST(RefusalTest, ConvertingTwiceIsRefusedInBothDirections) {
  const std::string utf8 = "001 Gr\u00fc\u00dfe \u2554\u2550\u2557\n002 1\n";
  const DosConversion dos = ConvertToDos(utf8, false);
  ASSERT_TRUE(dos.Converted());
  EXPECT_TRUE(ConvertToDos(dos.bytes, false).refusal.has_value());
  const DosConversion back = ConvertToUtf8(dos.bytes);
  ASSERT_TRUE(back.Converted());
  EXPECT_EQ(back.bytes, utf8);
  EXPECT_TRUE(ConvertToUtf8(back.bytes).refusal.has_value());
}

// Every byte value inside CR LF lines, with a Ctrl-Z tail, comes back unchanged.
TEST(RoundTripTest, EveryCp437ByteComesBack) {
  std::string cp437;
  // The counter is an int because a char could not reach 256 and the loop would not end.
  for (int ch = 0; ch < 256; ++ch) {
    if (ch == 0x1A) continue;  // it ends the text: it goes in the tail
    cp437 += static_cast<char>(ch);
    // These pairs make CR LF the line end of the text. The bare 0Ah and 0Dh of the first row touch
    // neither each other nor a pair, so they have to pass as glyphs and come back as single bytes.
    if (ch % 16 == 15) cp437 += "\r\n";
  }
  cp437 += "\r\n\x1A" "after\xFF";
  const DosConversion utf8 = ConvertToUtf8(cp437);
  ASSERT_TRUE(utf8.Converted()) << utf8.refusal.value_or("");
  // The FFh in the tail is not UTF-8, so this holds only because the examination stops at Ctrl-Z.
  EXPECT_TRUE(ExamineText(utf8.bytes).valid_utf8);
  // The shell's glyphs: 01h is the smiling face, 7Fh the house, FFh a no-break space.
  EXPECT_NE(utf8.bytes.find("\u263A\u263B"), std::string::npos);
  EXPECT_NE(utf8.bytes.find("~\u2302"), std::string::npos);
  const DosConversion back = ConvertToDos(utf8.bytes, false);
  ASSERT_TRUE(back.Converted()) << back.refusal.value_or("missing characters");
  EXPECT_EQ(back.bytes, cp437);
}

// A file read in blocks gives what the whole file gives, wherever the blocks are
// cut: inside a CR LF, a byte-order mark or a UTF-8 sequence, before a Ctrl-Z.
const std::vector<std::string> kBlockInputs = {
    "\xEF\xBB\xBF" "001 Gr\u00fc\u00dfe\r\n002 a\rb\nc\r",
    "001 \u2014 \u20AC \u4E00\r\n\u263A\x1A" "tail\r\n\xFF",
    "001 x\r\n002 \x81\xE1\r\n\r",
    "001 \x81\n002 y\n",
    "a\r\n\xC3",
    "ab\r\xE2\x82\r\nq\n",
    "\xEF\xBB",
    "",
    "\r",
    "\x1A\xFF",
    "001 x\r\n002 1\r\n",
};

// Both overloads flatten a result into one string, so a single comparison covers these fields and
// a failure shows which one differs.
std::string Describe(const TextShape& s) {
  return std::to_string(s.body_size) + " mark " + std::to_string(s.byte_order_mark) + " utf8 " +
         std::to_string(s.valid_utf8) + " multibyte " + std::to_string(s.first_multibyte_line) +
         " bad " + std::to_string(s.invalid_line) + ":" + std::to_string(s.invalid_column) +
         " ends " + std::to_string(s.crlf_ends) + "/" + std::to_string(s.lf_ends) + "/" +
         std::to_string(s.cr_ends) + " first " + std::to_string(s.first_lf_line) + "/" +
         std::to_string(s.first_cr_line);
}

// A refused result is described by its reason and place instead of its bytes; the counts and lists
// follow in either case.
std::string Describe(const DosConversion& c) {
  std::string text = c.refusal ? "refused " + *c.refusal + " at " +
                                     std::to_string(c.refusal_place.line) + ":" +
                                     std::to_string(c.refusal_place.column)
                               : "bytes " + c.bytes;
  text += " counts " + std::to_string(c.line_ends_changed) + "/" +
          std::to_string(c.characters_changed) + "/" + std::to_string(c.missing_count);
  for (const MissingCharacter& m : c.missing) {
    text += " missing " + std::to_string(m.place.line) + ":" + std::to_string(m.place.column);
  }
  for (const Transliteration& t : c.transliterated) {
    text += " written " + t.written + " at " + std::to_string(t.place.line) + ":" +
            std::to_string(t.place.column);
  }
  return text;
}

// Gathers what a BlockConversion hands out piece by piece, so that it can be compared with a whole
// conversion.
class Collected : public ConversionSink {
 public:
  void Write(std::string_view bytes) override { conversion.bytes.append(bytes); }
  void Transliterated(const Transliteration& t) override { conversion.transliterated.push_back(t); }
  void Missing(const MissingCharacter& m) override { conversion.missing.push_back(m); }
  DosConversion conversion;
};

TEST(BlockTest, ShapeAndConversionDoNotDependOnWhereBlocksAreCut) {
  for (const std::string& input : kBlockInputs) {
    const TextShape whole_shape = ExamineText(input);
    // The order matches directions below, since d indexes both arrays.
    const DosConversion whole[] = {ConvertToDos(input, true), ConvertToUtf8(input)};
    for (std::size_t size = 1; size <= 5; ++size) {
      // The last block may be shorter, and an empty input gives no block at all. With size 2,
      // "ab\r\xE2\x82\r\nq\n" is cut inside both E2h 82h and the CR LF.
      const auto each_block = [&](const auto& take) {
        for (std::size_t at = 0; at < input.size(); at += size) take(std::string_view(input).substr(at, size));
      };
      TextShapeScanner scanner;
      each_block([&](std::string_view block) { scanner.Add(block); });
      const TextShape shape = scanner.Finish();
      EXPECT_EQ(Describe(shape), Describe(whole_shape)) << testing::PrintToString(input) << " in blocks of " << size;

      const ConversionDirection directions[] = {ConversionDirection::kToDos, ConversionDirection::kToUtf8};
      for (int d = 0; d < 2; ++d) {
        // A new sink for each direction keeps the output of one run out of the next.
        Collected sink;
        BlockConversion conversion(directions[d], true, shape, sink);
        each_block([&](std::string_view block) { conversion.Add(block); });
        DosConversion result = conversion.Finish();
        // The output went to the sink, so it is put into the result before comparing; a refused
        // run is compared as Finish returned it.
        if (!result.refusal) {
          result.bytes = sink.conversion.bytes;
          result.missing = sink.conversion.missing;
          result.transliterated = sink.conversion.transliterated;
        }
        EXPECT_EQ(Describe(result), Describe(whole[d]))
            << testing::PrintToString(input) << " in blocks of " << size << (d == 0 ? " to DOS" : " to UTF-8");
      }
    }
  }
}

// The fast reading of UTF-8 the conversions go through accepts and rejects what
// the C library's decoder does, at the same byte, and reads the same characters:
// every sequence of two bytes, and of three and four bytes over the bytes where
// the rules change (overlong forms, surrogates, the end of Unicode).
TEST(Utf8ScanTest, AgreesWithTheLibraryDecoder) {
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFF};
  std::vector<std::string> inputs;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) inputs.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  for (const unsigned char a : edges) {
    for (const unsigned char b : edges) {
      for (const unsigned char c : edges) {
        inputs.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
        if (a < 0xF0) continue;
        for (const unsigned char d : {0x41, 0x80, 0xBF, 0xC2}) {
          inputs.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)});
        }
      }
    }
  }
  for (const std::string& input : inputs) {
    const Utf8Decoding library = DecodeUtf8(input);
    const std::size_t valid = ValidUtf8Length(input);
    ASSERT_EQ(valid == input.size(), library.valid) << testing::PrintToString(input);
    if (!library.valid) {
      ASSERT_EQ(valid, library.bad_offset) << testing::PrintToString(input);
      continue;
    }
    std::vector<char32_t> read;
    for (std::size_t at = 0; at < input.size();) {
      const auto lead = static_cast<unsigned char>(input[at]);
      const Utf8Step step = lead < 0x80 ? Utf8Step{lead, 1} : MultibyteStepAt(input, at);
      ASSERT_GT(step.length, 0u) << testing::PrintToString(input);
      read.push_back(step.code_point);
      at += step.length;
    }
    ASSERT_EQ(read, library.code_points) << testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace vek
