/*
 * Checks how one text of port entries, separated by semicolons, becomes a table of five targets:
 * indexes 0 to 2 are LPT1 to LPT3, 3 and 4 are COM1 and COM2. The cases parse a text with
 * ParsePortTable and compare the table with targets built by Path, Named and Command, or with
 * DefaultPortTable. Bad entries are reported through the warnings list and leave the rest of the
 * table intact.
 */
#include "platform/ports/port_table.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// A default device may not be created when it is missing; a path the user named may.
PortTarget Path(const std::string& path) { return {PortTarget::Kind::kPath, path, false}; }
PortTarget Named(const std::string& path) { return {PortTarget::Kind::kPath, path, true}; }
PortTarget Command(const std::string& command) { return {PortTarget::Kind::kCommand, command}; }

TEST(PortTable, WithoutTheVariableEveryPortIsItsUsualDevice) {
  std::vector<std::string> warnings;
  // A null text is the unset variable: the defaults come back without a warning.
  PortTable table = ParsePortTable(nullptr, warnings);
  EXPECT_EQ(table[0], Path("/dev/lp0"));
  EXPECT_EQ(table[1], Path("/dev/lp1"));
  EXPECT_EQ(table[2], Path("/dev/lp2"));
  EXPECT_EQ(table[3], Path("/dev/ttyS0"));
  EXPECT_EQ(table[4], Path("/dev/ttyS1"));
  EXPECT_TRUE(warnings.empty());
}

TEST(PortTable, EntriesReplaceTheirPortsOnly) {
  std::vector<std::string> warnings;
  PortTable table =
      ParsePortTable("LPT1=/dev/usb/lp0;COM1=/dev/ttyUSB0;LPT2=|lp -d office;LPT3=/tmp/out.prn", warnings);
  EXPECT_EQ(table[0], Named("/dev/usb/lp0"));
  EXPECT_EQ(table[1], Command("lp -d office"));
  EXPECT_EQ(table[2], Named("/tmp/out.prn"));
  EXPECT_EQ(table[3], Named("/dev/ttyUSB0"));
  EXPECT_EQ(table[4], Path("/dev/ttyS1"));
  EXPECT_TRUE(warnings.empty());
}

TEST(PortTable, NamesIgnoreCaseBlanksAroundTheEqualsGoAndTheLastEntryWins) {
  std::vector<std::string> warnings;
  // The outer blanks go but the one inside "a b.txt" stays. The empty entries at ";;" and at the
  // end are skipped silently, and the second LPT1 replaces /x.
  PortTable table = ParsePortTable(" com2 = /tmp/a b.txt ;;lpt1=/x;LPT1= | cat >/tmp/y ;", warnings);
  EXPECT_EQ(table[4], Named("/tmp/a b.txt"));
  EXPECT_EQ(table[0], Command("cat >/tmp/y"));
  EXPECT_TRUE(warnings.empty());
}

TEST(PortTable, EachMalformedEntryGivesOneWarningAndKeepsTheDefault) {
  struct Case {
    const char* entry;
  };
  const Case cases[] = {{"LPT1"}, {"LPT4=/tmp/x"}, {"COM3=/dev/ttyS2"}, {"=/tmp/x"}, {"LPT1="}, {"LPT1=|"},
                        {"LPT1= |  "}, {"PRN=/tmp/x"}};
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    PortTable table = ParsePortTable(c.entry, warnings);
    EXPECT_EQ(table, DefaultPortTable()) << c.entry;
    ASSERT_EQ(warnings.size(), 1u) << c.entry;
    // The warning has to quote the entry as it was written, so that the user can find it in a
    // longer text.
    EXPECT_NE(warnings[0].find(c.entry), std::string::npos) << warnings[0];
  }
}

TEST(PortTable, GoodEntriesAroundABadOneStillCount) {
  std::vector<std::string> warnings;
  PortTable table = ParsePortTable("LPT2=/tmp/two;nonsense;COM2=|cat", warnings);
  EXPECT_EQ(table[1], Named("/tmp/two"));
  EXPECT_EQ(table[4], Command("cat"));
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace vek
