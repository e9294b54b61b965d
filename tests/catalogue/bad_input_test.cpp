/*
 * Feeds the same bytes to the four catalogue readers at once, from empty files to noise and
 * failing devices, and checks that they cope. Each test builds a fresh AllReaders, adds its bytes
 * under all the file names, calls LoadAll and then looks at the four results and the tables.
 * ExpectTablesWithinBounds closes each case with the limits that hold whatever was read. Because
 * one line reaches several readers, a single numbered line can show up as a set's label, a
 * program's name and a message.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "catalogue/line_reader.h"
#include "catalogue/global_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/program_list.h"
#include "catalogue/section_text.h"
#include "tests/catalogue/fake_files.h"

namespace vek {
namespace {

using fakes::FakeFileSource;
using fakes::MadeUpBytes;

// Every catalogue file of one set under its own name, all with the same bytes.
struct AllReaders {
  FakeFileSource files;
  GlobalCatalogue catalogue;
  MessageTable messages;
  ProgramList programs;
  SectionText section;
  bool global_ok = false, messages_ok = false, programs_ok = false, section_ok = false;

  void AddEverywhere(const FakeFileSource::StreamMaker& maker) {
    for (const char* name : {"GLOBAL.VEK", "SET.MSG", "SET.PRG", "SET.SEC"}) {
      files.AddStream(name, maker);
    }
  }
  void AddEverywhere(const Text& bytes) {
    // The lambda holds its own copy of the bytes, so a new stream can be made from it at each
    // opening, after the caller's text is gone.
    AddEverywhere([bytes] { return std::make_unique<MemoryBytes>(bytes); });
  }

  void LoadAll() {
    global_ok = LoadGlobalCatalogue(files, catalogue);
    // The set's own names, whatever the bytes put in set 1.
    GlobalCatalogue chosen;
    // Sets are counted from 1 while the array starts at 0, so ChosenSet 1 is CatalogueSets[0].
    chosen.ChosenSet = 1;
    chosen.CatalogueSets[0].MessageFile = "SET.MSG";
    chosen.CatalogueSets[0].ProgramFile = "SET.PRG";
    messages_ok = LoadMessages(files, chosen, messages);
    programs_ok = LoadProgramList(files, chosen, programs);
    section_ok = LoadSection(files, "SET.SEC", "[INTRO]", section, nullptr);
  }

  // What must hold after reading anything at all.
  void ExpectTablesWithinBounds() const {
    // Both counts hold after failed reads too: each stream is closed again, and no reader opens
    // its file while another is still open.
    EXPECT_EQ(files.open_now(), 0);
    EXPECT_EQ(files.most_open_at_once(), 1);
    // A line is read up to 255 characters, and the key with the column after it takes 4 of them:
    // 255 - 4 = 251.
    EXPECT_LE(catalogue.CatalogueTitle.size(), 251u);
    for (const CatalogueSet& set : catalogue.CatalogueSets) {
      EXPECT_LE(set.Label.size(), 30u);
      EXPECT_LE(set.ItemText.size(), 30u);
      EXPECT_LE(set.Remark.size(), 80u);
      EXPECT_LE(set.Description.size(), 80u);
      EXPECT_LE(set.SectionFile.size(), 12u);
      EXPECT_LE(set.MessageFile.size(), 12u);
      EXPECT_LE(set.ProgramFile.size(), 12u);
    }
    for (int n = 1; n <= kMessageCount; ++n) EXPECT_LE(messages(n).size(), 80u);
    for (const ProgramEntry& entry : programs.ProgramEntries) {
      EXPECT_LE(entry.Name.size(), 30u);
      EXPECT_LE(entry.Detail.size(), 30u);
      EXPECT_LE(entry.Tag.size(), 10u);
      EXPECT_LE(entry.DefaultPath.size(), 15u);
      EXPECT_LE(entry.StartFile.size(), 12u);
    }
    EXPECT_LE(programs.NameColumnWidth, 63);
    EXPECT_GE(section.SectionLineCount, 0);
    EXPECT_LE(section.SectionLineCount, 200);
    for (const Text& line : section.SectionLines) EXPECT_LE(line.size(), 80u);
  }
};

TEST(BadInput, EmptyFileAndOnlyCtrlZ) {
  // Ctrl-Z ends the text, so in the third case the "001 x" behind it is not seen and all three
  // behave like the empty file.
  for (const Text& bytes : {Text{}, Text("\x1A"), Text("\x1A\x1A\r\n001 x")}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    AllReaders all;
    all.AddEverywhere(bytes);
    all.LoadAll();
    EXPECT_TRUE(all.global_ok);
    EXPECT_EQ(all.catalogue.SetCount, 0);
    EXPECT_FALSE(all.messages_ok);  // no counted line
    EXPECT_TRUE(all.programs_ok);
    EXPECT_EQ(all.programs.ProgramCount, 0);
    EXPECT_FALSE(all.section_ok);
    all.ExpectTablesWithinBounds();
  }
}

TEST(BadInput, NulBytesAreKeptAsCharacters) {
  // The literal is split after "0\0" because "\02" would be read as one octal escape. The length
  // is passed on the next line since a plain C string would stop at the first NUL; the 1 taken off
  // is the closing NUL.
  const char raw[] = "010 A\0B\r\n0\0" "2 3\r\n";
  const Text nul_value(raw, sizeof raw - 1);
  AllReaders all;
  all.AddEverywhere(nul_value);
  all.LoadAll();
  EXPECT_TRUE(all.global_ok);  // "0\0" "2" is no key
  // Key 010 is record 1, field 0, which is the label of set 1 and the name of program 1; to the
  // message reader it is simply message 10.
  EXPECT_EQ(all.catalogue.Set(1).Label, Text("A\0B", 3));
  EXPECT_EQ(all.catalogue.SetCount, 0);
  EXPECT_EQ(all.programs.Program(1).Name, Text("A\0B", 3));
  EXPECT_EQ(all.messages(10), Text("A\0B", 3));
  all.ExpectTablesWithinBounds();
}

TEST(BadInput, BinaryGarbageNeverBreaksATable) {
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated; the trace
  // names the round.
  std::mt19937 random(20240601);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    Text bytes(1 + random() % 20000, '\0');
    // Mostly noise, with plenty of digits, blanks, CRs and brackets so the readers'
    // own paths are taken too.
    const Text favoured = "0123456789 $+-\r\n[INTRO][ENDE]";
    for (char& ch : bytes) {
      // Half of the bytes on average are drawn from all 256 values, the other half from the
      // favoured characters.
      ch = random() % 2 ? static_cast<char>(random() % 256)
                        : favoured[random() % favoured.size()];
    }
    AllReaders all;
    all.AddEverywhere(bytes);
    all.LoadAll();
    all.ExpectTablesWithinBounds();
  }
}

TEST(BadInput, VeryLongLineIsReadAsItsFirst255Characters) {
  static constexpr std::size_t kLength = 4u << 20;
  // Static, so that the lambda can pass it on without capturing it.
  AllReaders all;
  all.AddEverywhere([] {
    return std::make_unique<MadeUpBytes>(
        "001 ", 'v', kLength, "\r\n002 2\r\n010 x\r\n[INTRO]\r\nA\r\n");
  });
  all.LoadAll();
  EXPECT_TRUE(all.global_ok);
  // Of the 255 characters read, "001 " takes 4 and 251 are left for the title; the message table
  // cuts the same value to 80. The short lines behind the 4 MiB are still found, as the count of 2
  // shows.
  EXPECT_EQ(all.catalogue.CatalogueTitle, Text(251, 'v'));
  EXPECT_EQ(all.catalogue.SetCount, 2);
  EXPECT_TRUE(all.messages_ok);
  EXPECT_EQ(all.messages(1), Text(80, 'v'));
  EXPECT_EQ(all.messages(10), "x");
  EXPECT_FALSE(all.programs_ok);  // "v..." is no program count
  EXPECT_TRUE(all.section_ok);
  all.ExpectTablesWithinBounds();
}

TEST(BadInput, ReadErrorPartWayGivesFalseButKeepsTheValidLines) {
  // A first block of good lines, then the device fails inside a long line.
  const Text good = "001 T\r\n002 2\r\n010 x\r\n005 y\r\n";
  AllReaders all;
  all.AddEverywhere([good] {
    // A read that would pass kReadBlockSize + 5904 bytes returns -1, so a first block is delivered
    // whole, with the four good lines at its head.
    return std::make_unique<MadeUpBytes>(good, 'z', 3 * kReadBlockSize, "\r\n", kReadBlockSize + 5904);
  });
  all.LoadAll();
  EXPECT_FALSE(all.global_ok);
  // The result is false, yet what was stored before the error stays in the tables. The section is
  // not checked, as these bytes hold no [INTRO] line.
  EXPECT_EQ(all.catalogue.SetCount, 2);
  EXPECT_EQ(all.catalogue.Set(1).Label, "x");
  EXPECT_FALSE(all.messages_ok);
  EXPECT_EQ(all.messages(5), "y");
  EXPECT_FALSE(all.programs_ok);
  all.ExpectTablesWithinBounds();
}

TEST(BadInput, StreamThatCannotBeReadAtAll) {
  AllReaders all;
  all.AddEverywhere([] {
    // With a failure point of 0 the file opens but its very first read returns -1, which is a
    // different path from a file that is not there.
    return std::make_unique<MadeUpBytes>("001 x", 'x', 0, "", 0);
  });
  all.LoadAll();
  EXPECT_FALSE(all.global_ok);
  EXPECT_FALSE(all.messages_ok);
  EXPECT_FALSE(all.programs_ok);
  EXPECT_FALSE(all.section_ok);
  all.ExpectTablesWithinBounds();
}

}  // namespace
}  // namespace vek
