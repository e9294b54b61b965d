// The capture parser decides every colour assertion, so it is checked on its own.
#include <gtest/gtest.h>

#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

TEST(StyledCapture, ColoursCarryAcrossCellsAndLines) {
  // As tmux 3.3 writes it for TERM=screen and tmux-256color.
  const std::string capture =
      "\x1b[1m\x1b[37m\x1b[44mAB \x1b[0m\x1b[39m\x1b[49m x\x1b[97m\x1b[41m\xe2\x95\x90\n"
      "Q\x1b[38;5;200m\x1b[49mZ\n"
      "\x1b[7m\x1b[30;46mr\x1b[m.\n";
  auto cells = ParseStyledCapture(capture, 6, 4);
  ASSERT_EQ(cells.size(), 4u);
  ASSERT_EQ(cells[0].size(), 6u);
  EXPECT_EQ(cells[0][0].text, "A");
  EXPECT_EQ(cells[0][0].PcAttribute(), Byte{0x1F});  // bold white on blue
  EXPECT_EQ(cells[0][2].PcAttribute(), Byte{0x1F});  // a coloured blank
  EXPECT_EQ(cells[0][3].background, -1);
  EXPECT_FALSE(cells[0][3].PcAttribute().has_value());
  EXPECT_EQ(cells[0][5].text, "═");
  EXPECT_EQ(cells[0][5].PcAttribute(), Byte{0x4F});  // colour 15 on red
  EXPECT_EQ(cells[1][0].foreground, 15);             // the style goes on into the next line
  EXPECT_EQ(cells[1][1].foreground, 200);
  EXPECT_FALSE(cells[1][1].PcAttribute().has_value());
  EXPECT_TRUE(cells[2][0].reverse);
  EXPECT_EQ(cells[2][0].PcAttribute(), Byte{0x30});
  EXPECT_FALSE(cells[2][1].reverse);
  EXPECT_EQ(cells[2][1].foreground, -1);
  EXPECT_EQ(cells[2][5].text, " ");  // short lines are filled with blanks
  EXPECT_EQ(cells[3][0].text, " ");
}

}  // namespace
}  // namespace vek::testing
