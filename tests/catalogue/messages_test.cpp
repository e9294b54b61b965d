/*
 * Checks loading a numbered message file into a MessageTable: which lines are stored, which only
 * count towards success, and what is left after a failure. Each test puts files into a fake source
 * and names one of them in the chosen set of a catalogue, which is how LoadMessages finds its
 * file. The result and the table are judged separately, because a load can return false and still
 * have stored messages.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "catalogue/messages.h"
#include "tests/catalogue/fake_files.h"

namespace vek {
namespace {

using fakes::DosLines;
using fakes::FakeFileSource;

// ChosenSet counts from 1 while the CatalogueSets array counts from 0, so chosen set 1 is element
// 0.
GlobalCatalogue CatalogueWithMessageFile(const Text& name) {
  GlobalCatalogue catalogue;
  catalogue.SetCount = 1;
  catalogue.ChosenSet = 1;
  catalogue.CatalogueSets[0].MessageFile = name;
  return catalogue;
}

struct MessageCase {
  const char* name;
  Text bytes;
  bool result;
  std::map<int, Text> set;  // every other message must be empty
};

// Success takes two lines of at least 5 characters, whatever their key. "001 A", "0044", "abc" has
// just one such line, so the result is false although message 1 is stored; two lines of plain text
// give true and store nothing.
TEST(LoadMessages, SuccessRulesAndStoredTexts) {
  // Columns 1 to 3 are the number, column 4 is dropped and the text starts in column 5. So "033
  // Quit?" keeps three of its four blanks, and " 33" converts while "33 " does not, because of its
  // trailing blank.
  const MessageCase cases[] = {
      {"two lines", DosLines({"001 A", "002 B"}), true, {{1, "A"}, {2, "B"}}},
      {"one line only", DosLines({"033 Quit?"}), false, {{33, "Quit?"}}},
      {"empty file", "", false, {}},
      {"comment lines count", DosLines({"Text without number", "Text without number"}), true, {}},
      {"short lines are not counted", DosLines({"001 A", "0044", "abc"}), false, {{1, "A"}}},
      {"column 4 ignored", DosLines({"0044x", "001 A"}), true, {{4, "x"}, {1, "A"}}},
      {"leading blanks of the text kept", DosLines({"033    Quit?", "x    "}), true,
       {{33, "   Quit?"}}},
      {"number with leading blank", DosLines({" 33 Quit?", "001 A"}), true,
       {{33, "Quit?"}, {1, "A"}}},
      {"two digits and a blank do not convert", DosLines({"33  Quit?", "001 A"}), true, {{1, "A"}}},
      {"zero and negative stored nowhere", DosLines({"000 zero", "-01 minus"}), true, {}},
      {"above 140 stored nowhere but counted", DosLines({"141 over", "999 far"}), true, {}},
      {"140 is the last", DosLines({"140 last", "001 A"}), true, {{140, "last"}, {1, "A"}}},
      {"last of a repeated number wins", DosLines({"005 old", "005 new"}), true, {{5, "new"}}},
      {"trailing blanks kept", DosLines({"007 end  ", "001 A"}), true, {{7, "end  "}, {1, "A"}}},
      {"Ctrl-Z ends the file", DosLines({"001 A"}) + "\x1A" + DosLines({"002 B"}), false,
       {{1, "A"}}},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSource files;
    files.Add("ENG.MSG", c.bytes);
    MessageTable messages;
    EXPECT_EQ(LoadMessages(files, CatalogueWithMessageFile("ENG.MSG"), messages), c.result);
    // Goes through the whole table and not just the expected numbers, so a text stored under a
    // wrong number fails too.
    for (int n = 1; n <= kMessageCount; ++n) {
      const auto expected = c.set.find(n);
      EXPECT_EQ(messages(n), expected == c.set.end() ? Text{} : expected->second) << "message " << n;
    }
  }
}

TEST(LoadMessages, CutsTextsTo80) {
  FakeFileSource files;
  // The 120 characters after "001 " are cut to 80. The second line is there to reach the two lines
  // needed for success.
  files.Add("ENG.MSG", DosLines({("001 " + Text(120, 'm')).c_str(), "002 B"}));
  MessageTable messages;
  ASSERT_TRUE(LoadMessages(files, CatalogueWithMessageFile("ENG.MSG"), messages));
  EXPECT_EQ(messages(1), Text(80, 'm'));
}

TEST(LoadMessages, ReadsTheChosenSetsFile) {
  GlobalCatalogue catalogue;
  catalogue.SetCount = 2;
  catalogue.CatalogueSets[0].MessageFile = "ENG.MSG";
  catalogue.CatalogueSets[1].MessageFile = "DEU.MSG";
  // Set 2 is element 1 of the array. Message 1 differs between the two files, so "Ja" proves which
  // one was read.
  catalogue.ChosenSet = 2;
  FakeFileSource files;
  files.Add("ENG.MSG", DosLines({"001 Yes", "002 No"}));
  files.Add("DEU.MSG", DosLines({"001 Ja", "002 Nein"}));
  MessageTable messages;
  ASSERT_TRUE(LoadMessages(files, catalogue, messages));
  EXPECT_EQ(messages(1), "Ja");
}

TEST(LoadMessages, MissingFileOrNoChosenSetEmptiesTheTable) {
  MessageTable messages;
  // An old entry is planted first, so the empty text expected after the failed load shows that the
  // table was cleared.
  messages.Set(9, "old");
  FakeFileSource files;
  EXPECT_FALSE(LoadMessages(files, CatalogueWithMessageFile("NONE.MSG"), messages));
  EXPECT_EQ(messages(9), "");

  files.Add("ENG.MSG", DosLines({"001 A", "002 B"}));
  GlobalCatalogue not_chosen = CatalogueWithMessageFile("ENG.MSG");
  // With no set chosen there is no file name, and the load fails even though ENG.MSG is available.
  not_chosen.ChosenSet = 0;
  EXPECT_FALSE(LoadMessages(files, not_chosen, messages));
  EXPECT_EQ(messages(1), "");
  EXPECT_EQ(files.requested().size(), 1u);  // an empty name is never looked up
}

}  // namespace
}  // namespace vek
