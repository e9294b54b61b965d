// Each broken catalogue and the line vekcheck must print for it, with the exit status.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "catalogue_folder.h"
#include "platform/dos/dos.h"
#include "tools/vekcheck/catalogue_check.h"

namespace vek {
namespace {

// One row of the table. The breakage is applied to a fresh clean catalogue, the checker runs over
// the result, and the whole report is compared with the expected text, so a breakage may cause no
// finding beyond those written here.
struct BrokenCatalogue {
  // Also becomes the test's name, so it must be unique in the table and hold only letters, digits
  // and underscores.
  const char* name;
  // Breaks the clean catalogue; returns the line number that "{line}" stands for.
  std::function<int(CatalogueFolder&)> breakage;
  std::string expected_line;
  // 2 when at least one finding is an error, 1 when there are only warnings.
  int exit_status;
};

// Names the case, not its bytes, when a case fails.
void PrintTo(const BrokenCatalogue& broken, std::ostream* out) { *out << broken.name; }

// Returns nothing because ASSERT_EQ can only be used in a void function, which the breakages,
// returning a line number, are not. A failure leaves this helper only: the case goes on and is
// marked as failed. The name must be free, since mkfifo refuses an existing one; the cases remove
// the regular file first.
void MakeFifo(CatalogueFolder& f, const std::string& name) {
  ASSERT_EQ(::mkfifo((f.path() / name).c_str(), 0600), 0) << name;
}
// The target is stored as given, so the cases pass absolute device paths. As with the FIFO, the
// old file has to be removed first: create_symlink throws when the name is taken.
void Link(CatalogueFolder& f, const std::string& target, const std::string& name) {
  std::filesystem::create_symlink(target, f.path() / name);
}

// n must not be negative: the cast would turn it into a huge length and the string's constructor
// would throw.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// The table of breakages. A key in GLOBAL.VEK and TEST.PRG is a two-digit record number and a
// field digit, so "024" is field 4 of record 2; in TEST.MSG the three digits are the message
// number. An appended line overrides an earlier one with the same key: "002 2" raises the set
// count from 1 to 2. A breakage returns 0 where its expected text holds no "{line}", and a fixed
// number where the finding falls on a line the clean catalogue already has.
const std::vector<BrokenCatalogue>& Cases() {
  // A static inside the function is built at the first call, so the table does not depend on the
  // order in which globals are initialised, and the reference returned stays valid to the end of
  // the program.
  static const std::vector<BrokenCatalogue> cases = {
      // GLOBAL.VEK: what the shell rejects.
      {"NoGlobalCatalogue", [](CatalogueFolder& f) { f.Remove("GLOBAL.VEK"); return 0; },
       "GLOBAL.VEK: the file cannot be opened \u2014 the shell will not start", 2},
      {"SetCountWithTrailingBlank",
       [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "002 1 "); },
       "GLOBAL.VEK:{line}: set count \"1 \" is not a number \u2014 the shell will not start\n"
       "GLOBAL.VEK:{line}: the set count is 0 \u2014 the shell offers no set and ends at the set "
       "choice without a word",
       2},
      {"RecordIndexNotANumber", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", " $F x"); },
       "GLOBAL.VEK:{line}: record number \" $\" (columns 1-2) is not a number \u2014 the shell "
       "will not start",
       2},
      {"FieldDigitNotANumber", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "$1A x"); },
       "GLOBAL.VEK:{line}: field digit \"A\" (column 3) is not a number \u2014 the shell will "
       "not start",
       2},
      {"SetCountZero", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "002 0"); },
       "GLOBAL.VEK:{line}: the set count is 0 \u2014 the shell offers no set and ends at the set "
       "choice without a word",
       2},
      {"SetCountAboveSetsGiven", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "002 2"); },
       "GLOBAL.VEK:{line}: the set count is 2 but set 2 is not given \u2014 the shell stops if "
       "such a set is chosen\n"
       "TEST.SEC: section \"[ANOTE]\" is missing from TEST.SEC or empty \u2014 the notes and "
       "print actions show no general notes page",
       2},
      {"SetCountAboveTen", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "002 12"); },
       "GLOBAL.VEK:{line}: set count 12 is outside 0 to 10 \u2014 the shell uses only the "
       "first 10\n"
       "GLOBAL.VEK:{line}: the set count is 12 but set 2, 3, 4, 5, 6, 7, 8, 9, 10 is not given "
       "\u2014 the shell stops if such a set is chosen\n"
       "TEST.SEC: section \"[ANOTE]\" is missing from TEST.SEC or empty \u2014 the notes and "
       "print actions show no general notes page",
       2},
      {"MessageFileMissing", [](CatalogueFolder& f) { f.Remove("TEST.MSG"); return 7; },
       "GLOBAL.VEK:{line}: message file \"TEST.MSG\" of set 1 cannot be opened \u2014 the shell "
       "will not start with this set",
       2},
      {"ProgramFileNotNamed",
       [](CatalogueFolder& f) { f.Append("GLOBAL.VEK", "016 "); return 0; },
       "GLOBAL.VEK:9: set 1 names no program file (field digit 6) \u2014 the shell will not "
       "start with this set",
       2},

      // GLOBAL.VEK: what the shell ignores or cuts.
      {"SetGivenBeyondCount",
       [](CatalogueFolder& f) { f.Append("GLOBAL.VEK", "020 Deutsch"); return 2; },
       "GLOBAL.VEK:{line}: set 2 is given but the set count is 1 \u2014 the shell does not "
       "offer it",
       1},
      {"FieldDigitSeven", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "017 x"); },
       "GLOBAL.VEK:{line}: field digit 7 is not used \u2014 the shell ignores the line", 1},
      {"RecordIndexEleven", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "110 x"); },
       "GLOBAL.VEK:{line}: record number 11 is outside 1 to 10 \u2014 the shell ignores the "
       "line",
       1},
      {"KeyWithoutMeaning", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "005 x"); },
       "GLOBAL.VEK:{line}: key 5 has no meaning in this file \u2014 the shell ignores the line",
       1},
      {"KeyNotANumber", [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "1x4 A"); },
       "GLOBAL.VEK:{line}: key \"1x4\" is not a number \u2014 the shell ignores the line", 1},
      {"LabelTooLong",
       [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "010 " + Repeat('A', 35)); },
       "GLOBAL.VEK:{line}: Label value of 35 characters is longer than 30 \u2014 the shell keeps "
       "\"" + Repeat('A', 30) + "\"",
       1},
      {"LineOver255",
       [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "003 " + Repeat('x', 296)); },
       "GLOBAL.VEK:{line}: line of 300 characters is longer than 255 \u2014 the shell reads only "
       "its first 255\n"
       "GLOBAL.VEK:{line}: key 3 has no meaning in this file \u2014 the shell ignores the line",
       1},
      {"LineFeedWithoutCarriageReturn",
       [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "003 a\n004 b"); },
       "GLOBAL.VEK:{line}: line feed without carriage return \u2014 the shell reads the lines "
       "around it as one line\n"
       "GLOBAL.VEK:{line}: key 3 has no meaning in this file \u2014 the shell ignores the line",
       1},
      {"TextAfterCtrlZ",
       [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "\x1A" "003 lost"); },
       "GLOBAL.VEK:{line}: text after Ctrl-Z \u2014 the shell does not read it", 1},
      {"DescriptionWiderThanSetChoice",
       [](CatalogueFolder& f) { return f.Append("GLOBAL.VEK", "012 " + Repeat('d', 78)); },
       "GLOBAL.VEK:{line}: the Description of set 1 is 78 characters, wider than the set choice "
       "window (77) \u2014 the shell cuts it at the window's edge",
       1},

      // Message file.
      {"OneMessageLine", [](CatalogueFolder& f) { f.Write("TEST.MSG", {"033 Quit?"}); return 0; },
       "TEST.MSG: only 1 line(s) of 5 or more characters; a message file needs two \u2014 the "
       "shell will not start with this set",
       2},
      {"MessageNumberAbove140",
       [](CatalogueFolder& f) { return f.Append("TEST.MSG", "141 Too far"); },
       "TEST.MSG:{line}: message number 141 is outside 1 to 140 \u2014 the shell ignores the line",
       1},
      {"ShortMessageLine", [](CatalogueFolder& f) { return f.Append("TEST.MSG", "0044"); },
       "TEST.MSG:{line}: line \"0044\" is shorter than 5 characters \u2014 the shell skips it", 1},
      {"MessageMissing",
       [](CatalogueFolder& f) { f.Write("TEST.MSG", CatalogueFolder::MessageLines({33})); return 0; },
       "TEST.MSG: message 33 (the quit question) is not given \u2014 the shell shows an empty "
       "text in its place",
       1},
      {"TitleLineTooWide",
       [](CatalogueFolder& f) { return f.Append("TEST.MSG", "001 " + Repeat('T', 76)); },
       "TEST.MSG:{line}: message 1 is 76 characters, wider than the title screen (75) \u2014 the "
       "shell cuts it at the window's edge",
       1},
      {"BoxLineTooWide",
       [](CatalogueFolder& f) { return f.Append("TEST.MSG", "096 " + Repeat('b', 69)); },
       "TEST.MSG:{line}: message 96 is 69 characters, wider than the message box (68) \u2014 the "
       "shell cuts it at the window's edge",
       1},
      {"MenuWiderThanScreen",
       [](CatalogueFolder& f) { return f.Append("TEST.MSG", "015 " + Repeat('m', 70)); },
       "TEST.MSG:{line}: the main menu would reach column 81, past column 80 (message 15) \u2014 "
       "the shell cuts it at the screen's edge",
       1},

      // Program file.
      {"ProgramCountNotANumber", [](CatalogueFolder& f) { return f.Append("TEST.PRG", "001 x"); },
       "TEST.PRG:{line}: program count \"x\" is not a number \u2014 the shell will not start "
       "with this set\n"
       "TEST.PRG:{line}: the program count is 0 \u2014 the main menu lists no program\n"
       "TEST.PRG:{line}: program 1 is given but the program count is 0 \u2014 the main menu does "
       "not list it",
       2},
      {"SpaceNeededNotANumber",
       [](CatalogueFolder& f) { return f.Append("TEST.PRG", "019 250 KB"); },
       "TEST.PRG:{line}: SpaceNeeded \"250 KB\" is not a number \u2014 the shell will not start "
       "with this set",
       2},
      {"ProgramFieldDigitSeven", [](CatalogueFolder& f) { return f.Append("TEST.PRG", "017 x"); },
       "TEST.PRG:{line}: field digit 7 is not used \u2014 the shell ignores the line", 1},
      {"ProgramCountAboveProgramsGiven",
       [](CatalogueFolder& f) { return f.Append("TEST.PRG", "001 2"); },
       "TEST.PRG:{line}: the program count is 2 but program 2 is not given \u2014 the main menu "
       "shows an empty line for it",
       1},
      {"StartFileMissing", [](CatalogueFolder& f) { f.Remove("CHESS.SH"); return 5; },
       "TEST.PRG:{line}: start file \"CHESS.SH\" of program 1 is not in the catalogue folder "
       "\u2014 its start is refused (messages 53 and 54)",
       1},
      {"DocumentFileMissing", [](CatalogueFolder& f) { f.Remove("CHESS.DOC"); return 7; },
       "TEST.PRG:{line}: document \"CHESS.DOC\" of program 1 is not in the catalogue folder "
       "\u2014 printing shows messages 95 and 96",
       1},
      // Only regular files are read or started, links followed.
      {"GlobalCatalogueIsAFifo", [](CatalogueFolder& f) { f.Remove("GLOBAL.VEK"); MakeFifo(f, "GLOBAL.VEK"); return 0; },
       "GLOBAL.VEK: the file is not a regular file \u2014 the shell will not start", 2},
      {"MessageFileIsAFifo", [](CatalogueFolder& f) { f.Remove("TEST.MSG"); MakeFifo(f, "TEST.MSG"); return 7; },
       "GLOBAL.VEK:{line}: message file \"TEST.MSG\" of set 1 is not a regular file \u2014 the "
       "shell will not start with this set",
       2},
      {"SectionFileIsTheZeroDevice",
       [](CatalogueFolder& f) { f.Remove("TEST.SEC"); Link(f, "/dev/zero", "TEST.SEC"); return 6; },
       "GLOBAL.VEK:{line}: section file \"TEST.SEC\" of set 1 is not a regular file \u2014 no "
       "page of this set can be shown",
       1},
      {"StartFileIsAFifo", [](CatalogueFolder& f) { f.Remove("CHESS.SH"); MakeFifo(f, "CHESS.SH"); return 5; },
       "TEST.PRG:{line}: start file \"CHESS.SH\" of program 1 is not a regular file \u2014 its "
       "start is refused (messages 53 and 54)",
       1},
      {"DocumentIsTheTerminal",
       [](CatalogueFolder& f) { f.Remove("CHESS.DOC"); Link(f, "/dev/tty", "CHESS.DOC"); return 7; },
       "TEST.PRG:{line}: document \"CHESS.DOC\" of program 1 is not a regular file \u2014 "
       "printing shows messages 97 and 96",
       1},
      {"DefaultPathWithoutDrive",
       [](CatalogueFolder& f) { return f.Append("TEST.PRG", "018 \\GAMES"); },
       "TEST.PRG:{line}: DefaultPath \"\\GAMES\" of program 1 does not begin with a drive letter "
       "and \":\" \u2014 the target directory dialog refuses it unless the user corrects it "
       "(messages 70 and 71)",
       1},
      {"DefaultPathDigitForDrive",
       [](CatalogueFolder& f) { return f.Append("TEST.PRG", "018 1:\\GAMES"); },
       "TEST.PRG:{line}: DefaultPath \"1:\\GAMES\" of program 1 does not begin with a drive "
       "letter \u2014 the shell takes it for no drive and refuses the start unless the user "
       "corrects it",
       1},
      {"NameTooWideForActionsWindow",
       [](CatalogueFolder& f) {
         // The label is set here so that the sum does not hang on the clean catalogue's own text:
         // 8 characters of "Program:", 30 of the Name and 3 more columns make the 41 reported,
         // against a room of 38.
         f.Append("TEST.MSG", "022 Program:");
         // The finding is placed at the Name in TEST.PRG, not at message 22, so this line number
         // is the one returned.
         return f.Append("TEST.PRG", "010 " + Repeat('n', 30));
       },
       "TEST.PRG:{line}: Name \"" + Repeat('n', 30) +
           "\" with message 22 is 41 characters, wider than the actions window (38) \u2014 the "
           "shell cuts it at the window's edge",
       1},

      // Sections the shell asks for.
      {"IntroMissing",
       [](CatalogueFolder& f) {
         // Write replaces the whole file. The other two sections the clean catalogue's shell asks
         // for are written again, otherwise they would be reported as missing too.
         f.Write("TEST.SEC", {"[UPGRADE]", "New", "[ENDE]", "[CHESS]", "Notes", "[ENDE]"});
         // A missing section has no place in the file, so its finding carries no line number.
         return 0;
       },
       "TEST.SEC: section \"[INTRO]\" is missing from TEST.SEC or empty \u2014 the shell shows "
       "messages 7 and 8 instead of the introduction",
       1},
      {"UpgradeEmpty",
       [](CatalogueFolder& f) {
         // The header is there but [ENDE] follows at once. A section without a line is reported in
         // the same words as one that is absent.
         f.Write("TEST.SEC", {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", "[ENDE]", "[CHESS]",
                              "Notes", "[ENDE]"});
         return 0;
       },
       "TEST.SEC: section \"[UPGRADE]\" is missing from TEST.SEC or empty \u2014 the upgrade "
       "action shows messages 98 and 99",
       1},
      {"NotesSectionMissing", [](CatalogueFolder& f) { return f.Append("TEST.PRG", "014 [CHES]"); },
       "TEST.PRG:{line}: section \"[CHES]\" is missing from TEST.SEC or empty \u2014 the notes "
       "action for \"Chess\" shows messages 95 and 96",
       1},
      {"StopSectionMissing", [](CatalogueFolder& f) { f.Append("TEST.PRG", "013 "); return 6; },
       "TEST.PRG:{line}: section \"[STOP[CHESS]\" is missing from TEST.SEC or empty \u2014 the "
       "start action for \"Chess\" shows nothing",
       1},
      {"GeneralNotesMissingWithTwoSets",
       [](CatalogueFolder& f) {
         // The second set names the same three files as the first, so none of its files is
         // missing. What is left to report is the general notes page, which is asked for only when
         // there is more than one set.
         for (const char* line : {"002 2", "020 Second", "024 TEST.SEC", "025 TEST.MSG",
                                  "026 TEST.PRG"}) {
           // The line numbers are dropped because the one finding expected names TEST.SEC without
           // a line.
           f.Append("GLOBAL.VEK", line);
         }
         return 0;
       },
       "TEST.SEC: section \"[ANOTE]\" is missing from TEST.SEC or empty \u2014 the notes and "
       "print actions show no general notes page",
       1},
      {"IntroLineWiderThanItsPage",
       [](CatalogueFolder& f) {
         // The introduction page holds 69 characters, so 70 is one too many. The remaining
         // sections are kept short to give no finding of their own.
         f.Write("TEST.SEC", {"[INTRO]", Repeat('i', 70), "[ENDE]", "[UPGRADE]", "New",
                              "[ENDE]", "[CHESS]", "Notes", "[ENDE]"});
         return 2;
       },
       "TEST.SEC:{line}: line of 70 characters in section \"[INTRO]\" is wider than its page "
       "(69) \u2014 the shell shows its first 69",
       1},
      {"SectionLineCutAt80",
       [](CatalogueFolder& f) {
         // The report gives the full length of 90, not a length already cut, and measures it
         // against the 76 columns of a full-screen page rather than the 69 of the introduction.
         f.Write("TEST.SEC", {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", Repeat('u', 90),
                              "[ENDE]", "[CHESS]", "Notes", "[ENDE]"});
         return 5;
       },
       "TEST.SEC:{line}: line of 90 characters in section \"[UPGRADE]\" is wider than its page "
       "(76) \u2014 the shell shows its first 76",
       1},

      {"SectionOver200Lines",
       [](CatalogueFolder& f) {
         std::vector<std::string> lines = {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", "New",
                                           "[ENDE]", "[CHESS]"};
         // 201 notes are one more than a section may hold. A section of exactly 200 is tested as
         // clean further down.
         for (int i = 1; i <= 201; ++i) lines.push_back("Note " + std::to_string(i));
         lines.push_back("[ENDE]");
         f.Write("TEST.SEC", lines);
         // The finding points at the section's header, the seventh line, and not at the first line
         // that is dropped.
         return 7;
       },
       "TEST.SEC:{line}: section \"[CHESS]\" holds 201 lines, more than 200 \u2014 the shell "
       "keeps only the first 200",
       1},
      // The shell reads on from a header with no [ENDE] and shows the next section's
      // header and text on its page.
      {"SectionRunsIntoTheNextOne",
       [](CatalogueFolder& f) {
         f.Write("TEST.SEC", {"[INTRO]", "Hello", "[UPGRADE]", "New", "[ENDE]", "[CHESS]",
                              "Notes", "[ENDE]"});
         return 3;
       },
       "TEST.SEC:{line}: section \"[UPGRADE]\" begins inside section \"[INTRO]\" (its header "
       "at line 1): missing [ENDE]? \u2014 the shell reads this header and the lines after it "
       "as part of \"[INTRO]\"",
       1},
      {"ProgramSectionRunsOnAfterItsRepeat",
       [](CatalogueFolder& f) {
         f.Write("TEST.SEC", {"[INTRO]", "Hello", "[ENDE]", "[CHESS]", "Notes", "[ENDE]",
                              "[CHESS]", "More", "[UPGRADE]", "New", "[ENDE]"});
         return 9;
       },
       "TEST.SEC:{line}: section \"[UPGRADE]\" begins inside section \"[CHESS]\" (its header "
       "at line 7): missing [ENDE]? \u2014 the shell reads this header and the lines after it "
       "as part of \"[CHESS]\"",
       1},
      {"PageHintWiderThanAPage",
       [](CatalogueFolder& f) { return f.Append("TEST.MSG", "090 " + Repeat('k', 70)); },
       "TEST.MSG:{line}: the page-key hint (messages 90 to 93 and 20) is 88 characters, wider "
       "than a page (77) \u2014 the shell cuts it at the window's edge",
       1},
      {"IntroOfTwoPagesWithWideHint",
       [](CatalogueFolder& f) {
         std::vector<std::string> lines = {"[INTRO]"};
         // Sixteen lines push the introduction onto a second page. With one page no page-key hint
         // is shown there and its width would not matter.
         for (int i = 1; i <= 16; ++i) lines.push_back("Intro " + std::to_string(i));
         for (const char* line : {"[ENDE]", "[UPGRADE]", "New", "[ENDE]", "[CHESS]", "Notes",
                                  "[ENDE]"}) {
           lines.push_back(line);
         }
         f.Write("TEST.SEC", lines);
         // The other messages of the hint and the gaps add 18 characters, so 55 gives 73. That
         // passes the introduction page's 70 but not the 77 of a full-screen page, which keeps the
         // report to one finding.
         return f.Append("TEST.MSG", "090 " + Repeat('k', 55));
       },
       "TEST.MSG:{line}: the page-key hint (messages 90 to 93 and 20) is 73 characters, wider "
       "than the introduction page (70) \u2014 the shell cuts it at the window's edge",
       1},

      // Texts from the files are shown in UTF-8, never as raw bytes.
      {"CodePage437ShownAsUtf8",
       [](CatalogueFolder& f) { return f.Append("TEST.PRG", "018 GR\x9AN\x1B"); },
       "TEST.PRG:{line}: DefaultPath \"GR\u00DCN\u2190\" of program 1 does not begin with a "
       "drive letter and \":\" \u2014 the target directory dialog refuses it unless the user "
       "corrects it (messages 70 and 71)",
       1},
  };
  return cases;
}

// Takes the text by value and edits that copy. Where the text has no placeholder it comes back
// unchanged, so the line number 0 of some breakages is never seen.
std::string WithLine(std::string text, int line) {
  const std::string placeholder = "{line}";
  // The search starts again from the beginning after each replacement. It ends because the digits
  // put in can never form a new placeholder.
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder)) {
    text.replace(at, placeholder.size(), std::to_string(line));
  }
  return text;
}

// Turns a report into one string, so that a failed comparison prints both reports whole. An empty
// report gives an empty string, which is what the tests for clean catalogues compare with.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

// Expected reports of several lines are written with "\n" between the lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The comparison is <= so that the last piece is taken as well, even an empty one. "a\nb" gives
  // "a" with start moving to 2, then "b" with start moving to 4, past the size of 3. An empty text
  // gives one empty line and not none, so it cannot stand for an empty report.
  while (start <= text.size()) {
    // Without another line feed find returns npos; min turns that into the end of the text, which
    // keeps end + 1 from wrapping round to 0 and looping for ever.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Adds nothing to the base class: each case makes its own folder in the test body, so no case sees
// what another has broken.
class BrokenCatalogueTest : public testing::TestWithParam<BrokenCatalogue> {};

TEST_P(BrokenCatalogueTest, PrintsItsLineAndExitStatus) {
  const BrokenCatalogue& broken = GetParam();
  CatalogueFolder folder;
  // The breakage has to run before the check, and its result is needed afterwards to fill in the
  // expected text.
  const int line = broken.breakage(folder);
  const CheckReport report = folder.Check();
  const std::vector<std::string> lines = report.Lines();
  // The whole report: a wrong extra finding fails as surely as a missing one.
  EXPECT_EQ(Joined(lines), Joined(SplitLines(WithLine(broken.expected_line, line))));
  // Checked even when the texts differ, since EXPECT goes on after a failure; the report is
  // printed again to show what led to the status.
  EXPECT_EQ(report.ExitStatus(), broken.exit_status) << Joined(lines);
}

// The last argument names each test after its row instead of its index, so a single case can be
// picked with a filter and keeps its name when rows are added before it.
INSTANTIATE_TEST_SUITE_P(Table, BrokenCatalogueTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BrokenCatalogue>& info) {
                           return std::string(info.param.name);
                         });

// Each width rule at its edge: the longest text that fits gives no finding, one
// character more gives exactly the lines below.
struct WidthBoundary {
  // Used as the test's name, with the same limits as in the table above: unique, and only letters,
  // digits and underscores.
  const char* name;
  // Writes a text of the given length; returns the line number "{line}" stands for.
  std::function<int(CatalogueFolder&, int)> write;
  // The greatest length that gives no finding at all. The test itself adds the one character more,
  // so a row states its limit only here and in the expected text.
  int longest;
  // The full report for longest + 1, with its numbers written out by hand. When a limit changes,
  // longest and the numbers in this text must change together.
  std::string one_more;
};

// GoogleTest finds this through the type's namespace, so it must stay in the same one as the
// struct.
void PrintTo(const WidthBoundary& boundary, std::ostream* out) { *out << boundary.name; }

// Makes a writer that appends message n with a text of the wanted length. The length counts the
// text alone, without the four characters of the key. It returns the line of the appended message,
// where the finding is expected.
std::function<int(CatalogueFolder&, int)> Message(int n) {
  // n is captured by value because the writer is stored in the table and called long after this
  // function has returned.
  return [n](CatalogueFolder& f, int length) {
    char key[8];
    // Message 4 becomes "004 ". Three digits, a blank and the closing zero take five bytes, so
    // numbers up to 999 fit the buffer with room to spare.
    std::snprintf(key, sizeof key, "%03d ", n);
    return f.Append("TEST.MSG", key + Repeat('w', length));
  };
}

// The expected finding for a message wider than its room, where length is the length written and
// room the longest that fits: TooWide(4, 76, "the title screen", 75) says that message 4 is 76
// characters, wider than the title screen (75). The consequence is replaced where a window grows
// with its text and would leave the screen, or where something else is shown instead.
std::string TooWide(int n, int length, const std::string& where, int room,
                    const std::string& consequence = "the shell cuts it at the window's edge") {
  return "TEST.MSG:{line}: message " + std::to_string(n) + " is " + std::to_string(length) +
         " characters, wider than " + where + " (" + std::to_string(room) + ") \u2014 " +
         consequence;
}

// A text the shell cuts at a window's frame or corners: `lost` characters of it.
std::string Cut(int n, int length, const std::string& where, int room) {
  // The count of lost characters is length - room, so length must be the greater: Cut(18, 5, ...,
  // 4) reports 1 too many and the last 1 cut.
  return "TEST.MSG:{line}: message " + std::to_string(n) + " is " + std::to_string(length) +
         " characters, " + std::to_string(length - room) + " too many for " + where + " (" +
         std::to_string(room) + ") \u2014 the shell cuts the last " + std::to_string(length - room);
}

// Here length is that of the whole hint and not of the one message a row changes. In these rows
// the hint is 33 characters longer than message 12, so 6 characters of message 12 make a hint of
// 39, which loses 1 in a room of 38.
std::string HintCut(int length, int lost, const std::string& where, int room) {
  return "TEST.MSG:{line}: the key hint (messages 12 to 14) is " + std::to_string(length) +
         " characters, " + std::to_string(lost) + " too many for " + where + " (" +
         std::to_string(room) + ") \u2014 the shell cuts the last " + std::to_string(lost);
}

// The consequence for windows that are as wide as their text: such a window does not cut a long
// line at its own edge but grows until it passes the screen.
const char kPastTheScreen[] =
    "the window would pass column 80; the shell cuts it at the screen's edge";

// Sixteen lines: the introduction has two pages and shows the page-key hint.
void WriteTwoPageIntroduction(CatalogueFolder& f) {
  std::vector<std::string> lines = {"[INTRO]"};
  for (int i = 1; i <= 16; ++i) lines.push_back("Intro " + std::to_string(i));
  // The sections after the introduction have to be there, or the report would also call them
  // missing and the clean half of the boundary test would fail.
  for (const char* line : {"[ENDE]", "[UPGRADE]", "New", "[ENDE]", "[CHESS]", "Notes", "[ENDE]"}) {
    lines.push_back(line);
  }
  f.Write("TEST.SEC", lines);
}

// The table of width rules. Each row runs twice, at its limit and one character beyond. Some rooms
// are fixed, others follow from further messages, such as windows made as wide as messages 84 and
// 113; where two rules would report the same text, the row first widens the other window so that
// one rule alone answers.
const std::vector<WidthBoundary>& Boundaries() {
  static const std::vector<WidthBoundary> boundaries = {
      {"TitleScreenLine", Message(4), 75, TooWide(4, 76, "the title screen", 75)},
      {"TitlePrompt", Message(5), 71, TooWide(5, 72, "the title screen's prompt line", 71)},
      {"BoxForMissingIntroduction", Message(8), 68, TooWide(8, 69, "the message box", 68)},
      {"KeyPrompt", Message(18), 4,
       Cut(18, 5, "the message box of messages 7 and 8", 4)},
      {"MessageBoxHeader", Message(9), 5,
       Cut(9, 6, "the header of the message box of messages 7 and 8", 5)},
      {"QuitAnswer", Message(11), 7, TooWide(11, 8, "the quit question's answers", 7)},
      {"NameLabel", Message(22), 27,
       TooWide(22, 28, "the target directory dialog before the program's name", 27)},
      {"TargetPrompt", Message(26), 13,
       TooWide(26, 14, "the target directory prompt (the path is rewritten at column 16)", 13)},
      {"StartPrompt", Message(32), 64, TooWide(32, 65, "the start window", 64)},
      {"PortNotReady", Message(38), 68, TooWide(38, 69, "the message box", 68)},
      {"TargetExplanation", Message(43), 73, TooWide(43, 74, "the target directory dialog", 73)},
      {"PrinterNotReady", Message(45), 68, TooWide(45, 69, "the message box", 68)},
      {"PrintingWaitBox", Message(46), 70, TooWide(46, 71, "the wait box", 70)},
      {"LoadingWaitBox", Message(48), 70, TooWide(48, 71, "the wait box", 70)},
      {"DriveExamined", Message(50), 64, TooWide(50, 65, "the start window", 64)},
      {"StartFileMissingBox", Message(54), 68, TooWide(54, 69, "the message box", 68)},
      {"BeforeTheStart", Message(55), 64, TooWide(55, 65, "the start window", 64)},
      {"DirectoryNotCurrentBox", Message(57), 68, TooWide(57, 69, "the message box", 68)},
      {"RunErrorBox", Message(65), 68, TooWide(65, 69, "the message box", 68)},
      {"SizeNotice", Message(128), 71,
       TooWide(128, 72, "the notice of a terminal too small", 71, "a terminal too small shows the size alone")},
      {"PathWithoutDriveBox", Message(71), 68, TooWide(71, 69, "the message box", 68)},
      {"TagHeading", Message(73), 11, TooWide(73, 12, "the main menu's tag column", 11)},
      {"MissingPageBox", Message(99), 68, TooWide(99, 69, "the message box", 68)},
      {"TargetLabel", Message(120), 32, TooWide(120, 33, "the start window before the target", 32)},
      {"ActionsWindow", Message(84), 69,
       TooWide(84, 70, "the screen allows for the actions window", 69, kPastTheScreen)},
      {"ActionItem", Message(80), 36,
       TooWide(80, 37, "the actions list (messages 84 and 85 plus 3)", 36)},
      {"ActionsWindowHeader",
       [](CatalogueFolder& f, int length) {
         // Widens the port choice window, which shows the same hint and normally has room for only
         // 36 characters. Without this line the hint of 38 that still fits the actions window
         // would already be reported for the port choice.
         f.Append("TEST.MSG", "113 " + Repeat('p', 40));
         // The line returned is that of message 12, where the finding is placed, not that of
         // message 113 above.
         return Message(12)(f, length);
       },
       5, HintCut(39, 1, "the header of the actions window, as wide as messages 84 and 85 make it", 38)},
      {"PortChoiceHeader", Message(12), 3,
       HintCut(37, 1, "the header of the port choice, as wide as messages 84 and 113 make it", 36)},
      {"PortChoiceSecondLine", Message(85), 35,
       Cut(85, 36, "the port choice window, as wide as messages 84 and 113 make it", 35)},
      {"PortChoiceCurrentPort", Message(110), 29,
       "TEST.MSG:{line}: message 110 with the current port's name (message 101) is 36 characters, 1 "
       "too many for the port choice window, as wide as messages 84 and 113 make it (35) \u2014 the "
       "shell cuts the last 1"},
      {"QuitQuestion", Message(33), 66,
       TooWide(33, 67, "the quit question's window", 66, kPastTheScreen)},
      {"KeyHintInTheQuitWindow",
       [](CatalogueFolder& f, int length) {
         // Instruction lines as wide as the hint: the actions and port windows hold it.
         f.Append("TEST.MSG", "084 " + Repeat('c', 61));
         // 30 characters of message 12 make a hint line of 63, which still fits the quit window;
         // 31 make the 64 of the report.
         return Message(12)(f, length);
       },
       30,
       std::string("TEST.MSG:{line}: the key-hint line (messages 12 to 14) is 64 characters, too "
                   "long for the quit question's window \u2014 ") + kPastTheScreen},
      {"PortChoiceWindow", Message(113), 71,
       TooWide(113, 72, "the screen allows for the port choice", 71, kPastTheScreen)},
      {"PortChoiceLine", Message(114), 35, TooWide(114, 36, "the port choice window", 35)},
      {"PortName", Message(102), 8, TooWide(102, 9, "the port list (message 101 plus 4)", 8)},
      {"PageHint", Message(90), 59,
       "TEST.MSG:{line}: the page-key hint (messages 90 to 93 and 20) is 78 characters, wider "
       "than a page (77) \u2014 the shell cuts it at the window's edge"},
      {"IntroductionPageHint",
       [](CatalogueFolder& f, int length) {
         // The hint is measured against the introduction page only when it is shown there, so two
         // pages are needed. 52 characters of message 90 make a hint of 70, just the width of that
         // page, and 53 make 71.
         WriteTwoPageIntroduction(f);
         return Message(90)(f, length);
       },
       52,
       "TEST.MSG:{line}: the page-key hint (messages 90 to 93 and 20) is 71 characters, wider "
       "than the introduction page (70) \u2014 the shell cuts it at the window's edge"},
      {"MainMenuTopLine", Message(16), 69,
       "TEST.MSG:{line}: the main menu would reach column 81, past column 80 (message 16) "
       "\u2014 the shell cuts it at the screen's edge"},
      {"MainMenuNameAndDetail",
       [](CatalogueFolder& f, int length) {
         // The length is shared between Detail and Name because a Name of 57 characters would
         // break the rule of the actions window as well. The two are 30 and 27 at the limit, 30
         // and 28 beyond it.
         f.Append("TEST.PRG", "011 " + Repeat('d', 30));
         // Appended last so that its line number is returned: the finding stands at the Name. A
         // length below 30 would make the count passed to Repeat negative.
         return f.Append("TEST.PRG", "010 " + Repeat('n', length - 30));
       },
       57,
       "TEST.PRG:{line}: the main menu would reach column 81, past column 80 (the widest Name "
       "and Detail) \u2014 the shell cuts it at the screen's edge"},
      {"ActionsHeading",
       [](CatalogueFolder& f, int length) {
         // Fixes the label at 6 characters. With 3 more columns a Name of 29 fills the 38 of the
         // actions window exactly, and one of 30 makes the 39 reported.
         f.Append("TEST.MSG", "022 Label:");
         return f.Append("TEST.PRG", "010 " + Repeat('n', length));
       },
       29,
       "TEST.PRG:{line}: Name \"" + Repeat('n', 30) +
           "\" with message 22 is 39 characters, wider than the actions window (38) \u2014 the "
           "shell cuts it at the window's edge"},
      {"SetChoiceTitle",
       [](CatalogueFolder& f, int length) { return f.Append("GLOBAL.VEK", "001 " + Repeat('t', length)); },
       78,
       "GLOBAL.VEK:{line}: the title is 79 characters, more than the set choice's top line holds "
       "(78) \u2014 the shell cuts it"},
      {"SetDescription",
       [](CatalogueFolder& f, int length) { return f.Append("GLOBAL.VEK", "012 " + Repeat('d', length)); },
       77,
       "GLOBAL.VEK:{line}: the Description of set 1 is 78 characters, wider than the set choice "
       "window (77) \u2014 the shell cuts it at the window's edge"},
      {"IntroductionLine",
       [](CatalogueFolder& f, int length) {
         f.Write("TEST.SEC", {"[INTRO]", Repeat('i', length), "[ENDE]", "[UPGRADE]", "New",
                              "[ENDE]", "[CHESS]", "Notes", "[ENDE]"});
         return 2;
       },
       69,
       "TEST.SEC:{line}: line of 70 characters in section \"[INTRO]\" is wider than its page "
       "(69) \u2014 the shell shows its first 69"},
      {"FullScreenPageLine",
       [](CatalogueFolder& f, int length) {
         // The long line stands in a program's notes, which have a full-screen page of 76 columns;
         // it is the eighth line of the file.
         f.Write("TEST.SEC", {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", "New", "[ENDE]",
                              "[CHESS]", Repeat('c', length), "[ENDE]"});
         return 8;
       },
       76,
       "TEST.SEC:{line}: line of 77 characters in section \"[CHESS]\" is wider than its page "
       "(76) \u2014 the shell shows its first 76"},
  };
  return boundaries;
}

class WidthBoundaryTest : public testing::TestWithParam<WidthBoundary> {};

// Pins a limit from both sides: a rule that reports too early fails the first half, one that
// reports too late or counts wrongly fails the second.
TEST_P(WidthBoundaryTest, LongestThatFitsIsCleanAndOneMoreIsReported) {
  const WidthBoundary& boundary = GetParam();
  {
    // A folder of its own, gone at the end of the block. Writing both lengths into one folder
    // would leave the first text there while the second is checked.
    CatalogueFolder folder;
    boundary.write(folder, boundary.longest);
    // An empty report also proves that the lines a row adds as preparation give no finding
    // themselves.
    EXPECT_EQ(Joined(folder.Check().Lines()), "") << "at " << boundary.longest;
  }
  CatalogueFolder folder;
  const int line = boundary.write(folder, boundary.longest + 1);
  const CheckReport report = folder.Check();
  EXPECT_EQ(Joined(report.Lines()), Joined(SplitLines(WithLine(boundary.one_more, line))));
  // Width findings are warnings: a text cut at an edge does not keep the shell from starting.
  EXPECT_EQ(report.ExitStatus(), kExitWarnings);
}

INSTANTIATE_TEST_SUITE_P(Rules, WidthBoundaryTest, testing::ValuesIn(Boundaries()),
                         [](const testing::TestParamInfo<WidthBoundary>& info) {
                           return std::string(info.param.name);
                         });

// The ground the other tests stand on: they blame each finding on their own change, which holds
// only while the untouched catalogue gives none.
TEST(CleanCatalogueTest, TheTestCatalogueChecksClean) {
  CatalogueFolder folder;
  const CheckReport report = folder.Check();
  EXPECT_EQ(report.ExitStatus(), kExitClean) << Joined(report.Lines());
  EXPECT_EQ(report.Summary(), "vekcheck: no problems found");
}

TEST(CleanCatalogueTest, TheDemoCatalogueChecksClean) {
  std::vector<std::string> warnings;
  // The demo folder is checked where it lies, through a Dos made for it, and not through a
  // CatalogueFolder. The path is a macro that the build has to define.
  std::unique_ptr<Dos> dos = MakeHostDos(nullptr, VEKCHECK_DEMO_FOLDER, warnings);
  CheckReport report;
  // Puts its findings into the report passed in, so the status is read only after this call.
  CheckCatalogue(*dos, report);
  EXPECT_EQ(report.ExitStatus(), kExitClean) << Joined(report.Lines());
}

// The shell takes a small drive letter as the capital one.
TEST(CleanCatalogueTest, ASmallDriveLetterInDefaultPathIsClean) {
  // Counterpart of the two broken DefaultPath rows, one without a drive and one with a digit for
  // the drive letter.
  CatalogueFolder folder;
  folder.Append("TEST.PRG", "018 c:\\GAMES");
  const CheckReport report = folder.Check();
  EXPECT_EQ(Joined(report.Lines()), "");
}

// All 200 show; and headers of sections nobody asks for are only text.
TEST(CleanCatalogueTest, ASectionOfExactly200LinesIsClean) {
  CatalogueFolder folder;
  // [OTHER] is itself the first of the 200 lines, so the loop begins at 2. Unlike [UPGRADE] in the
  // broken table, it is not reported as a section beginning inside another.
  std::vector<std::string> lines = {"[INTRO]", "Hello", "[ENDE]", "[UPGRADE]", "New", "[ENDE]",
                                    "[CHESS]", "[OTHER]"};
  for (int i = 2; i <= 200; ++i) lines.push_back("Note " + std::to_string(i));
  lines.push_back("[ENDE]");
  folder.Write("TEST.SEC", lines);
  const CheckReport report = folder.Check();
  EXPECT_EQ(report.ExitStatus(), kExitClean) << Joined(report.Lines());
}

TEST(CleanCatalogueTest, AWideHintIsCleanWhileTheIntroductionFitsOnePage) {
  CatalogueFolder folder;
  // The same 55 characters give a finding in the broken table, where the introduction has two
  // pages. The hint of 73 fits the full-screen pages, so nothing is reported while the
  // introduction needs no hint.
  folder.Append("TEST.MSG", "090 " + Repeat('k', 55));
  const CheckReport report = folder.Check();
  EXPECT_EQ(report.ExitStatus(), kExitClean) << Joined(report.Lines());
}

TEST(SharedFilesTest, TwoSetsSharingFilesReportEachLineOnce) {
  CatalogueFolder folder;
  // Set 2 names the very files of set 1, so a checker that went through the files once per set
  // would report a fault in them twice.
  for (const char* line : {"002 2", "020 Second", "024 TEST.SEC", "025 TEST.MSG", "026 TEST.PRG"}) {
    folder.Append("GLOBAL.VEK", line);
  }
  const int bad = folder.Append("TEST.MSG", "141 Too far");
  const std::vector<std::string> lines = folder.Check().Lines();
  const std::string expected = "TEST.MSG:" + std::to_string(bad) +
                               ": message number 141 is outside 1 to 140 \u2014 the shell "
                               "ignores the line";
  // Counts this one line instead of comparing the whole report, because two sets without an
  // [ANOTE] section give a further finding.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << Joined(lines);
}

TEST(OrderTest, FindingsFollowFileThenLine) {
  CatalogueFolder folder;
  // TEST.PRG is changed before GLOBAL.VEK, so the order expected below cannot come from the order
  // of writing.
  const int late = folder.Append("TEST.PRG", "017 late");
  folder.Append("GLOBAL.VEK", "005 early");
  const std::vector<std::string> lines = folder.Check().Lines();
  ASSERT_EQ(lines.size(), 2u) << Joined(lines);
  // rfind with position 0 returns 0 only if the line begins with the text. The clean GLOBAL.VEK
  // has eight lines, which makes the appended one the ninth.
  EXPECT_EQ(lines[0].rfind("GLOBAL.VEK:9:", 0), 0u);
  EXPECT_EQ(lines[1].rfind("TEST.PRG:" + std::to_string(late) + ":", 0), 0u);
}

TEST(SummaryTest, CountsAndVerdict) {
  // The report is filled by hand, so the counting is tested without a catalogue or a checker run.
  CheckReport report;
  report.Warning("A", 1, "w", "c");
  // A warning alone leaves the verdict at starting. The count 1 takes the singular, while 0 and 2
  // take the plural.
  EXPECT_EQ(report.Summary(), "vekcheck: 0 errors, 1 warning \u2014 the shell will start");
  report.Error("A", 2, "e", "c");
  report.Error("A", 3, "e", "c");
  EXPECT_EQ(report.Summary(),
            "vekcheck: 2 errors, 1 warning \u2014 the shell will refuse to start");
  // The errors decide the status although a warning is in the report as well.
  EXPECT_EQ(report.ExitStatus(), kExitRefused);
}

}  // namespace
}  // namespace vek
