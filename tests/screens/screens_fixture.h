/*
 * Gives screen tests a Kit on a scripted terminal, a message table and a Ui that joins them, with
 * helpers that read rows of the kit's screen as strings. Rows and columns count from 1 and ranges
 * include both ends.
 */
#pragma once
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "catalogue/tables.h"
#include "platform/kit/kit.h"
#include "platform/kit/scripted_devices.h"
#include "screens/colour_scheme.h"
#include "screens/ui.h"
#include "tests/support/distinct_scheme.h"
#include "tests/support/screen_dump.h"

namespace vek {

// Code page 437 line characters: double horizontal lines, single vertical ones.
inline constexpr Byte kTopLeft = 0xD5;
inline constexpr Byte kTopRight = 0xB8;
inline constexpr Byte kBottomLeft = 0xD4;
inline constexpr Byte kBottomRight = 0xBE;
inline constexpr Byte kHorizontal = 0xCD;
inline constexpr Byte kVertical = 0xB3;

using test_support::PrintableDump;

class ScreensTest : public ::testing::Test {
 protected:
  // Off by default, so that only the window's own cells change; tests about either effect turn it
  // on.
  ScreensTest() {
    kit.shadow = false;
    kit.explode = false;
  }

  void TearDown() override { test_support::ShowScreenIfFailed(kit.Screen()); }

  Text Row(int row, int first = 1, int last = kScreenColumns) const {
    return kit.Screen().RowText(row, first, last);
  }
  std::string RowAttrs(int row, int first, int last) const { return kit.Screen().RowAttrs(row, first, last); }
  Byte Char(int row, int column) const { return kit.Screen().At(row, column).ch; }
  Byte Attr(int row, int column) const { return kit.Screen().At(row, column).attr; }
  static std::string Repeat(Byte attr, int count) { return std::string(static_cast<std::size_t>(count), static_cast<char>(attr)); }
  static Text Blanks(int count) { return Text(static_cast<std::size_t>(count), ' '); }

  // A screen with a distinct cell everywhere, so anything restored wrongly shows.
  void PaintPattern() {
    // Row 1, column 1 gets 'I' (65 + 8) with attribute 2; neighbouring cells differ in both.
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        kit.WriteAt(Text(1, static_cast<char>('A' + (row * 7 + column) % 26)), row, column,
                    static_cast<Byte>((row + column) % 256));
  }

  // The order matters: kit is built on terminal and clock, and ui on kit and messages.
  ScriptedTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  MessageTable messages;
  Ui ui{kit, kDistinctScheme, messages, ""};
};

}  // namespace vek
