/*
 * Checks how DOSBox settings texts are read, merged and written out again. The table of good texts
 * goes the whole way: each text is read into a DosboxSettings of its own, folded into a running
 * result, and the result compared as text, so a failing row can come from reading, merging or
 * writing. The other two tests stop after reading and look at what is reported for a refused text
 * and at the line numbers kept with sections and settings.
 */
#include "platform/dosbox/dosbox_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// The texts read and merged in order, the first as the earliest.
std::string Merged(const std::vector<std::string>& texts) {
  // Starts empty, so a row with a single text shows what reading alone does with repeats, there
  // being nothing earlier to merge with.
  DosboxSettings merged;
  for (const std::string& text : texts) {
    DosboxSettings settings;
    const auto fault = ReadDosboxSettings(text, settings);
    // The message is built only when the expectation fails, so fault is dereferenced only when
    // there is one.
    EXPECT_FALSE(fault) << text << "\nline " << fault->line << " " << fault->problem;
    MergeDosboxSettings(merged, settings);
  }
  return DosboxSettingsText(merged);
}

// In the third row cputype is read after [dosbox] yet comes out before it: it joins the [cpu] that
// already stands first, while [dosbox] is new and goes behind [dos].
TEST(DosboxSettings, LaterKeysHoldAndCommandsFollowInOrder) {
  const struct {
    const char* what;
    std::vector<std::string> texts;
    std::string expected;
  } cases[] = {
      {"a later key replaces the value where it stands",
       {"[cpu]\ncycles=auto\ncore=normal\n", "[cpu]\ncycles=3000\n"},
       "[cpu]\ncycles=3000\ncore=normal\n"},
      {"sections and keys are the same in any case; the first spelling stays",
       {"[cpu]\ncycles=auto\n", "[CPU]\nCycles = 3000\n"},
       "[cpu]\ncycles=3000\n"},
      {"a new key joins its section, a new section follows the others",
       {"[cpu]\ncycles=auto\n[dos]\nems=true\n", "[dosbox]\nmachine=cga\n[cpu]\ncputype=386\n"},
       "[cpu]\ncycles=auto\ncputype=386\n[dos]\nems=true\n[dosbox]\nmachine=cga\n"},
      {"a key written twice in one file: the last holds", {"[cpu]\ncycles=auto\ncycles=max\n"},
       "[cpu]\ncycles=max\n"},
      {"a section written twice in one file is one",
       {"[cpu]\ncycles=1\n[dos]\nxms=true\n[cpu]\ncore=simple\n"},
       "[cpu]\ncycles=1\ncore=simple\n[dos]\nxms=true\n"},
      {"commands of every file in file order, [autoexec] last",
       {"[autoexec]\nmount C /x\n", "[autoexec]\nimgmount D C:\\CDROM\\GAME.ISO -t iso\n[cpu]\ncycles=3000\n",
        "[AutoExec]\nkeyb gr\n"},
       "[cpu]\ncycles=3000\n[autoexec]\nmount C /x\nimgmount D C:\\CDROM\\GAME.ISO -t iso\nkeyb gr\n"},
      {"in [autoexec] a line with \"=\" is a command and [autoexec] given twice is one",
       {"[autoexec]\nset BLASTER=A220 I7 D1\n[cpu]\ncycles=max\n[autoexec]\nrem again\n"},
       "[cpu]\ncycles=max\n[autoexec]\nset BLASTER=A220 I7 D1\nrem again\n"},
      {"comments, blank lines, CR LF, blanks around, and Ctrl-Z ending the text",
       {"# for the tutor\r\n\r\n  [cpu]  \r\n\tcycles = 3000 \r\n  # cycles=max\r\n\x1A[dos]\r\nems=false\r\n"},
       "[cpu]\ncycles=3000\n"},
      {"an empty value is a value too", {"[sdl]\nmapperfile=map.txt\n", "[sdl]\nmapperfile=\n"},
       "[sdl]\nmapperfile=\n"},
      {"a value keeps what follows its first \"=\"; the last line needs no line end",
       {"[serial]\nserial1=modem listenport=23 # not a comment"},
       "[serial]\nserial1=modem listenport=23 # not a comment\n"},
      {"CP437 letters pass as they are", {"[autoexec]\necho Gr\x81\xE1 Gott\n"},
       "[autoexec]\necho Gr\x81\xE1 Gott\n"},
      {"nothing at all", {"", "# only a comment\n"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Merged(c.texts), c.expected) << c.what;
}

TEST(DosboxSettings, ALineThatIsNoSuchTextIsTheFaultAndNothingIsKept) {
  const struct {
    // A std::string, as one row holds a NUL byte and needs its length given: 6 for the header
    // line, 11 for cycles=3000, then the NUL and the line end make 19. Another row splits its
    // literal before "ELF", since a hex escape would take in the E as a further digit.
    std::string text;
    std::int64_t line;
    // Compared exactly, so the rows also fix which problem is named: outside a section a line with
    // "=" is a misplaced setting, one without it is no setting at all.
    std::string problem;
  } cases[] = {
      {"[cpu]\ncycles 3000\n", 2, "is no section, setting or comment"},
      {"[cpu]\n=3000\n", 2, "is no section, setting or comment"},
      {"[cpu]\ncpu type=auto\n", 2, "is no section, setting or comment"},
      {"cycles=3000\n[cpu]\n", 1, "is a setting outside any section"},
      {"# note\nimgmount D C:\\GAME.ISO -t iso\n", 2, "is no section, setting or comment"},
      {"[cpu\ncycles=3000\n", 1, "is no section header"},
      {"[]\n", 1, "is no section header"},
      {"[c p u]\n", 1, "is no section header"},
      {"[cpu]]\n", 1, "is no section header"},
      {std::string("[cpu]\ncycles=3000\0\n", 19), 2, "holds a control character"},
      {"\x7F" "ELF\x02\x01\x01\n", 1, "holds a control character"},
      {"[autoexec]\necho \x1B[2J\n", 2, "holds a control character"},
      {"[cpu]\rcycles=3000\r", 1, "holds a control character"},  // CR alone ends no line
  };
  for (const auto& c : cases) {
    DosboxSettings settings;
    // Filled beforehand to show that a refused text empties the result. Several rows also have a
    // good [cpu] header before the fault, which must not remain either.
    settings.autoexec = {"left from before"};
    const auto fault = ReadDosboxSettings(c.text, settings);
    ASSERT_TRUE(fault) << c.text;
    EXPECT_EQ(fault->line, c.line) << c.text;
    EXPECT_EQ(fault->problem, c.problem) << c.text;
    EXPECT_TRUE(settings.sections.empty() && settings.autoexec.empty()) << c.text;
  }
}

TEST(DosboxSettings, EachSettingKnowsItsLine) {
  DosboxSettings settings;
  ASSERT_FALSE(ReadDosboxSettings("# x\n[cpu]\ncycles=1\n\n[dos]\nems=true\n[CPU]\ncycles=2\ncore=auto\n", settings));
  ASSERT_EQ(settings.sections.size(), 2u);
  EXPECT_EQ(settings.sections[0].line, 2);
  EXPECT_EQ(settings.sections[1].line, 5);
  ASSERT_EQ(settings.sections[0].settings.size(), 2u);
  EXPECT_EQ(settings.sections[0].settings[0].line, 8);  // the line that holds
  EXPECT_EQ(settings.sections[0].settings[1].line, 9);
}

}  // namespace
}  // namespace vek
