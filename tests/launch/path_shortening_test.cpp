/*
 * Checks two text functions on DOS-style paths through tables of input and expected result. One
 * cuts path components to eight characters and an extension of three; the other tells whether a
 * text has its first colon in second place.
 */
#include "launch/path_shortening.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

struct ShortenCase {
  Text input;
  Text expected;
};

class ShortenPathTest : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenPathTest, CutsEachComponentToEightDotThree) {
  EXPECT_EQ(ShortenPath(GetParam().input), GetParam().expected);
}

// In ABCDEFGHIJ.K.LMNOP the last dot splits off LMNOP, cut to LMN, and the part before it,
// ABCDEFGHIJ.K, is cut to ABCDEFGH. A backslash, a colon and a NUL each start a new component. The
// NUL case passes lengths because a plain literal would end at the NUL: 10 + 1 + 9 = 20 characters
// go in and 8 + 1 + 8 = 17 come out.
INSTANTIATE_TEST_SUITE_P(
    Components, ShortenPathTest,
    ::testing::Values(ShortenCase{"C:\\PROGRAMMES\\VERYLONGNAME.TEXT", "C:\\PROGRAMM\\VERYLONG.TEX"},
                      ShortenCase{"C:\\GAMES", "C:\\GAMES"},
                      ShortenCase{"README.FIRST", "README.FIR"},
                      ShortenCase{"A.B.C", "A.B.C"},                  // before the last dot: A.B
                      ShortenCase{"ABCDEFGHIJ.K.LMNOP", "ABCDEFGH.LMN"},  // last dot decides
                      ShortenCase{"C:\\.\\..\\X", "C:\\.\\..\\X"},
                      ShortenCase{".", "."},
                      ShortenCase{"..", ".."},
                      ShortenCase{"", ""},
                      ShortenCase{"C:", "C:"},
                      ShortenCase{"C:\\", "C:\\"},
                      ShortenCase{"C:TOOLONGNAME", "C:TOOLONGN"},
                      ShortenCase{"\\\\ABCDEFGHIJ\\", "\\\\ABCDEFGH\\"},
                      ShortenCase{".PROFILEXYZ", ".PRO"},
                      ShortenCase{"NAME.", "NAME."},
                      ShortenCase{Text("ABCDEFGHIJ\0KLMNOPQRS", 20), Text("ABCDEFGH\0KLMNOPQR", 17)},
                      ShortenCase{"C:\\GAMES:EXTRALONGNAME", "C:\\GAMES:EXTRALON"}));

struct ColonCase {
  Text input;
  bool expected;
};

class DriveColonTest : public ::testing::TestWithParam<ColonCase> {};

TEST_P(DriveColonTest, FirstColonMustBeSecond) { EXPECT_EQ(HasDriveColon(GetParam().input), GetParam().expected); }

// Only the first colon counts, so C:\A:B passes despite its second one, while a colon in first or
// third place fails.
INSTANTIATE_TEST_SUITE_P(Texts, DriveColonTest,
                         ::testing::Values(ColonCase{"C:\\GAMES", true}, ColonCase{"C:", true},
                                           ColonCase{"C:GAMES", true}, ColonCase{"c:\\games", true},
                                           ColonCase{"C:\\A:B", true}, ColonCase{"CC:\\X", false},
                                           ColonCase{"\\GAMES", false}, ColonCase{"", false},
                                           ColonCase{":", false}, ColonCase{"C", false},
                                           ColonCase{"C\\:X", false}));

}  // namespace
}  // namespace vek
