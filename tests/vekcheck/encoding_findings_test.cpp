// Files saved the way Linux editors save them: the encoding or the line ends are
// reported first, one line each with the command that mends the file, and what only
// follows from them is not reported at all.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue_folder.h"

namespace vek {
namespace {

// Puts the given end after every line, the last included, so the same lines can be saved with LF,
// CR or CR LF.
std::string Lines(const std::vector<std::string>& lines, const std::string& end) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// The same lines as CatalogueFolder's constructor writes to GLOBAL.VEK. They must stay in step
// with it, so that a case differs from the clean catalogue only in its bytes. The next two lists
// do the same for TEST.PRG and TEST.SEC.
const std::vector<std::string> kGlobal = {"001 Test catalogue", "002 1", "010 English",
                                          "011 English", "012 Every text in English.",
                                          "014 TEST.SEC", "015 TEST.MSG", "016 TEST.PRG"};
const std::vector<std::string> kPrograms = {"001 1", "010 Chess", "011 Version 2", "012 NEW",
                                            "013 CHESS.SH", "014 [CHESS]", "015 CHESS.DOC",
                                            "018 C:\\GAMES", "019 1000"};
const std::vector<std::string> kSections = {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", "New",
                                            "[ENDE]", "[CHESS]", "Notes", "[ENDE]"};

// One way of saving files and the full report it must give. The save function runs on a clean
// folder; the files it does not touch stay clean.
struct EncodingCase {
  const char* name;
  std::function<void(CatalogueFolder&)> save;
  // May hold "{last}", which the test replaces with the number of the last line of TEST.MSG.
  std::string report;  // the whole report, lines separated by "\n"
  // In these cases 2 goes with a report that says the shell will not start, at all or with this
  // set, and 1 with the others.
  int exit_status;
};

// gtest finds this by argument-dependent lookup and prints the name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

const std::vector<EncodingCase>& Cases() {
  static const std::vector<EncodingCase> cases = {
      {"GlobalCatalogueWithLfEnds",
       [](CatalogueFolder& f) { f.WriteBytes("GLOBAL.VEK", Lines(kGlobal, "\n")); },
       "GLOBAL.VEK:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file "
       "as one line; the shell will not start; vekconv --to-dos GLOBAL.VEK converts it",
       2},
      {"MessageFileInUtf8",
       [](CatalogueFolder& f) {
         // 70 characters fit the title screen; their 140 bytes would not.
         f.Append("TEST.MSG", "002 " + [] {
           std::string text;
           for (int i = 0; i < 70; ++i) text += "\u00e9";
           return text;
         }());
       },
       "TEST.MSG:{last}: the file is UTF-8 (this is its first line with a character of several "
       "bytes), not code page 437 \u2014 the shell shows each byte of such a character as a "
       "character of its own; vekconv --to-dos TEST.MSG converts it",
       1},
      {"ProgramFileWithByteOrderMark",
       [](CatalogueFolder& f) { f.WriteBytes("TEST.PRG", "\xEF\xBB\xBF" + Lines(kPrograms, "\r\n")); },
       "TEST.PRG:1: the file begins with a UTF-8 byte-order mark \u2014 the shell reads its three "
       "bytes as the start of the first line; vekconv --to-dos TEST.PRG converts it",
       1},
      {"SectionFileWithLfEndsUnderASmallName",
       [](CatalogueFolder& f) {
         // The clean file has to go first: where the file system tells case apart, both names
         // would otherwise exist side by side. The report gives the DOS name TEST.SEC, but the
         // command must name the file as it is on disk, test.sec.
         f.Remove("TEST.SEC");
         f.WriteBytes("test.sec", Lines(kSections, "\n"));
       },
       "TEST.SEC:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file as "
       "one line; vekconv --to-dos test.sec converts it",
       1},
      {"MessageFileWithCrEnds",
       [](CatalogueFolder& f) {
         // Lone CR ends still part the lines for the shell, so this case stays at status 1, while
         // the same file with LF ends gives 2.
         f.WriteBytes("TEST.MSG", Lines(CatalogueFolder::MessageLines(), "\r"));
       },
       "TEST.MSG:1: the lines end in CR alone, not CR LF \u2014 the shell reads the lines, but "
       "other DOS tools see one line; vekconv --to-dos TEST.MSG converts it",
       1},
      {"Cp437MessageFileWithLfEnds",
       [](CatalogueFolder& f) {
         std::vector<std::string> lines = CatalogueFolder::MessageLines();
         // The literal is split because a hex escape takes every hex digit after it, and the "e"
         // would become part of \xE1. The two high bytes are letters in code page 437 but no valid
         // UTF-8, so the expected advice goes through UTF-8 in two commands.
         lines.push_back("002 Gr\x81\xE1" "e");
         f.WriteBytes("TEST.MSG", Lines(lines, "\n"));
       },
       "TEST.MSG:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file as "
       "one line; the shell will not start with this set; vekconv --to-utf8 TEST.MSG, then "
       "vekconv --to-dos TEST.MSG, converts it",
       2},
      {"GlobalCatalogueInUtf8WithLfEnds",
       [](CatalogueFolder& f) {
         std::vector<std::string> lines = kGlobal;
         // Comes after the eight lines of kGlobal, hence GLOBAL.VEK:9 in the second finding. The
         // file has two faults, and both are reported, each with its command.
         lines.push_back("012 Todo en espa\u00f1ol.");
         f.WriteBytes("GLOBAL.VEK", Lines(lines, "\n"));
       },
       "GLOBAL.VEK:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file "
       "as one line; the shell will not start; vekconv --to-dos GLOBAL.VEK converts it\n"
       "GLOBAL.VEK:9: the file is UTF-8 (this is its first line with a character of several "
       "bytes), not code page 437 \u2014 the shell shows each byte of such a character as a "
       "character of its own; vekconv --to-dos GLOBAL.VEK converts it",
       2},
      {"EveryFileWithLfEnds",
       [](CatalogueFolder& f) {
         // All four files are broken at once, and each gets exactly one line, in the order
         // GLOBAL.VEK, messages, programs, sections. None of the findings that unreadable lines
         // would cause may appear.
         f.WriteBytes("GLOBAL.VEK", Lines(kGlobal, "\n"));
         f.WriteBytes("TEST.MSG", Lines(CatalogueFolder::MessageLines(), "\n"));
         f.WriteBytes("TEST.PRG", Lines(kPrograms, "\n"));
         f.WriteBytes("TEST.SEC", Lines(kSections, "\n"));
       },
       "GLOBAL.VEK:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file "
       "as one line; the shell will not start; vekconv --to-dos GLOBAL.VEK converts it\n"
       "TEST.MSG:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file "
       "as one line; the shell will not start with this set; vekconv --to-dos TEST.MSG converts "
       "it\n"
       "TEST.PRG:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file "
       "as one line; the shell will not start with this set; vekconv --to-dos TEST.PRG converts "
       "it\n"
       "TEST.SEC:1: the lines end in LF alone, not CR LF \u2014 the shell reads the whole file "
       "as one line; vekconv --to-dos TEST.SEC converts it",
       2},
  };
  return cases;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // Puts the line feed between lines, not after the last, to match the form of
  // EncodingCase::report.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

class EncodingFindingsTest : public testing::TestWithParam<EncodingCase> {};

// Compares the whole report, not a part of it, so a follow-on finding fails the test as surely as
// a missing one.
TEST_P(EncodingFindingsTest, ReportsTheEncodingFirstAndNothingThatFollowsFromIt) {
  const EncodingCase& c = GetParam();
  CatalogueFolder folder;
  c.save(folder);
  std::string expected = c.report;
  const auto last = expected.find("{last}");
  if (last != std::string::npos) {
    // Has to come after save, because the number depends on the file as saved. The clean file has
    // 90 messages, so the line appended in the UTF-8 case makes this 91. The 6 is the length of
    // "{last}".
    expected.replace(last, 6, std::to_string(folder.LineCount("TEST.MSG")));
  }
  const CheckReport report = folder.Check();
  EXPECT_EQ(Joined(report.Lines()), expected);
  EXPECT_EQ(report.ExitStatus(), c.exit_status);
}

INSTANTIATE_TEST_SUITE_P(Files, EncodingFindingsTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<EncodingCase>& info) {
                           // The case name becomes part of the test's name, so it may hold only
                           // letters and digits and must be unique in the list.
                           return std::string(info.param.name);
                         });

// A file with CR LF lines and one stray line feed is the author's to mend line by
// line: its line findings stand, with no encoding finding before them.
TEST(EncodingFindingsTest, AStrayLineFeedIsALineFinding) {
  CatalogueFolder folder;
  // One call to Append writes "002 a", a bare line feed and "002 b" with CR LF. LineCount counts
  // carriage returns, so both halves are one line, number 91 after the 90 clean ones.
  const int line = folder.Append("TEST.MSG", "002 a\n002 b");
  EXPECT_EQ(Joined(folder.Check().Lines()),
            "TEST.MSG:" + std::to_string(line) +
                ": line feed without carriage return \u2014 the shell reads the lines around it "
                "as one line");
}

}  // namespace
}  // namespace vek
