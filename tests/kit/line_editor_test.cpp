/*
 * Runs the kit's line editor on scripted input. A test first queues keys or a paste on the
 * terminal, closing with Enter or Esc, and then calls Edit, which returns the resulting text; the
 * escaped flag and the screen can be checked afterwards. The options from SetUp hold until a test
 * changes them before its call. The capital letters the editor relies on have a table test of
 * their own, without a terminal.
 */
#include "kit_fixture.h"

#include "platform/kit/upper_case.h"

namespace vek {
namespace {

class EditTest : public KitTest {
 protected:
  void SetUp() override {
    options.window_relative = true;
    options.upper_case = true;
    options.trim = true;
    options.cursor_beyond_end = true;
    options.first_key_clears = false;
    // The frame takes row 4 and column 3, so interior row 10, column 2 is screen row 14, column 5.
    // "Path: " fills columns 5 to 10 and the field starts at 11, which is where the tests look.
    Open(3, 4, 78, 15);
  }
  Text Edit(Text text, int max_length = 40) {
    // The three attributes are for the prompt, the text and control characters in the text. The
    // editor changes the local copy, so the caller's text stays as it was.
    kit.EditLine(options, "Path: ", 10, 2, max_length, 0x3E, 0x1E, 0x2F, escaped, text);
    return text;
  }
  bool escaped = false;
  EditOptions options;
};

TEST_F(EditTest, KeepsTheOfferedTextAndAddsTypedCapitals) {
  terminal.Type("\\games");
  terminal.Press(keys::kEnter);
  EXPECT_EQ(Edit("C:"), "C:\\GAMES");
  EXPECT_FALSE(escaped);
  // Prompt at interior row 10, column 2; the field right after it.
  EXPECT_EQ(Row(14, 5, 10), "Path: ");
  EXPECT_EQ(Row(14, 11, 18), "C:\\GAMES");
  EXPECT_EQ(Attr(14, 11), 0x1E);
  EXPECT_EQ(Attr(14, 5), 0x3E);
}

TEST_F(EditTest, EscKeepsTheTextAsItWas) {
  terminal.Type("xyz");
  terminal.Press(keys::kEsc);
  EXPECT_EQ(Edit("C:\\A"), "C:\\A");
  EXPECT_TRUE(escaped);
}

// The cursor starts behind the text and typing inserts. In the second row Left puts it on the B,
// so Backspace takes the backslash and leaves "C:B"; in the fourth Ins switches to overwriting, so
// d replaces the C. A Backspace with nothing before it does nothing.
TEST_F(EditTest, CursorKeysInsertOverwriteAndDelete) {
  struct Case {
    Text start;
    std::vector<Key> keys;
    Text result;
  } cases[] = {
      {"C:\\B", {keys::Extended(keys::kHome), keys::Char('x')}, "XC:\\B"},
      {"C:\\B", {keys::Extended(keys::kLeft), keys::Char(keys::kBackspace)}, "C:B"},
      {"C:\\B", {keys::Extended(keys::kHome), keys::Extended(keys::kDel)}, ":\\B"},
      {"C:\\B", {keys::Extended(keys::kHome), keys::Extended(keys::kIns), keys::Char('d')}, "D:\\B"},
      {"C:\\B", {keys::Extended(keys::kHome), keys::Extended(keys::kRight), keys::Extended(keys::kEnd),
                 keys::Char('1')}, "C:\\B1"},
      {"AB", {keys::Char(keys::kBackspace), keys::Char(keys::kBackspace), keys::Char(keys::kBackspace)}, ""},
  };
  for (const Case& c : cases) {
    // Assigned, not appended, so keys left over from one row cannot reach the next.
    terminal.keys.assign(c.keys.begin(), c.keys.end());
    terminal.Press(keys::kEnter);
    EXPECT_EQ(Edit(c.start), c.result) << c.start;
  }
}

TEST_F(EditTest, MaximumLengthWithTheCursorOneBeyond) {
  terminal.Type("abcdefg");
  terminal.Press(keys::kEnter);
  EXPECT_EQ(Edit("", 5), "ABCDE");
  // Six columns are read for a field of five: the blank at column 16 shows that f and g were
  // dropped and not drawn past the end.
  EXPECT_EQ(Row(14, 11, 16), "ABCDE ");
}

TEST_F(EditTest, TrimsBlanksAtBothEnds) {
  terminal.Type("  ");
  terminal.PressExtended(keys::kHome);
  terminal.Type(" ");
  terminal.Press(keys::kEnter);
  // Before trimming the text is " C:\X  ", with one blank typed in front and two behind.
  EXPECT_EQ(Edit("C:\\X"), "C:\\X");
  options.trim = false;
  terminal.Type(" ");
  terminal.Press(keys::kEnter);
  EXPECT_EQ(Edit("C:"), "C: ");
}

TEST_F(EditTest, ControlCharactersShowInTheirAttribute) {
  terminal.Press(0x01);
  terminal.Press(keys::kEnter);
  EXPECT_EQ(Edit("A"), "A\x01");
  EXPECT_EQ(Attr(14, 12), 0x2F);
  EXPECT_EQ(Attr(14, 11), 0x1E);
}

TEST_F(EditTest, FirstKeyClearsWhenSoSet) {
  options.first_key_clears = true;
  terminal.Type("d:");
  terminal.Press(keys::kEnter);
  // Only the first key clears: d removes the old text, and the colon is added to it.
  EXPECT_EQ(Edit("C:\\OLD"), "D:");
}

// A paste is typed: its printable characters go in as keys would, the first one
// replacing the text where the first key does; line ends and controls stay out.
TEST_F(EditTest, APasteTypesItsPrintableCharacters) {
  struct Case {
    const char* name;
    bool first_key_clears;
    Text start;
    Text pasted;
    Text typed_after;
    int max_length;
    Text result;
  };
  // In the second row only the escape byte of the sequence is dropped; "[B" is printable and
  // stays. In the fourth, line ends do not count as the first key, so the x typed afterwards still
  // replaces the text.
  const Case kCases[] = {
      {"added, line ends left out", false, "C:", "\\games\r\n", "", 40, "C:\\GAMES"},
      {"controls left out", false, "", "a\tb\x01" "c\x7f\x1b[B", "", 40, "ABC[B"},
      {"replaces the text as the first key", true, "C:\\OLD", "d:\\new", "", 40, "D:\\NEW"},
      {"a paste of line ends alone types nothing", true, "C:\\OLD", "\r\n", "x", 40, "X"},
      {"cut at the length", false, "", "abcdefg", "", 5, "ABCDE"},
      {"then typing goes on after it", false, "C:", "\\a", "b", 40, "C:\\AB"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    options.first_key_clears = c.first_key_clears;
    terminal.keys.clear();
    terminal.Paste(c.pasted);
    terminal.Type(c.typed_after);
    terminal.Press(keys::kEnter);
    EXPECT_EQ(Edit(c.start, c.max_length), c.result);
    // The paste is used up even where the length cuts it, so its rest cannot run into a later
    // edit.
    EXPECT_TRUE(terminal.pastes.empty());
  }
}

// A letter whose capital is in the code page maps to it, as 0x81 to 0x9A; others fall back to the
// plain letter, as 0x83 to A. 0x8E and 0xE1 stay as they are.
TEST(UpperCase, Cp437Table) {
  struct Case {
    Byte in, out;
  } cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {'\\', '\\'},
      {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
      {0x83, 'A'}, {0x85, 'A'}, {0xA0, 'A'}, {0xA6, 'A'}, {0x88, 'E'}, {0x89, 'E'}, {0x8A, 'E'},
      {0x8B, 'I'}, {0x8C, 'I'}, {0x8D, 'I'}, {0xA1, 'I'}, {0x93, 'O'}, {0x95, 'O'}, {0xA2, 'O'}, {0xA7, 'O'},
      {0x96, 'U'}, {0x97, 'U'}, {0xA3, 'U'}, {0x98, 'Y'}, {0x8E, 0x8E}, {0xE1, 0xE1},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCaseCp437(c.in), c.out) << int(c.in);
}

}  // namespace
}  // namespace vek
