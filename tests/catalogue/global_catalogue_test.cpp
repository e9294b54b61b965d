/*
 * Checks how the text of GLOBAL.VEK becomes a GlobalCatalogue, using small files held in a
 * FakeFileSource. A line carries a three-character key, a separator and a value: key 1 is the
 * title, key 2 the set count, and from 10 on the first two characters give the set and the third
 * the field. Reading goes on after a rejected line, so the load result and the table contents are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/global_catalogue.h"
#include "tests/catalogue/fake_files.h"

namespace vek {
namespace {

using fakes::DosLines;
using fakes::FakeFileSource;

struct CatalogueCase {
  const char* name;
  Text bytes;
  bool result;
  std::int16_t set_count;
  Text title;
};

TEST(LoadGlobalCatalogue, ResultSetCountAndTitle) {
  // The value starts at column 5, so "002   3" gives "  3", where leading blanks are allowed; a
  // trailing blank is not. Key 110 splits into set 11 and field 0, outside the ten sets, and is
  // passed over, while "$1A" splits into "$1" and "A", which is no field digit and makes the load
  // fail. A rejected count stores 0, even over an earlier 4.
  const CatalogueCase cases[] = {
      {"empty file", "", true, 0, ""},
      {"count", DosLines({"002 3"}), true, 3, ""},
      {"count after blanks", DosLines({"002   3"}), true, 3, ""},
      {"count with trailing blank", DosLines({"002 3 "}), false, 0, ""},
      {"column 4 ignored", DosLines({"002x3"}), true, 3, ""},
      {"count of letters", DosLines({"002 three"}), false, 0, ""},
      {"count beyond 16 bits", DosLines({"002 40000"}), false, 0, ""},
      {"key 2 alone has an empty value", DosLines({"2"}), false, 0, ""},
      {"key 1 alone is an empty title", DosLines({"1"}), true, 0, ""},
      {"record key 12 without field digit", DosLines({"12"}), false, 0, ""},
      {"title kept with its blanks", DosLines({"001  My sets "}), true, 0, " My sets "},
      {"later count wins, result stays false", DosLines({"002 x", "002 4"}), false, 4, ""},
      {"bad count after a good one", DosLines({"002 4", "002 x"}), false, 0, ""},
      {"count above ten stored as written", DosLines({"002 12"}), true, 12, ""},
      {"negative count stored as written", DosLines({"002 -1"}), true, -1, ""},
      {"unused keys", DosLines({"000 a", "003 b", "009 c", "-10 d", "abc e"}), true, 0, ""},
      {"field digit 7 to 9 ignored", DosLines({"017 x", "018 y", "019 z"}), true, 0, ""},
      {"record index not a number", DosLines({" $A x"}), false, 0, ""},
      {"field digit not a number", DosLines({"$1A x"}), false, 0, ""},
      {"index outside 1 to 10 ignored", DosLines({"110 x", "993 y"}), true, 0, ""},
      {"bad line does not stop reading", DosLines({"12", "001 T", "002 2"}), false, 2, "T"},
  };
  for (const CatalogueCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSource files;
    files.Add("GLOBAL.VEK", c.bytes);
    GlobalCatalogue catalogue;
    EXPECT_EQ(LoadGlobalCatalogue(files, catalogue), c.result);
    EXPECT_EQ(catalogue.SetCount, c.set_count);
    EXPECT_EQ(catalogue.CatalogueTitle, c.title);
  }
}

TEST(LoadGlobalCatalogue, StoresEveryFieldByItsDigit) {
  FakeFileSource files;
  files.Add("GLOBAL.VEK", DosLines({"001 Choose a set", "002 2", "010 English", "011 English set",
                                    "012 Description one", "013 Remark one", "014 ENG.SEC",
                                    "015 ENG.MSG", "016 ENG.PRG", "100 Tenth"}));
  GlobalCatalogue catalogue;
  ASSERT_TRUE(LoadGlobalCatalogue(files, catalogue));
  const CatalogueSet& one = catalogue.Set(1);
  EXPECT_EQ(one.Label, "English");
  EXPECT_EQ(one.ItemText, "English set");
  EXPECT_EQ(one.Description, "Description one");  // digit 2
  EXPECT_EQ(one.Remark, "Remark one");            // digit 3
  EXPECT_EQ(one.SectionFile, "ENG.SEC");
  EXPECT_EQ(one.MessageFile, "ENG.MSG");
  EXPECT_EQ(one.ProgramFile, "ENG.PRG");
  // Key 100 is set 10, field 0. It is stored although the count is 2, so the count does not limit
  // which records are kept.
  EXPECT_EQ(catalogue.Set(10).Label, "Tenth");
  EXPECT_EQ(catalogue.Set(2).Label, "");  // counted but never given
  EXPECT_EQ(catalogue.ChosenSet, 0);
}

// The first two key characters are read as a number, so "01", " 1" and "+1" all give set 1.
TEST(LoadGlobalCatalogue, LeadingBlanksAndSignAddressTheSameField) {
  for (const char* line : {"010 x", " 10 x", "+10 x"}) {
    SCOPED_TRACE(line);
    FakeFileSource files;
    files.Add("GLOBAL.VEK", DosLines({line}));
    GlobalCatalogue catalogue;
    EXPECT_TRUE(LoadGlobalCatalogue(files, catalogue));
    EXPECT_EQ(catalogue.Set(1).Label, "x");
  }
}

TEST(LoadGlobalCatalogue, CutsValuesToTheirFields) {
  const Text hundred(100, 'd');
  const Text forty(40, 'l');
  FakeFileSource files;
  files.Add("GLOBAL.VEK", DosLines({("010 " + forty).c_str(), ("011 " + forty).c_str(),
                                    ("012 " + hundred).c_str(), ("013 " + hundred).c_str(),
                                    "014 SECTIONFILE.TXT", "015 MESSAGEFILE.TXT",
                                    "016 PROGRAMFILE.TXT"}));
  GlobalCatalogue catalogue;
  ASSERT_TRUE(LoadGlobalCatalogue(files, catalogue));
  const CatalogueSet& one = catalogue.Set(1);
  EXPECT_EQ(one.Label, forty.substr(0, 30));
  EXPECT_EQ(one.ItemText, forty.substr(0, 30));
  EXPECT_EQ(one.Description, hundred.substr(0, 80));
  EXPECT_EQ(one.Remark, hundred.substr(0, 80));
  // Cutting goes by length alone: the first 12 of these 15 characters end at the dot, and the load
  // still succeeds.
  EXPECT_EQ(one.SectionFile, "SECTIONFILE.");
  EXPECT_EQ(one.MessageFile, "MESSAGEFILE.");
  EXPECT_EQ(one.ProgramFile, "PROGRAMFILE.");
}

TEST(LoadGlobalCatalogue, TitleHoldsWhatALineCanCarry) {
  FakeFileSource files;
  files.Add("GLOBAL.VEK", "001 " + Text(300, 't') + "\r\n");
  GlobalCatalogue catalogue;
  ASSERT_TRUE(LoadGlobalCatalogue(files, catalogue));
  // The title has no shorter limit of its own: of 304 characters the line keeps 255, less the 4
  // before the value.
  EXPECT_EQ(catalogue.CatalogueTitle, Text(251, 't'));
}

TEST(LoadGlobalCatalogue, LastOfARepeatedKeyWins) {
  FakeFileSource files;
  files.Add("GLOBAL.VEK", DosLines({"010 first", "010 second"}));
  GlobalCatalogue catalogue;
  ASSERT_TRUE(LoadGlobalCatalogue(files, catalogue));
  EXPECT_EQ(catalogue.Set(1).Label, "second");
}

TEST(LoadGlobalCatalogue, EmptiesTheTablesFirst) {
  GlobalCatalogue catalogue;
  catalogue.CatalogueTitle = "old";
  catalogue.SetCount = 5;
  catalogue.ChosenSet = 2;
  catalogue.CatalogueSets[3].Label = "old label";

  // Even a file that cannot be opened clears the tables, so nothing of an earlier load survives
  // this failure.
  FakeFileSource files;  // no GLOBAL.VEK at all
  EXPECT_FALSE(LoadGlobalCatalogue(files, catalogue));
  EXPECT_EQ(catalogue.CatalogueTitle, "");
  EXPECT_EQ(catalogue.SetCount, 0);
  EXPECT_EQ(catalogue.ChosenSet, 0);
  EXPECT_EQ(catalogue.Set(4).Label, "");

  files.Add("GLOBAL.VEK", DosLines({"020 new"}));
  // Index 3 is set 4. The file gives only set 2, so the old label here can vanish only by
  // clearing.
  catalogue.CatalogueSets[3].Label = "old label";
  EXPECT_TRUE(LoadGlobalCatalogue(files, catalogue));
  EXPECT_EQ(catalogue.Set(4).Label, "");
  EXPECT_EQ(catalogue.Set(2).Label, "new");
}

// LF alone does not end a line, so the 002 and 010 records become part of the title and no set is
// counted.
TEST(LoadGlobalCatalogue, LfOnlyFileIsOneLine) {
  FakeFileSource files;
  files.Add("GLOBAL.VEK", "001 Title\n002 2\n010 One\n");
  GlobalCatalogue catalogue;
  EXPECT_TRUE(LoadGlobalCatalogue(files, catalogue));
  EXPECT_EQ(catalogue.CatalogueTitle, "Title\n002 2\n010 One\n");
  EXPECT_EQ(catalogue.SetCount, 0);
}

TEST(LoadGlobalCatalogue, StopsAtCtrlZ) {
  FakeFileSource files;
  // Reading past Ctrl-Z would meet the bad count, turning the result false and the count to 0.
  files.Add("GLOBAL.VEK", DosLines({"002 1"}) + "\x1A" + DosLines({"002 x", "010 hidden"}));
  GlobalCatalogue catalogue;
  EXPECT_TRUE(LoadGlobalCatalogue(files, catalogue));
  EXPECT_EQ(catalogue.SetCount, 1);
  EXPECT_EQ(catalogue.Set(1).Label, "");
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// SetCount keeps the number as written, even 12 or -1; UsableSetCount limits it to 0 to 10 for
// code that walks the table. The case -32768 is the lowest 16-bit value.
TEST(LoadGlobalCatalogue, CountsOutsideTheTableAreLimitedWhereRecordsAreUsed) {
  const struct {
    const char* line;
    int usable;
  } cases[] = {{"002 12", 10}, {"002 10", 10}, {"002 -1", 0}, {"002 -32768", 0}, {"002 4", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fakes::FakeFileSource files;
    files.Add("GLOBAL.VEK", fakes::DosLines({c.line}));
    GlobalCatalogue catalogue;
    ASSERT_TRUE(LoadGlobalCatalogue(files, catalogue));
    EXPECT_EQ(catalogue.UsableSetCount(), c.usable);
  }
}

}  // namespace
}  // namespace vek
