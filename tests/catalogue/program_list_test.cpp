/*
 * Checks how a program file becomes a ProgramList: the count, up to ten records and the width of
 * the name column. Load wraps the bytes in a fake file and runs the loader, while the list passed
 * in stays with the test for inspection, after failures as well. The result, the stored values and
 * the width are checked side by side because they follow different rules; an unreadable number
 * makes the result false without stopping the load.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/program_list.h"
#include "tests/catalogue/fake_files.h"

namespace vek {
namespace {

using fakes::DosLines;
using fakes::FakeFileSource;

GlobalCatalogue CatalogueWithProgramFile(const Text& name) {
  GlobalCatalogue catalogue;
  catalogue.SetCount = 1;
  catalogue.ChosenSet = 1;
  catalogue.CatalogueSets[0].ProgramFile = name;
  return catalogue;
}

// Returns the loader's result and leaves the list to the caller. A list may be passed in again,
// because loading empties it first.
bool Load(const Text& bytes, ProgramList& programs) {
  FakeFileSource files;
  files.Add("ENG.PRG", bytes);
  return LoadProgramList(files, CatalogueWithProgramFile("ENG.PRG"), programs);
}

TEST(LoadProgramList, ReadsTheExampleFile) {
  ProgramList programs;
  // In a record key the last digit selects the field and the digits before it the record: "014" is
  // field 4 of program 1, and "020" is field 0, the Name, of program 2.
  ASSERT_TRUE(Load(DosLines({"001 2", "010 Chess", "011 Version 2", "012 NEW", "013 CHESS.BAT",
                             "014 [CHESS]", "015 CHESS.DOC", "016 spare", "018 C:\\CHESS",
                             "019 250000", "020 Draughts"}),
                   programs));
  EXPECT_EQ(programs.ProgramCount, 2);
  const ProgramEntry& chess = programs.Program(1);
  EXPECT_EQ(chess.Name, "Chess");
  EXPECT_EQ(chess.Detail, "Version 2");
  EXPECT_EQ(chess.Tag, "NEW");
  EXPECT_EQ(chess.StartFile, "CHESS.BAT");
  EXPECT_EQ(chess.SectionName, "[CHESS]");
  EXPECT_EQ(chess.DocumentFile, "CHESS.DOC");
  EXPECT_EQ(chess.Spare, "spare");
  EXPECT_EQ(chess.DefaultPath, "C:\\CHESS");
  EXPECT_EQ(chess.SpaceNeeded, 250000);
  EXPECT_EQ(programs.Program(2).Name, "Draughts");
  // The width is the largest over the records: "Draughts" without a Detail gives only 8 + 3 = 11
  // and does not replace 17.
  EXPECT_EQ(programs.NameColumnWidth, 17);  // "Chess" + "Version 2" + 3
}

// Expected state after loading one small file into an empty list. Values are listed for failing
// loads too, because what was read stays in the list.
struct ProgramCase {
  const char* name;
  Text bytes;
  bool result;
  std::int16_t program_count;
  std::int32_t space_needed;  // of program 1
  int name_column_width;
};

TEST(LoadProgramList, ResultCountSpaceAndWidth) {
  // A field line for records 1 to 10 raises the width to at least 3, even with Name and Detail
  // empty: "019 -5" gives 0 + 0 + 3. Lines that reach no record, such as "002 a" or "110 ...",
  // leave it at 0. The count is independent of the records: "001 3" with two names stays 3, and
  // "010 Chess" alone leaves it at 0.
  const ProgramCase cases[] = {
      {"no key 001 means no programs", DosLines({"010 Chess"}), true, 0, 0, 8},
      {"count larger than the records", DosLines({"001 3", "010 A", "020 B"}), true, 3, 0, 4},
      {"count not a number", DosLines({"001 two"}), false, 0, 0, 0},
      {"later valid count, result stays false", DosLines({"001 x", "001 2"}), false, 2, 0, 0},
      {"count above ten kept as written", DosLines({"001 11"}), true, 11, 0, 0},
      {"negative space is valid", DosLines({"019 -5"}), true, 0, -5, 3},
      {"hexadecimal space", DosLines({"019 $FF"}), true, 0, 255, 3},
      {"space with unit fails", DosLines({"019 250 KB"}), false, 0, 0, 3},
      {"space with trailing blank fails", DosLines({"019 250 "}), false, 0, 0, 3},
      {"space beyond 32 bits fails", DosLines({"019 3000000000"}), false, 0, 0, 3},
      {"space over 16 bits is fine", DosLines({"019 2147483647"}), true, 0, 2147483647, 3},
      {"bad space replaces a good one with 0", DosLines({"019 100", "019 x"}), false, 0, 0, 3},
      {"field digit 7 ignored", DosLines({"017 anything"}), true, 0, 0, 3},
      {"keys 2 to 9 ignored", DosLines({"002 a", "009 b", "000 c"}), true, 0, 0, 0},
      {"a Tag alone raises the width to 3", DosLines({"012 NEW"}), true, 0, 0, 3},
      {"bad record index", DosLines({" $A x"}), false, 0, 0, 0},
      {"bad field digit", DosLines({"$1A x"}), false, 0, 0, 0},
      {"record key without field digit", DosLines({"12"}), false, 0, 0, 0},
      {"index outside 1 to 10 ignored, width untouched",
       DosLines({"110 A name that would be wide", "990 Also wide here"}), true, 0, 0, 0},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramList programs;
    EXPECT_EQ(Load(c.bytes, programs), c.result);
    EXPECT_EQ(programs.ProgramCount, c.program_count);
    // Looks at program 1 even where the count is 0, since records are filled without regard to the
    // count.
    EXPECT_EQ(programs.Program(1).SpaceNeeded, c.space_needed);
    EXPECT_EQ(programs.NameColumnWidth, c.name_column_width);
  }
}

TEST(LoadProgramList, NameColumnOnlyGrowsAndStaysWithin63) {
  ProgramList programs;
  // The third line replaces the name of program 1 after the width has reached 28. Worked out
  // afresh it would be 5 + 6 + 3 = 14, so this shows that the width is a running maximum.
  ASSERT_TRUE(Load(DosLines({"010 A long program name", "011 detail", "010 Short",
                             "020 x"}),
                   programs));
  EXPECT_EQ(programs.Program(1).Name, "Short");
  EXPECT_EQ(programs.NameColumnWidth, 19 + 6 + 3);  // not lowered by "Short"

  ASSERT_TRUE(Load(DosLines({("050 " + Text(40, 'n')).c_str(), ("051 " + Text(40, 'd')).c_str()}),
                   programs));
  // Name and Detail are each cut from 40 to 30 characters before they are measured, so 30 + 30 + 3
  // = 63 is the widest a column can get.
  EXPECT_EQ(programs.NameColumnWidth, 63);
}

TEST(LoadProgramList, CutsValuesToTheirFields) {
  ProgramList programs;
  // The limits differ by field: 30 for Name and Detail, 10 for Tag, 15 for DefaultPath and 12 for
  // the others. The path has 18 characters, so the cut falls right after "CHARS" and drops "\XY".
  ASSERT_TRUE(Load(DosLines({("010 " + Text(35, 'n')).c_str(), ("011 " + Text(35, 'd')).c_str(),
                             "012 ABCDEFGHIJKL", "013 LONGSTARTFILE.BAT", "014 [A-LONG-SECTION]",
                             "015 LONGDOCUMENT.TXT", "016 LONGSPAREFIELD", "018 C:\\TWENTY\\CHARS\\XY"}),
                   programs));
  const ProgramEntry& one = programs.Program(1);
  EXPECT_EQ(one.Name, Text(30, 'n'));
  EXPECT_EQ(one.Detail, Text(30, 'd'));
  EXPECT_EQ(one.Tag, "ABCDEFGHIJ");
  EXPECT_EQ(one.StartFile, "LONGSTARTFIL");
  EXPECT_EQ(one.SectionName, "[A-LONG-SECT");
  EXPECT_EQ(one.DocumentFile, "LONGDOCUMENT");
  EXPECT_EQ(one.Spare, "LONGSPAREFIE");
  EXPECT_EQ(one.DefaultPath, "C:\\TWENTY\\CHARS");
}

TEST(LoadProgramList, TenthRecordAndOrderFree) {
  ProgramList programs;
  // Key 100 splits into record 10 and field 0. The records come in falling order and the count
  // stands between them, so the loader must not rely on having seen the count first.
  ASSERT_TRUE(Load(DosLines({"100 Ten", "001 10", "091 nine"}), programs));
  EXPECT_EQ(programs.Program(10).Name, "Ten");
  EXPECT_EQ(programs.Program(9).Detail, "nine");
}

TEST(LoadProgramList, EmptiesTheListFirst) {
  ProgramList programs;
  programs.ProgramCount = 4;
  programs.NameColumnWidth = 40;
  // Element 2 is what Program(3) returns below. The list is filled with old values by hand, so the
  // zeros and empty texts after the load show that it was emptied even though the file does not
  // exist.
  programs.ProgramEntries[2].Name = "old";
  programs.ProgramEntries[2].SpaceNeeded = 7;
  FakeFileSource files;
  EXPECT_FALSE(LoadProgramList(files, CatalogueWithProgramFile("NONE.PRG"), programs));
  EXPECT_EQ(programs.ProgramCount, 0);
  EXPECT_EQ(programs.NameColumnWidth, 0);
  EXPECT_EQ(programs.Program(3).Name, "");
  EXPECT_EQ(programs.Program(3).SpaceNeeded, 0);
}

}  // namespace
}  // namespace vek
