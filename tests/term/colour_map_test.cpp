/*
 * Checks the conversion of PC text attributes to curses in the two steps drawing needs. An
 * attribute first becomes a style suited to the terminal's colour capabilities, then the style's
 * foreground and background are looked up in a pair table of limited size. The last two tests keep
 * one table across calls, since its answers depend on the pairs already handed out.
 */
#include "platform/term/colour_map.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <set>

namespace vek {
namespace {

TEST(ColourMap, PcOrderBecomesCursesOrder) {
  // The PC has blue in bit 0 and red in bit 2, curses the reverse, so PC 1 becomes 4 while 2 and 5
  // stay. The bright bit, 8, is kept: 9 becomes 12.
  const std::pair<int, int> kColours[] = {
      {0, COLOR_BLACK}, {1, COLOR_BLUE},    {2, COLOR_GREEN}, {3, COLOR_CYAN},
      {4, COLOR_RED},   {5, COLOR_MAGENTA}, {6, COLOR_YELLOW}, {7, COLOR_WHITE},
      {9, 8 + COLOR_BLUE}, {12, 8 + COLOR_RED}, {14, 8 + COLOR_YELLOW}, {15, 8 + COLOR_WHITE},
  };
  for (auto [pc, curses] : kColours) EXPECT_EQ(PcToCursesColour(pc), curses) << pc;
}

struct StyleCase {
  Byte attr;
  ColourCaps caps;
  CellStyle style;
};

TEST(ColourMap, AttributesAsStyles) {
  const ColourCaps k16{true, 256, 65536};
  const ColourCaps k8{true, 8, 64};
  const ColourCaps kMono{false, 0, 0};
  // With 8 colours the foreground's bright bit turns into bold: 0x4E is yellow (14 - 8) on red,
  // bold. Without colour, every row expects white on black, and only bold and inverse tell
  // attributes apart.
  const StyleCase kCases[] = {
      {0x1F, k16, {8 + COLOR_WHITE, COLOR_BLUE, false, false}},   // bright white on blue
      {0x1F, k8, {COLOR_WHITE, COLOR_BLUE, true, false}},         // bright as bold
      {0x07, k16, {COLOR_WHITE, COLOR_BLACK, false, false}},      // black stays black
      {0x4E, k16, {8 + COLOR_YELLOW, COLOR_RED, false, false}},
      {0x4E, k8, {COLOR_YELLOW, COLOR_RED, true, false}},
      {0x30, k8, {COLOR_BLACK, COLOR_CYAN, false, false}},
      {0x9F, k16, {8 + COLOR_WHITE, COLOR_BLUE, false, false}},   // blink bit ignored
      {0x70, kMono, {COLOR_WHITE, COLOR_BLACK, false, true}},     // inverse video
      {0x0F, kMono, {COLOR_WHITE, COLOR_BLACK, true, false}},
      {0x07, kMono, {COLOR_WHITE, COLOR_BLACK, false, false}},
      {0x7F, kMono, {COLOR_WHITE, COLOR_BLACK, true, true}},
  };
  for (const StyleCase& c : kCases) {
    EXPECT_EQ(StyleForAttribute(c.attr, c.caps), c.style) << "attribute " << std::hex << int{c.attr};
  }
}

// TERM=screen: 8 colours and 64 pairs, of which pair 0 is the terminal's own.
TEST(ColourMap, PairsStayInsideTheTerminalsCount) {
  PairTable table(64);
  std::set<int> handed_out;
  for (int attr = 0; attr < 256; ++attr) {
    CellStyle s = StyleForAttribute(static_cast<Byte>(attr), ColourCaps{true, 8, 64});
    bool new_pair = false;
    int pair = table.PairFor(s.foreground, s.background, new_pair);
    EXPECT_GE(pair, 1);
    EXPECT_LT(pair, 64);
    if (new_pair) {
      EXPECT_TRUE(handed_out.insert(pair).second) << "pair " << pair << " set up twice";
    }
  }
  // With blink ignored and brightness as bold, 256 attributes need 8 x 8 = 64 combinations; only
  // pairs 1 to 63 are available, so one combination must share.
  EXPECT_EQ(table.PairsUsed(), 63);
}

TEST(ColourMap, PairsAreReusedAndFallBackOnTheSameBackground) {
  PairTable table(3);  // two usable pairs
  bool new_pair = false;
  int white_on_blue = table.PairFor(COLOR_WHITE, COLOR_BLUE, new_pair);
  EXPECT_TRUE(new_pair);
  EXPECT_EQ(table.PairFor(COLOR_WHITE, COLOR_BLUE, new_pair), white_on_blue);
  EXPECT_FALSE(new_pair);
  int black_on_red = table.PairFor(COLOR_BLACK, COLOR_RED, new_pair);
  EXPECT_TRUE(new_pair);
  // Both pairs are taken, so yellow on blue gets the pair with the blue background; new_pair, true
  // from the call before, must be reset.
  EXPECT_EQ(table.PairFor(COLOR_YELLOW, COLOR_BLUE, new_pair), white_on_blue);
  EXPECT_FALSE(new_pair);
  EXPECT_EQ(table.PairFor(COLOR_WHITE, COLOR_RED, new_pair), black_on_red);
  // A count of 1 leaves only pair 0, the terminal's own.
  EXPECT_EQ(PairTable(1).PairFor(COLOR_WHITE, COLOR_BLUE, new_pair), 0);
}

}  // namespace
}  // namespace vek
