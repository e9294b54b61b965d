/*
 * Pins down how LoadSection picks the lines between a header and [ENDE] out of a file, what it
 * leaves in the SectionText, and when it opens and closes the wait box. The files live in a
 * FakeFileSource, which also records the names asked for, and FakeWaitBox counts its calls. The
 * result is true only when at least one line was collected. A box that will not open leaves the
 * old text alone, whereas a missing file, a missing section or a read error empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/line_reader.h"
#include "catalogue/section_text.h"
#include "tests/catalogue/fake_files.h"

namespace vek {
namespace {

using fakes::DosLines;
using fakes::FakeFileSource;
using fakes::MadeUpBytes;

// Takes only the counted lines, since the array behind them is larger than the section.
std::vector<Text> Collected(const SectionText& section) {
  return {section.SectionLines.begin(), section.SectionLines.begin() + section.SectionLineCount};
}

// Stands in for the wait box: it opens or refuses as told, and when given the file source it notes
// how many files are open at the moment of closing.
class FakeWaitBox : public WaitBox {
 public:
  explicit FakeWaitBox(bool opens, const FakeFileSource* files = nullptr)
      : opens_(opens), files_(files) {}
  bool Open() override {
    ++opened;
    return opens_;
  }
  void Close() override {
    ++closed;
    if (files_ != nullptr) files_open_at_close = files_->open_now();
  }
  int opened = 0;
  int closed = 0;
  // The -1 means that no closing was sampled, which keeps it apart from a real count of 0.
  int files_open_at_close = -1;

 private:
  bool opens_;
  const FakeFileSource* files_;
};

struct SectionCase {
  const char* name;
  Text bytes;
  bool result;
  std::vector<Text> lines;
};

TEST(LoadSection, CollectsTheSectionByTheThreeTests) {
  // Header and end line must match whole and exactly, so "[INTRO] " and "[intro]" open nothing. A
  // CR ends a line, with or without an LF after it, but an LF alone does not: "x\n[INTRO]" is one
  // line and so no header. Inside a section only [ENDE] counts, and a second [INTRO] there is kept
  // as text.
  const SectionCase cases[] = {
      {"simple", DosLines({"[INTRO]", "Hello", "[ENDE]"}), true, {"Hello"}},
      {"nothing between header and end", DosLines({"[INTRO]", "[ENDE]"}), false, {}},
      {"no end line runs to the end of the file",
       DosLines({"[INTRO]", "A", "[X]", "B"}), true, {"A", "[X]", "B"}},
      {"trailing blank is another header", DosLines({"[INTRO] ", "A", "[ENDE]"}), false, {}},
      {"case counts in the header", DosLines({"[intro]", "A", "[ENDE]"}), false, {}},
      {"case counts in the end line", DosLines({"[INTRO]", "A", "[ende]", "B"}), true,
       {"A", "[ende]", "B"}},
      {"blank around the end line", DosLines({"[INTRO]", "A", " [ENDE]", "B", "[ENDE]"}), true,
       {"A", " [ENDE]", "B"}},
      {"end line before any header", DosLines({"[ENDE]", "[INTRO]", "A", "[ENDE]"}), true, {"A"}},
      {"repeated header inside is text",
       DosLines({"[INTRO]", "A", "[INTRO]", "B", "[ENDE]"}), true, {"A", "[INTRO]", "B"}},
      {"every occurrence collected",
       DosLines({"[INTRO]", "A", "[ENDE]", "[X]", "C", "[ENDE]", "[INTRO]", "B", "[ENDE]"}), true,
       {"A", "B"}},
      {"empty lines and blanks kept", DosLines({"[INTRO]", "", "  x  ", "", "[ENDE]"}), true,
       {"", "  x  ", ""}},
      {"comments outside sections ignored", DosLines({"comment", "[INTRO]", "A", "[ENDE]", "tail"}),
       true, {"A"}},
      {"section absent", DosLines({"[OTHER]", "A", "[ENDE]"}), false, {}},
      {"empty file", "", false, {}},
      {"header as the last line", "[INTRO]", false, {}},
      {"last line without line end", "[INTRO]\r\nA", true, {"A"}},
      {"Ctrl-Z ends the section", DosLines({"[INTRO]", "A"}) + "\x1A" + DosLines({"B"}), true, {"A"}},
      {"LF-only file has no header line", "[INTRO]\nA\n[ENDE]\n", false, {}},
      {"header after a CR alone", "x\r[INTRO]\rA\r[ENDE]", true, {"A"}},
      {"header text in mid-line is no header", DosLines({"x[INTRO]", "A", "[ENDE]"}), false, {}},
      {"header after a bare LF is no header", DosLines({"x\n[INTRO]", "A", "[ENDE]"}), false, {}},
      {"a bare LF first in the file begins no line", "\n[INTRO]\r\nHello\r\n[ENDE]\r\n", false, {}},
      {"lines cut to 80", DosLines({"[INTRO]", Text(100, 'w').c_str(), "[ENDE]"}), true,
       {Text(80, 'w')}},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new source and section for each case, so no lines are carried over from the one before.
    FakeFileSource files;
    files.Add("ENG.SEC", c.bytes);
    SectionText section;
    EXPECT_EQ(LoadSection(files, "ENG.SEC", "[INTRO]", section, nullptr), c.result);
    EXPECT_EQ(Collected(section), c.lines);
  }
}

TEST(LoadSection, HeaderComparedOnItsFirst255Characters) {
  // A header line longer than 255 is read as its first 255, and matches a name of them.
  const Text header = "[" + Text(254, 'H');
  FakeFileSource files;
  // The header variable is 1 + 254 = 255 characters long, so "tail" falls beyond what is read of
  // the line and the two compare equal.
  files.Add("ENG.SEC", header + "tail\r\nA\r\n[ENDE]\r\n");
  SectionText section;
  EXPECT_TRUE(LoadSection(files, "ENG.SEC", header, section, nullptr));
  EXPECT_EQ(Collected(section), std::vector<Text>{"A"});
}

TEST(LoadSection, KeepsTheFirst200LinesAndReadsOn) {
  Text bytes = "[INTRO]\r\n";
  for (int i = 1; i <= 250; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  // The second [INTRO] comes after the table is full: of 250 + 1 matching lines the first 200 are
  // kept, "late" is dropped, and the load still succeeds.
  bytes += "[ENDE]\r\n[INTRO]\r\nlate\r\n[ENDE]\r\n";
  FakeFileSource files;
  files.Add("ENG.SEC", bytes);
  SectionText section;
  ASSERT_TRUE(LoadSection(files, "ENG.SEC", "[INTRO]", section, nullptr));
  EXPECT_EQ(section.SectionLineCount, 200);
  EXPECT_EQ(section.Line(1), "line 1");
  EXPECT_EQ(section.Line(200), "line 200");
}

TEST(LoadSection, EachLoadReplacesTheTextAndReadsTheFileAgain) {
  FakeFileSource files;
  files.Add("ENG.SEC", DosLines({"[A]", "a1", "a2", "a3", "[ENDE]", "[B]", "b1", "[ENDE]"}));
  SectionText section;
  ASSERT_TRUE(LoadSection(files, "ENG.SEC", "[A]", section, nullptr));
  ASSERT_TRUE(LoadSection(files, "ENG.SEC", "[B]", section, nullptr));
  EXPECT_EQ(section.SectionLineCount, 1);
  // The first load put "a2" here; an empty line shows that the shorter second section left nothing
  // of it behind.
  EXPECT_EQ(section.Line(2), "");
  // A section that is not in the file gives false and also clears the text of the load before.
  EXPECT_FALSE(LoadSection(files, "ENG.SEC", "[C]", section, nullptr));
  EXPECT_EQ(section.SectionLineCount, 0);
  EXPECT_EQ(section.Line(1), "");
  // Three loads make three requests, the failed one included: nothing is kept of the file between
  // calls.
  EXPECT_EQ(files.requested().size(), 3u);
}

TEST(LoadSection, CutsTheFileNameTo12) {
  FakeFileSource files;
  files.Add("SECTIONS.TXT", DosLines({"[INTRO]", "A", "[ENDE]"}));
  SectionText section;
  // The name has 15 characters and the source knows only the first 12, so the load works only if
  // the cut is made before the file is asked for.
  EXPECT_TRUE(LoadSection(files, "SECTIONS.TXTXYZ", "[INTRO]", section, nullptr));
  EXPECT_EQ(files.requested(), std::vector<Text>{"SECTIONS.TXT"});
}

TEST(LoadSection, WaitBoxIsOpenWhileTheFileIsRead) {
  FakeFileSource files;
  files.Add("ENG.SEC", DosLines({"[INTRO]", "A", "[ENDE]"}));
  // The box is given the source so that it can see, while closing, whether the section file is
  // still open.
  FakeWaitBox box(true, &files);
  SectionText section;
  EXPECT_TRUE(LoadSection(files, "ENG.SEC", "[INTRO]", section, &box));
  EXPECT_EQ(box.opened, 1);
  EXPECT_EQ(box.closed, 1);
  EXPECT_EQ(box.files_open_at_close, 0);  // the file is closed before the box
}

TEST(LoadSection, MissingFileStillClosesTheWaitBox) {
  FakeFileSource files;
  FakeWaitBox box(true);
  SectionText section;
  // Old text is put in first to show that a missing file clears it, unlike a box that cannot open.
  section.SectionLineCount = 3;
  section.SectionLines[0] = "old";
  EXPECT_FALSE(LoadSection(files, "NONE.SEC", "[INTRO]", section, &box));
  EXPECT_EQ(box.closed, 1);
  EXPECT_EQ(section.SectionLineCount, 0);
  EXPECT_EQ(section.Line(1), "");
}

TEST(LoadSection, WaitBoxThatCannotOpenLeavesEverythingAsItWas) {
  FakeFileSource files;
  files.Add("ENG.SEC", DosLines({"[INTRO]", "A", "[ENDE]"}));
  FakeWaitBox box(false);
  SectionText section;
  section.SectionLineCount = 2;
  section.SectionLines[0] = "kept 1";
  section.SectionLines[1] = "kept 2";
  EXPECT_FALSE(LoadSection(files, "ENG.SEC", "[INTRO]", section, &box));
  // Close belongs to a successful Open, so a refused box gets none. The file is not asked for
  // either, which shows that the box is tried before the file.
  EXPECT_EQ(box.closed, 0);
  EXPECT_TRUE(files.requested().empty());
  EXPECT_EQ(section.SectionLineCount, 2);
  EXPECT_EQ(section.Line(1), "kept 1");
  EXPECT_EQ(section.Line(2), "kept 2");
}

TEST(LoadSection, HugeFileLoadsWithMemoryBoundedByTheSection) {
  // Megabytes of a single line outside the section and inside it, made up as read.
  static constexpr std::size_t kFiller = 6u << 20;
  // The filler is a single line of 6 MiB inside the section, which the fake source makes up as it
  // is read instead of storing it.
  FakeFileSource files;
  files.AddStream("BIG.SEC", [] {
    return std::make_unique<MadeUpBytes>(
        "junk\r\n[INTRO]\r\n", 's', kFiller, "\r\nend\r\n[ENDE]\r\n" + Text(300, 'j'));
  });
  SectionText section;
  ASSERT_TRUE(LoadSection(files, "BIG.SEC", "[INTRO]", section, nullptr));
  // The long line is kept as its first 80 characters and "end" is still found behind it; the 300
  // characters after [ENDE] belong to no section.
  EXPECT_EQ(Collected(section), (std::vector<Text>{Text(80, 's'), "end"}));
}

TEST(LoadSection, ReadErrorIsNotASectionAndClosesTheBox) {
  FakeFileSource files;
  files.AddStream("BAD.SEC", [] {
    // The line "A" lies well ahead of the failure point, so there is collected text to throw away
    // when the read fails.
    return std::make_unique<MadeUpBytes>("[INTRO]\r\nA\r\n", 'x', 3 * kReadBlockSize, "\r\n", kReadBlockSize + 4904);
  });
  FakeWaitBox box(true);
  SectionText section;
  // Half a page shown as the whole would hide the failure.
  EXPECT_FALSE(LoadSection(files, "BAD.SEC", "[INTRO]", section, &box));
  // The count goes back to 0 and the lines are emptied, whereas the global catalogue and the
  // messages keep what they had stored before such an error. The box is closed on this path as
  // well.
  EXPECT_EQ(section.SectionLineCount, 0);
  EXPECT_EQ(section.Line(1), "");
  EXPECT_EQ(box.closed, 1);
}

}  // namespace
}  // namespace vek
