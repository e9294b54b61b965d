#pragma once
// The text screen's size and attribute byte, over the basic types.

#include "platform/base/types.h"

namespace vek {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// PC attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
inline constexpr Byte MakeAttribute(int foreground, int background) {
  return static_cast<Byte>((foreground & 0x0F) | ((background & 0x07) << 4));
}

}  // namespace vek
