#include "platform/term/keys/key_decoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/term/keys/described_keys.h"

namespace vek {
namespace {

using namespace keys;

// The description's key names give the PC's scan codes; each name stands once, so
// no row is hidden behind another of the same name.
TEST(KeyDecoding, DescribedKeys) {
  const std::pair<std::string, Key> kCases[] = {
      {"kcuu1", Extended(0x48)}, {"kcud1", Extended(0x50)}, {"kcub1", Extended(0x4B)}, {"kcuf1", Extended(0x4D)},
      {"khome", Extended(0x47)}, {"kend", Extended(0x4F)},  {"kpp", Extended(0x49)},   {"knp", Extended(0x51)},
      {"kich1", Extended(0x52)}, {"kdch1", Extended(0x53)}, {"kf1", Extended(0x3B)},   {"kf5", Extended(0x3F)},
      {"kf10", Extended(0x44)},  {"ka1", Extended(0x47)},   {"kc3", Extended(0x51)},   {"kent", Char(0x0D)},
      {"kcbt", Extended(0x0F)},
  };
  auto key_named = [](const std::string& name) -> std::optional<Key> {
    for (const DescribedKey& described : kDescribedKeys) {
      if (name == described.name) return described.key;
    }
    return std::nullopt;
  };
  for (const auto& [name, key] : kCases) EXPECT_EQ(key_named(name), key) << name;
  EXPECT_FALSE(key_named("kf11").has_value());
  std::set<std::string> names;
  for (const DescribedKey& described : kDescribedKeys) EXPECT_TRUE(names.insert(described.name).second) << described.name;
}

TEST(KeyDecoding, TypedCharacters) {
  const std::pair<char32_t, Key> kCases[] = {
      {U'\n', Char(0x0D)}, {U'\r', Char(0x0D)}, {0x7F, Char(0x08)}, {0x08, Char(0x08)},
      {0x1B, Char(0x1B)},  {U'\t', Char(0x09)}, {U'a', Char('a')},  {U' ', Char(' ')},
      {U'ä', Char(0x84)},  {U'Ü', Char(0x9A)},  {U'ß', Char(0xE1)}, {U'é', Char(0x82)},
  };
  for (auto [c, key] : kCases) {
    auto decoded = DecodeCharacter(c);
    ASSERT_TRUE(decoded.has_value()) << static_cast<int>(c);
    EXPECT_EQ(*decoded, key) << static_cast<int>(c);
  }
  // 00h would start an extended key; C1 controls and characters CP437 lacks are dropped.
  for (char32_t c : {char32_t{0}, char32_t{0x85}, U'€', U'中'}) {
    EXPECT_FALSE(DecodeCharacter(c).has_value()) << static_cast<int>(c);
  }
}

TEST(KeyDecoding, EscapeSequences) {
  const std::pair<std::string, Key> kCases[] = {
      {"[1~", Extended(kHome)}, {"[4~", Extended(kEnd)},   {"[7~", Extended(kHome)},
      {"[8~", Extended(kEnd)},  {"[H", Extended(kHome)},   {"[F", Extended(kEnd)},
      {"OH", Extended(kHome)},  {"OF", Extended(kEnd)},    {"[A", Extended(kUp)},
      {"OB", Extended(kDown)},  {"[C", Extended(kRight)},  {"[D", Extended(kLeft)},
      {"[2~", Extended(kIns)},  {"[3~", Extended(kDel)},   {"[5~", Extended(kPgUp)},
      {"[6~", Extended(kPgDn)}, {"OP", Extended(kF1)},     {"OS", Extended(0x3E)},
      {"[11~", Extended(kF1)},  {"[15~", Extended(0x3F)},  {"[17~", Extended(0x40)},
      {"[21~", Extended(kF10)}, {"[[A", Extended(kF1)},    {"[[E", Extended(0x3F)},
      {"[1;5A", Extended(kUp)}, {"[3;2~", Extended(kDel)},
      // rxvt's own forms, Shift+Tab, SS3 keys with modifiers, Meta as Alt.
      {"[a", Extended(kUp)},    {"[d", Extended(kLeft)},   {"Ob", Extended(kDown)},
      {"Oc", Extended(kRight)}, {"[7$", Extended(kHome)},  {"[8^", Extended(kEnd)},
      {"[3@", Extended(kDel)},  {"[5^", Extended(kPgUp)},  {"[Z", Extended(kBackTab)},
      {"O1;2P", Extended(kF1)}, {"O1;3A", Extended(0x98)}, {"[1;9H", Extended(0x97)},
  };
  for (const auto& [sequence, key] : kCases) {
    EXPECT_TRUE(EscapeSequenceComplete(sequence)) << sequence;
    auto decoded = DecodeEscapeSequence(sequence);
    ASSERT_TRUE(decoded.has_value()) << sequence;
    EXPECT_EQ(*decoded, key) << sequence;
  }
  for (std::string unknown : {"[", "[23~", "[99999999999~", "[2A", "[?1;2c", "Oz", "x", ""}) {
    EXPECT_FALSE(DecodeEscapeSequence(unknown).has_value()) << unknown;
  }
}

// SGR mouse reports: a press of the left button (modifiers aside) is a click at its
// row and column, the wheel is two keys of its own; releases, other buttons, motion
// and broken reports give nothing.
TEST(KeyDecoding, MouseReports) {
  struct Case {
    const char* sequence;  // without its ESC
    std::optional<Key> key;
  };
  const Case cases[] = {
      {"[<0;12;5M", keys::Click(5, 12)},
      {"[<0;80;25M", keys::Click(25, 80)},
      {"[<16;3;4M", keys::Click(4, 3)},  // with Ctrl
      {"[<64;1;1M", keys::Extended(keys::kWheelUp)},
      {"[<65;40;9M", keys::Extended(keys::kWheelDown)},
      {"[<0;12;5m", std::nullopt},   // release
      {"[<2;12;5M", std::nullopt},   // right button
      {"[<1;12;5M", std::nullopt},   // middle button
      {"[<32;12;5M", std::nullopt},  // motion with the button held
      {"[<0;12M", std::nullopt},
      {"[<;12;5M", std::nullopt},
      {"[<0;0;5M", std::nullopt},
      {"[<0;12;5;7M", std::nullopt},
      {"[<0;1x;5M", std::nullopt},
      {"[<0;99999999999;5M", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    EXPECT_TRUE(EscapeSequenceComplete(c.sequence));
    EXPECT_EQ(DecodeEscapeSequence(c.sequence), c.key);
    EXPECT_EQ(DecodeTtyBytes(std::string("\x1b") + c.sequence, true), c.key);
  }
  EXPECT_FALSE(EscapeSequenceComplete("[<0;12;5"));
}

// The keypad in application mode, as tmux and screen send it once the shell asks
// for it: its Enter is Enter, its other keys the characters the PC gives with NumLock.
TEST(KeyDecoding, ApplicationKeypad) {
  const std::pair<std::string, Key> kCases[] = {
      {"OM", Char(kEnter)}, {"Oj", Char('*')}, {"Ok", Char('+')}, {"Ol", Char(',')}, {"Om", Char('-')},
      {"On", Char('.')},    {"Oo", Char('/')}, {"Op", Char('0')}, {"Ot", Char('4')}, {"Oy", Char('9')},
  };
  for (const auto& [sequence, key] : kCases) {
    EXPECT_EQ(DecodeEscapeSequence(sequence), key) << sequence;
    EXPECT_EQ(DecodeTtyBytes("\x1b" + sequence, true), key) << sequence;
  }
}

// Alt with a cursor key, in the modifier form and the prefix form: the PC's Alt
// codes, which menus ignore. Shift and Ctrl alone leave the key as it is.
TEST(KeyDecoding, AltWithCursorKeys) {
  const std::pair<std::string, Key> kCases[] = {
      {"\x1b[1;3B", Extended(0xA0)}, {"\x1b[1;3A", Extended(0x98)}, {"\x1b[1;3D", Extended(0x9B)},
      {"\x1b[1;3C", Extended(0x9D)}, {"\x1b[5;3~", Extended(0x99)}, {"\x1b[6;3~", Extended(0xA1)},
      {"\x1b[1;3H", Extended(0x97)}, {"\x1b[1;3F", Extended(0x9F)}, {"\x1b[1;7A", Extended(0x98)},
      {"\x1b[1;4B", Extended(0xA0)}, {"\x1b\x1b[B", Extended(0xA0)}, {"\x1b\x1bOA", Extended(0x98)},
      {"\x1b\x1b[6~", Extended(0xA1)}, {"\x1b[1;2B", Extended(kDown)}, {"\x1b[1;5B", Extended(kDown)},
  };
  for (const auto& [bytes, key] : kCases) EXPECT_EQ(DecodeTtyBytes(bytes, true), key) << bytes.substr(1);
}

// The old mouse report: "[M" and three bytes of value + 32 (button, column, row).
TEST(KeyDecoding, OldMouseReports) {
  const std::pair<std::string, std::optional<Key>> kCases[] = {
      {"[M ,%", keys::Click(5, 12)},       {"[M0p9", keys::Click(25, 80)},  // with Ctrl
      {"[M`!!", Extended(keys::kWheelUp)}, {"[Ma!!", Extended(keys::kWheelDown)},
      {"[M#,%", std::nullopt},              {"[M\"!!", std::nullopt},        // release, right button
      {"[M  !", std::nullopt},
  };
  for (const auto& [sequence, key] : kCases) {
    EXPECT_TRUE(EscapeSequenceComplete(sequence)) << sequence;
    EXPECT_EQ(DecodeEscapeSequence(sequence), key) << sequence;
  }
}

// A sequence is followed to its final byte whatever its length; past the longest
// kept it is dropped whole, and a byte that is no part of it ends it.
TEST(KeyDecoding, SequencesOfAnyLength) {
  struct Case {
    std::string bytes;  // after ESC
    std::size_t used;   // bytes taken, the last one ending the sequence
    bool kept;
  };
  std::string many = "[1";
  while (many.size() < 200) many += ";2";
  const Case kCases[] = {
      {"[<0;1000;500M", 13, true}, {many + "~x", many.size() + 1, false}, {"[M\x01\xff\x80", 5, true},
      {"OAx", 2, true},            {"[[Bx", 3, true},                     {"[12;5\x03", 5, true},
      // rxvt's "$" ends a key after its number alone; elsewhere it is an intermediate.
      {"[7$x", 3, true},           {"[?2004;1$yx", 10, true},             {"O1;2Px", 5, true},
      {"O1;2;3;4P", 6, true},
  };
  for (const Case& c : kCases) {
    SequenceGatherer gatherer;
    std::size_t used = 0;
    SequenceGatherer::Step step = SequenceGatherer::Step::kMore;
    while (used < c.bytes.size() && step == SequenceGatherer::Step::kMore) {
      step = gatherer.Add(c.bytes[used]);
      if (step != SequenceGatherer::Step::kNotPart) ++used;
    }
    EXPECT_EQ(used, c.used) << c.bytes.substr(0, 20);
    EXPECT_EQ(!gatherer.Sequence().empty(), c.kept) << c.bytes.substr(0, 20);
  }
}

// A terminal string runs to ST, BEL, CAN or SUB; an ESC with anything but "\\"
// ends it before the ESC. At most kLongestString bytes of it are kept.
TEST(KeyDecoding, TerminalStrings) {
  struct Case {
    std::string bytes;  // after the introducer
    std::size_t used;   // bytes taken, the last one ending the string
    StringGatherer::Step last;
    std::string kept;
  };
  const Case kCases[] = {
      {"11;rgb:dddd/dddd/dddd\x1b\\d", 23, StringGatherer::Step::kDone, "11;rgb:dddd/dddd/dddd"},
      {"0;title\ax", 8, StringGatherer::Step::kDone, "0;title"},
      {"1$r0m\x18x", 6, StringGatherer::Step::kDone, "1$r0m"},
      {"abc\x1a", 4, StringGatherer::Step::kDone, "abc"},
      {"ab\x1b[A", 4, StringGatherer::Step::kNotPart, "ab"},
      {std::string(300, 'd') + "\a", 301, StringGatherer::Step::kDone, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    StringGatherer string;
    std::size_t used = 0;
    StringGatherer::Step step = StringGatherer::Step::kMore;
    while (used < c.bytes.size() && step == StringGatherer::Step::kMore) step = string.Add(c.bytes[used++]);
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(step, c.last);
    EXPECT_EQ(string.Kept(), c.kept);
  }
  for (char c : std::string("]P_^X")) EXPECT_TRUE(StartsTerminalString(c)) << c;
  for (char c : std::string("[OQx\x1b")) EXPECT_FALSE(StartsTerminalString(c)) << c;
}

TEST(KeyDecoding, PastedTextIsCp437) {
  EXPECT_EQ(PastedText("C:\\GAMES\r\n", true), "C:\\GAMES\r\n");
  EXPECT_EQ(PastedText("\xC3\xA4\xE2\x82\xAC\xC2\x85\xC3z", true), "\x84z");
  EXPECT_EQ(PastedText("a\xC3\xA4" "b", false), "ab");
  EXPECT_EQ(PastedText(std::string(kLongestPaste + 10, 'x'), true).size(), kLongestPaste);
}

TEST(KeyDecoding, SequenceCompleteness) {
  for (std::string partial : {"", "[", "[1", "[1;", "[[", "O"}) {
    EXPECT_FALSE(EscapeSequenceComplete(partial)) << partial;
  }
}

TEST(KeyDecoding, TtyBytes) {
  EXPECT_EQ(DecodeTtyBytes("\x1B", true), Char(kEsc));
  EXPECT_EQ(DecodeTtyBytes("\x1B[A", true), Extended(kUp));
  EXPECT_EQ(DecodeTtyBytes("\x1B[1~", false), Extended(kHome));
  EXPECT_EQ(DecodeTtyBytes("\r", true), Char(kEnter));
  EXPECT_EQ(DecodeTtyBytes("\x03", true), Char(0x03));  // Ctrl-C is a key here
  EXPECT_EQ(DecodeTtyBytes("\xC3\xA4", true), Char(0x84));
  EXPECT_FALSE(DecodeTtyBytes("\xC3\xA4", false).has_value());
  EXPECT_FALSE(DecodeTtyBytes("\xC3", true).has_value());
  EXPECT_FALSE(DecodeTtyBytes("\xC3(", true).has_value());
  EXPECT_FALSE(DecodeTtyBytes("\xE2\x82\xAC", true).has_value());  // euro sign
  EXPECT_FALSE(DecodeTtyBytes("", true).has_value());
}

// Alt with a key is one extended key with the PC's Alt scan code, in either case
// of a letter; keys the PC has no Alt code for give nothing.
TEST(KeyDecoding, AltKeys) {
  const std::pair<Key, Key> kCases[] = {
      {Char('q'), Extended(0x10)},   {Char('p'), Extended(0x19)},   {Char('a'), Extended(0x1E)},
      {Char('l'), Extended(0x26)},   {Char('z'), Extended(0x2C)},   {Char('m'), Extended(0x32)},
      {Char('x'), Extended(0x2D)},   {Char('X'), Extended(0x2D)},   {Char('Y'), Extended(0x15)},
      {Char('1'), Extended(0x78)},   {Char('9'), Extended(0x80)},   {Char('0'), Extended(0x81)},
      {Char('-'), Extended(0x82)},   {Char('='), Extended(0x83)},   {Char('['), Extended(0x1A)},
      {Char(';'), Extended(0x27)},   {Char('\\'), Extended(0x2B)}, {Char('/'), Extended(0x35)},
      {Char(kEnter), Extended(0x1C)}, {Char(kBackspace), Extended(0x0E)}, {Char(kTab), Extended(0xA5)},
      {Extended(kUp), Extended(0x98)}, {Extended(kDel), Extended(0xA3)}, {Extended(kF1), Extended(0x68)},
      {Extended(kF10), Extended(0x71)},
  };
  for (auto [plain, alt] : kCases) {
    auto decoded = WithAlt(plain);
    ASSERT_TRUE(decoded.has_value()) << int(plain.code) << " " << int(plain.scan);
    EXPECT_EQ(*decoded, alt) << int(plain.code) << " " << int(plain.scan);
  }
  for (Key plain : {Char(0x84), Char(' '), Char('!'), Char(0x01), Extended(0x85)}) {
    EXPECT_FALSE(WithAlt(plain).has_value()) << int(plain.code) << " " << int(plain.scan);
  }
  // From the tty: ESC and the key, ESC ESC is Esc, a lone "O" or "[" is Alt with it.
  EXPECT_EQ(DecodeTtyBytes("\x1Bx", true), Extended(0x2D));
  EXPECT_EQ(DecodeTtyBytes("\x1BY", false), Extended(0x15));
  EXPECT_EQ(DecodeTtyBytes("\x1B\r", true), Extended(0x1C));
  EXPECT_EQ(DecodeTtyBytes("\x1BO", true), Extended(0x18));
  EXPECT_EQ(DecodeTtyBytes("\x1B[", true), Extended(0x1A));
  EXPECT_EQ(DecodeTtyBytes("\x1B\x1B", true), Char(kEsc));
  EXPECT_FALSE(DecodeTtyBytes("\x1B\xC3\xA4", true).has_value());
}

}  // namespace
}  // namespace vek
