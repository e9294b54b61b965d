#pragma once
// The kit's whole 80 x 25 grid as readable text, for the failures of screen tests.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "platform/kit/grid.h"

namespace vek::test_support {

// Frame pieces as ASCII, other non-printing bytes as '.', then each row's
// attributes in hex.
inline std::string PrintableDump(const Grid& grid) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Byte ch = grid.At(row, column).ch;
      char shown = (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : '.';
      if (ch == 0xCD) shown = '=';
      if (ch == 0xB3) shown = '|';
      if (ch == 0xD5 || ch == 0xB8 || ch == 0xD4 || ch == 0xBE) shown = '+';
      out += shown;
    }
    out += '\n';
  }
  static const char* kHex = "0123456789ABCDEF";
  for (int row = 1; row <= kScreenRows; ++row) {
    out += (row < 10 ? " " : "") + std::to_string(row) + ":";
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Byte attr = grid.At(row, column).attr;
      out += kHex[attr >> 4];
      out += kHex[attr & 0x0F];
    }
    out += '\n';
  }
  return out;
}

// For a fixture's TearDown: the whole grid goes with any failure, so the picture
// can be compared by eye.
inline void ShowScreenIfFailed(const Grid& grid) {
  if (::testing::Test::HasFailure()) std::cout << "Screen at the end of the test:\n" << PrintableDump(grid) << "\n";
}

}  // namespace vek::test_support
