#pragma once
#include <gtest/gtest.h>

#include "platform/kit/kit.h"
#include "platform/kit/scripted_devices.h"
#include "tests/support/screen_dump.h"

namespace vek {

class KitTest : public ::testing::Test {
 protected:
  void TearDown() override { test_support::ShowScreenIfFailed(kit.Screen()); }

  RecordingTerminal terminal;  // keeps the screen and the cursor at each key
  RecordingClock clock;
  Kit kit{terminal, clock};

  Text Row(int row, int first, int last) const { return kit.Screen().RowText(row, first, last); }
  Byte Attr(int row, int column) const { return kit.Screen().At(row, column).attr; }
  Byte Char(int row, int column) const { return kit.Screen().At(row, column).ch; }
  Window* Open(int l, int t, int r, int b, bool frame = true, const Text& header = "") {
    Window* w = nullptr;
    EXPECT_TRUE(kit.OpenWindow(w, {.left = l, .top = t, .right = r, .bottom = b, .frame = frame, .window_attr = 0x1F,
                                   .frame_attr = 0x1E, .header_attr = 0x4F, .header = header}));
    EXPECT_TRUE(kit.ShowWindow(w));
    return w;
  }
  void Close() { kit.CloseTopWindow(); }
  // A screen with a distinct character and attribute in every cell, so that any
  // cell restored wrongly shows.
  void PaintPattern() {
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        kit.WriteAt(Text(1, static_cast<char>('A' + (row * 7 + column) % 26)), row, column,
                    static_cast<Byte>((row + column) % 256));
  }
};

}  // namespace vek
