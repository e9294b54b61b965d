/*
 * Checks the rules for DOS names that need nothing but text: splitting a path, matching wildcards,
 * comparing without regard to case and shortening to 8.3 form. No file system is involved, so the
 * results depend on the arguments alone. The tables pair an input with its expected answer, and a
 * failure prints the input in question.
 */
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Drives count from 1 for A, so C: gives 3. Zero means no usable drive, and bad_drive tells
// "1:\X", where one was named wrongly, from "\X", where none was named.
TEST(DosPath, TakesDriveRootAndPartsApart) {
  struct Case {
    Text path;
    int drive;
    bool bad_drive;
    bool absolute;
    // Empty parts are kept: "GAMES\" ends in an empty part and "A\\B" has one in the middle. The
    // root separator adds none, and ".." is passed on unresolved.
    std::vector<Text> parts;
  };
  const Case cases[] = {
      {"C:\\GAMES\\CHESS", 3, false, true, {"GAMES", "CHESS"}},
      {"c:games", 3, false, false, {"games"}},
      {"D:", 4, false, false, {}},
      {"C:\\", 3, false, true, {}},
      {"\\", 0, false, true, {}},
      {"", 0, false, false, {}},
      {"GAMES\\", 0, false, false, {"GAMES", ""}},
      {"C:\\A\\\\B", 3, false, true, {"A", "", "B"}},
      {"C:/A/B", 3, false, true, {"A", "B"}},
      {"1:\\X", 0, true, true, {"X"}},
      {"@:", 0, true, false, {}},
      {"..\\X", 0, false, false, {"..", "X"}},
  };
  for (const Case& c : cases) {
    const DosPath parsed = ParseDosPath(c.path);
    EXPECT_EQ(parsed.drive, c.drive) << c.path;
    EXPECT_EQ(parsed.bad_drive, c.bad_drive) << c.path;
    EXPECT_EQ(parsed.absolute, c.absolute) << c.path;
    EXPECT_EQ(parsed.parts, c.parts) << c.path;
  }
}

TEST(DosPath, WildcardsMatchLikeDos) {
  struct Case {
    Text pattern, name;
    bool matches;
  };
  // A star also matches dots and nothing at all, and a pattern ending in ".*" accepts a name
  // without a dot. The row with 200 letters would run practically without end in a matcher that
  // tried every way to share them among the stars.
  const Case cases[] = {
      {"*.*", "README", true},        {"*.*", "chess.bat", true},   {"*.*", ".hidden", true},
      {"*.BAT", "chess.bat", true},   {"*.BAT", "chess.com", false}, {"CHESS.*", "chess", true},
      {"CHESS.*", "chessX", false},   {"?HESS.BAT", "chess.bat", true}, {"?", "", false},
      {"CHESS.BAT", "CHESS.BAT", true}, {"CHESS.BAT", "chess.bat", true}, {"CHESS.BAT", "chess.ba", false},
      {"*", "anything.at.all", true}, {"A*B*C", "aXXbYYc", true},   {"A*B*C", "aXXbYY", false},
      {"*A*A*A*A*A*A*A*A*B", std::string(200, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(DosPath, CaseIsIgnoredForAsciiLettersOnly) {
  EXPECT_TRUE(SameNameIgnoringCase("Chess.Bat", "CHESS.BAT"));
  EXPECT_FALSE(SameNameIgnoringCase("\x84", "\x8E"));  // ä and Ä stay distinct bytes
  // The length counts as well: a trailing blank is not treated as padding.
  EXPECT_FALSE(SameNameIgnoringCase("CHESS", "CHESS "));
}

// Shortening cuts the part before the last dot to 8 characters and the part after it to 3, so
// "README.FIRST" becomes "README.FIR". It does not promise a short name: "A.B.C" comes back
// unchanged and is still none.
TEST(DosPath, ShortNamesAndTheShorteningOfLongOnes) {
  struct Case {
    const char* name;
    bool short_name;
    const char* shortened;
  };
  const Case cases[] = {
      {"CHESS.BAT", true, "CHESS.BAT"},  {"DOWNLOAD", true, "DOWNLOAD"},     {"Downloads", false, "Download"},
      {"README.FIRST", false, "README.FIR"}, {"A.B.C", false, "A.B.C"},     {"VERYLONGNAME.TEXT", false, "VERYLONG.TEX"},
      {".profile", false, ".pro"},       {"NAME.", false, "NAME."},          {"TWO WORD", false, "TWO WORD"},
      {"CH*.BAT", false, "CH*.BAT"},     {"", false, ""},                    {"12345678.123", true, "12345678.123"},
      {"VERYLONGNAME.BAK.TEXT", false, "VERYLONG.TEX"},  // the extension is what follows the last dot
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsShortName(c.name), c.short_name) << c.name;
    EXPECT_EQ(ShortenedName(c.name), c.shortened) << c.name;
  }
}

}  // namespace
}  // namespace vek
