/*
 * Checks how a setting such as "D=/media/cdrom;Z=/srv" becomes a table of host folders by drive
 * letter, and how malformed entries turn into warnings without disturbing the others.
 */
#include "platform/dos/drive_table.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Slot 0 is A, so the letter must be a capital from A to Z.
std::optional<std::string> Drive(const DriveTable& table, char letter) { return table[letter - 'A']; }

TEST(DriveTable, DefaultsWithoutTheVariable) {
  std::vector<std::string> warnings;
  const DriveTable table = ParseDriveTable(nullptr, "/home/ann/start", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Drive(table, 'C'), "/home/ann/start");
  EXPECT_EQ(Drive(table, 'Z'), "/");
  for (char letter : {'A', 'B', 'D', 'Y'}) EXPECT_FALSE(Drive(table, letter)) << letter;
}

// A small drive letter is accepted, and the closing semicolon causes no warning.
TEST(DriveTable, NamedDrivesReplaceTheDefaults) {
  std::vector<std::string> warnings;
  const DriveTable table = ParseDriveTable("c=/home/ann/dos;D=/media/cdrom;Z=/srv;", "/start", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Drive(table, 'C'), "/home/ann/dos");
  EXPECT_EQ(Drive(table, 'D'), "/media/cdrom");
  EXPECT_EQ(Drive(table, 'Z'), "/srv");
}

// Seven entries fail: a relative folder, a digit, a missing "=", a repeated drive, no letter, two
// letters and no folder. The empty entry between the semicolons is passed over silently.
TEST(DriveTable, EachMalformedEntryWarnsOnceAndIsIgnored) {
  std::vector<std::string> warnings;
  const DriveTable table =
      ParseDriveTable("C=relative/dos;;1=/x;D;E=/first;E=/second;=/y;FF=/z;G=;H=/ok", "/start", warnings);
  ASSERT_EQ(warnings.size(), 7u);
  EXPECT_NE(warnings[0].find("C=relative/dos"), std::string::npos);
  EXPECT_NE(warnings[3].find("E=/second"), std::string::npos);
  EXPECT_EQ(Drive(table, 'C'), "/start");  // the bad entry left the default in place
  EXPECT_EQ(Drive(table, 'E'), "/first");
  EXPECT_EQ(Drive(table, 'H'), "/ok");
  EXPECT_FALSE(Drive(table, 'D'));
  EXPECT_FALSE(Drive(table, 'F'));
  EXPECT_FALSE(Drive(table, 'G'));
}

}  // namespace
}  // namespace vek
