/*
 * Checks how a byte stream is cut into lines and how the reader reports the way reading ended.
 * Tables of small inputs go through the ReadAll and ReadSkipping helpers, which build a fresh
 * reader for each input, while tests that need the reader's flags or line numbers drive it step by
 * step. Plain reading is the yardstick for skipping: a skipped-to result is compared with what
 * reading every line and filtering would give. Many inputs are sized from kReadBlockSize so that a
 * line end, a line start or a prefix falls across two reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/line_reader.h"
#include "tests/catalogue/fake_files.h"

namespace vek {
namespace {

using fakes::MadeUpBytes;

// Reads until ReadLine returns false and keeps only the texts. The reader is local, so whether the
// end came from Ctrl-Z, a read error or the last byte is lost here; tests that care about it hold
// their own reader.
std::vector<Text> ReadAll(ByteStream& in) {
  LineReader reader(in);
  std::vector<Text> lines;
  while (reader.ReadLine()) lines.push_back(reader.Line());
  return lines;
}

std::vector<Text> ReadAll(const Text& bytes) {
  MemoryBytes in(bytes);
  return ReadAll(in);
}

// One row of a table test. The name goes into the failure message, since the rows of a table share
// the same EXPECT lines.
struct LineCase {
  const char* name;
  Text bytes;
  std::vector<Text> lines;
};

TEST(LineReader, SplitsLinesTheDosWay) {
  const LineCase cases[] = {
      {"empty file", "", {}},
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"CR alone", "A\rB\r", {"A", "B"}},
      {"last line without end", "A\r\nB", {"A", "B"}},
      {"LF alone ends no line", "A\nB\nC", {"A\nB\nC"}},
      {"LF after CR LF starts the next line", "A\r\n\nB\r\n", {"A", "\nB"}},
      {"empty lines kept", "\r\n\r\nA\r\n", {"", "", "A"}},
      {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
      {"Ctrl-Z ends the file", "A\r\n\x1A" "B\r\n", {"A"}},
      {"Ctrl-Z inside a line", "AB\x1A" "CD\r\n", {"AB"}},
      {"only Ctrl-Z", "\x1A", {}},
      {"NUL bytes are characters", Text("A\0B\r\n", 5), {Text("A\0B", 3)}},
      {"high bytes kept", "\xC9\xCD\xBB\r\n", {"\xC9\xCD\xBB"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes), c.lines);
  }
}

TEST(LineReader, KeepsTheFirst255CharactersAndReadsTheNextLineNormally) {
  // The kept part and the dropped part use different letters, so keeping the wrong 255 characters
  // would show. 255 + 45 gives the 300 expected from FullLength.
  const Text long_line = Text(255, 'a') + Text(45, 'b');
  MemoryBytes in(long_line + "\r\nnext\r\n" + Text(255, 'c') + "\r\n");
  LineReader reader(in);

  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.Line(), Text(255, 'a'));
  EXPECT_TRUE(reader.WasCut());
  EXPECT_EQ(reader.FullLength(), 300u);

  ASSERT_TRUE(reader.ReadLine());
  // Getting "next" whole shows that the 45 surplus characters were consumed with their own line
  // and did not become a line of their own.
  EXPECT_EQ(reader.Line(), "next");
  EXPECT_FALSE(reader.WasCut());

  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.Line(), Text(255, 'c'));
  EXPECT_FALSE(reader.WasCut());  // exactly 255 is not cut
  EXPECT_FALSE(reader.ReadLine());
}

TEST(LineReader, CrLfSplitAcrossBufferRefillsIsOneLineEnd) {
  // Put the CR last in the first block the reader asks for.
  const Text first = Text(kReadBlockSize - 1, 'x');
  // The block holds kReadBlockSize - 1 times 'x' and then the CR, so the LF is the first byte of
  // the following block. If the reader forgot the CR between the two reads, the second line would
  // come out as "\nB".
  const auto lines = ReadAll(first + "\r\nB\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Text(255, 'x'));
  EXPECT_EQ(lines[1], "B");
}

TEST(LineReader, LfOnlyFileIsOneLineOfItsFirst255Characters) {
  Text bytes;
  // Ten lines of 7 bytes and ninety of 8 make 790 bytes, well over the 255 that are kept.
  for (int i = 0; i < 100; ++i) bytes += "line " + std::to_string(i) + "\n";
  MemoryBytes in(bytes);
  LineReader reader(in);
  ASSERT_TRUE(reader.ReadLine());
  // The expected text still contains its line feeds, because a bare LF is an ordinary character of
  // the line.
  EXPECT_EQ(reader.Line(), bytes.substr(0, 255));
  EXPECT_TRUE(reader.HadBareLineFeed());
  EXPECT_FALSE(reader.ReadLine());
}

TEST(LineReader, ALineOfMegabytesIsNotHeldInMemory) {
  // 8 << 20 is 8388608 bytes, far more than the 4096 allowed for the capacity below.
  static constexpr std::size_t kLength = 8u << 20;
  MadeUpBytes in("", 'x', kLength, "\r\nafter\r\n");
  LineReader reader(in);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.Line(), Text(255, 'x'));
  EXPECT_EQ(reader.FullLength(), kLength);
  // Capacity is tested and not size, because the size would be 255 even if the whole line had been
  // stored first and then cut.
  EXPECT_LT(reader.Line().capacity(), 4096u);  // the skipped bytes were never stored
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.Line(), "after");
}

TEST(LineReader, NumbersLinesAndNotesTextAfterCtrlZ) {
  MemoryBytes in("A\r\nB\r\n\x1Ajunk");
  LineReader reader(in);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.LineNumber(), 1);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.LineNumber(), 2);
  EXPECT_FALSE(reader.ReadLine());
  EXPECT_TRUE(reader.TextAfterEnd());
  EXPECT_FALSE(reader.ReadError());
  EXPECT_EQ(reader.EndLineNumber(), 3);
  EXPECT_FALSE(reader.ReadLine());  // stays at the end
}

TEST(LineReader, CtrlZAtTheVeryEndIsNoTextAfterIt) {
  MemoryBytes in("A\r\n\x1A");
  LineReader reader(in);
  // The loop body is empty on purpose: the flag is looked at after ReadLine has returned false and
  // the end has been reached.
  while (reader.ReadLine()) {
  }
  EXPECT_FALSE(reader.TextAfterEnd());
}

TEST(LineReader, ReadErrorEndsReadingAndDropsTheBrokenLine) {
  // The device fails in the middle of a long second line, after the first block.
  MadeUpBytes in("A\r\n", 'B', 2 * kReadBlockSize, "\r\n", kReadBlockSize + 1904);
  LineReader reader(in);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.Line(), "A");
  // The 'B's already read are not handed out as a shortened line; a caller sees false and must ask
  // ReadError to tell this from a normal end.
  EXPECT_FALSE(reader.ReadLine());
  EXPECT_TRUE(reader.ReadError());
  EXPECT_EQ(reader.EndLineNumber(), 2);
}

TEST(LineReader, ReadErrorIsSeenWhenTheFileThrowsToo) {
  // Same bytes and same failing offset as in the test before, but the stream throws. The exception
  // must not leave ReadLine; it has to turn into the same false result and ReadError flag.
  MadeUpBytes in("A\r\n", 'B', 2 * kReadBlockSize, "\r\n", kReadBlockSize + 1904, MadeUpBytes::Failure::kThrow);
  LineReader reader(in);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_FALSE(reader.ReadLine());
  EXPECT_TRUE(reader.ReadError());
}

TEST(LineReader, ReadErrorBeforeAnyByte) {
  MadeUpBytes in("A\r\n", 'x', 0, "", 0);
  LineReader reader(in);
  EXPECT_FALSE(reader.ReadLine());
  EXPECT_TRUE(reader.ReadError());
  EXPECT_EQ(reader.EndLineNumber(), 1);
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// Lines delivered when every line is read and only those beginning with `first` are kept:
// what skipping must give.
std::vector<Text> LinesBeginningWith(const Text& bytes, char first) {
  std::vector<Text> kept;
  for (const Text& line : ReadAll(bytes)) {
    // The empty test comes first because an empty line has no first character to compare.
    if (!line.empty() && line[0] == first) kept.push_back(line);
  }
  return kept;
}

// Carries the end flags out together with the lines, since the reader that knows them ends with
// ReadSkipping.
struct SkipOutcome {
  std::vector<Text> lines;
  bool text_after_end = false;
  bool read_error = false;
};

// Skips before each read, because ReadLine delivers whatever line the reader stands at. The skip
// itself gives no answer here: when no further line matches, the following ReadLine returns false
// and ends the loop.
SkipOutcome ReadSkipping(const Text& bytes, std::string_view prefix) {
  MemoryBytes in(bytes);
  LineReader reader(in);
  SkipOutcome outcome;
  for (;;) {
    reader.SkipToLineStartingWith(prefix);
    if (!reader.ReadLine()) break;
    outcome.lines.push_back(reader.Line());
  }
  outcome.text_after_end = reader.TextAfterEnd();
  outcome.read_error = reader.ReadError();
  return outcome;
}

TEST(LineReader, SkippingFindsExactlyTheLinesThatBeginWithTheByte) {
  const Text block_end(kReadBlockSize - 1, 'x');  // the next byte is the last of a block
  // A line start is the start of the file or the byte after CR or CR LF. So "a\n[A]\r\n\n[B]\r\n"
  // holds the lines "a\n[A]" and "\n[B]", and neither begins with '['. The block cases count
  // bytes: kReadBlockSize - 3 times 'x' plus CR LF leaves one byte, so '[' is the last of its
  // block.
  const LineCase cases[] = {
      {"first line", "[A]\r\nb\r\n[B]\r\n", {"[A]", "[B]"}},
      {"after CR LF and after CR alone", "a\r\n[A]\rb\r[B]", {"[A]", "[B]"}},
      {"after a bare LF is inside a line", "a\n[A]\r\n\n[B]\r\n", {}},
      {"after a bare LF first in the file", "\n[A]\r\n", {}},
      {"in mid-line", "a[A]\r\nb [B]\r\n[C]", {"[C]"}},
      {"after an empty line", "\r\n\r\r\n[A]\r\n", {"[A]"}},
      {"after CR CR LF", "a\r\r\n[A]", {"[A]"}},
      {"after the 255th character of a long line", Text(300, 'a') + "[A]\r\n[B]", {"[B]"}},
      {"none", "abc\r\ndef\r\n", {}},
      {"Ctrl-Z before the line", "a\r\n\x1A[A]\r\n", {}},
      {"Ctrl-Z inside the line", "a\r\n[A\x1A]\r\n[B]", {"[A"}},
      {"CR last in a block", block_end + "\r[A]\r\n", {"[A]"}},
      {"CR LF split by a block end", block_end + "\r\n[A]\r\n", {"[A]"}},
      {"CR LF last in a block", Text(kReadBlockSize - 2, 'x') + "\r\n[A]\r\n", {"[A]"}},
      {"bare LF last in a block", block_end + "\n[A]\r\n[B]", {"[B]"}},
      {"byte last in a block", block_end + "[A]\r\n[B]", {"[B]"}},
      {"line start last in a block", Text(kReadBlockSize - 3, 'x') + "\r\n[A]\r\n", {"[A]"}},
      {"many blocks", Text(3 * kReadBlockSize, 'x') + "\r\n[A]\r\n", {"[A]"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesBeginningWith(c.bytes, '['), c.lines);  // the case itself is right
    EXPECT_EQ(ReadSkipping(c.bytes, "[").lines, c.lines);
  }
}

TEST(LineReader, SkippingEndsTheFileAsReadingDoes) {
  const Text bytes = "a\r\nb\x1A" "after";
  // No line begins with '[', so the skip itself runs into the Ctrl-Z, and it must still notice the
  // text behind it.
  const SkipOutcome outcome = ReadSkipping(bytes, "[");
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_TRUE(outcome.text_after_end);
  EXPECT_FALSE(outcome.read_error);

  MadeUpBytes in("A\r\n", 'B', 2 * kReadBlockSize, "\r\n", kReadBlockSize + 1904);
  LineReader reader(in);
  // Here the skip meets the failing read, not ReadLine. The error has to be remembered so that the
  // next ReadLine returns false and ReadError reports it.
  reader.SkipToLineStartingWith('[');
  EXPECT_FALSE(reader.ReadLine());
  EXPECT_TRUE(reader.ReadError());
}

TEST(LineReader, SkippingForALineEndByteSkipsNothing) {
  const Text bytes = "a\r\n\nb\r\n\r\n";
  // Plain reading gives "a", "\nb" and "". All three are expected for each of these bytes, even
  // for '\n', where only the second line begins with it.
  for (const char first : {'\r', '\n', '\x1A'}) {
    // The view is given a length of 1 because a single char has no terminating NUL.
    EXPECT_EQ(ReadSkipping(bytes, std::string_view(&first, 1)).lines, ReadAll(bytes));
  }
}

// Skipping to a longer prefix delivers every line that begins with it, and besides
// them only lines whose start a block end cut off from the rest of the prefix.
TEST(LineReader, SkippingToAPrefixPassesOverLinesThatDifferLater) {
  const Text prefix = "[WANTED]";
  // After kReadBlockSize - 3 times 'x' and a CR, two bytes of the block are left. They take the
  // "[W" of the next line, and the rest of the prefix is found only in the following block.
  const Text block_end(kReadBlockSize - 3, 'x');
  const LineCase cases[] = {
      {"other headers", "[S1]\r\n[WANTED]\r\n[W]\r\n[WANTED]more\r\n", {"[WANTED]", "[WANTED]more"}},
      {"first line", "[WANTED]\r\n[WANTE]\r\n", {"[WANTED]"}},
      {"shorter than the prefix at the end", "a\r\n[WANT", {}},
      {"Ctrl-Z inside the prefix", "a\r\n[WAN\x1ATED]\r\n", {}},
      {"prefix across a block end", block_end + "\r[WANTED]\r\n", {"[WANTED]"}},
      {"other line across a block end", block_end + "\r[WAXXXX]\r\n[WANTED]", {"[WANTED]"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Text> skipped = ReadSkipping(c.bytes, prefix).lines;
    // A line such as "[WAXXXX]" that is split after "[W" may be delivered, as its visible start
    // agrees with the prefix. Such extras are filtered out before comparing, but they must at
    // least share the first character.
    std::vector<Text> beginning_with_prefix;
    for (const Text& line : skipped) {
      EXPECT_EQ(line[0], prefix[0]) << line;
      if (line.starts_with(prefix)) beginning_with_prefix.push_back(line);
    }
    EXPECT_EQ(beginning_with_prefix, c.lines);
  }
  // Lines that differ within the block are not delivered at all.
  EXPECT_EQ(ReadSkipping("[S1]\r\n[WANTED]\r\n[W]\r\n", prefix).lines, std::vector<Text>{"[WANTED]"});
}

}  // namespace
}  // namespace vek
