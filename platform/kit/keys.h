#pragma once
// Keys as the PC keyboard gives them: a character code, or 0 then a scan code.

#include "platform/kit/types.h"

namespace vek {

struct Key {
  Byte code = 0;  // character code; 0 for an extended key
  Byte scan = 0;  // scan code of an extended key, else 0
  int row = 0;    // where a mouse click was (screen, from 1); else 0
  int column = 0;
  bool operator==(const Key&) const = default;
};

namespace keys {
inline constexpr Byte kEnter = 0x0D;
inline constexpr Byte kEsc = 0x1B;
inline constexpr Byte kBackspace = 0x08;
inline constexpr Byte kTab = 0x09;
// Scan codes of extended keys.
inline constexpr Byte kUp = 0x48;
inline constexpr Byte kDown = 0x50;
inline constexpr Byte kLeft = 0x4B;
inline constexpr Byte kRight = 0x4D;
inline constexpr Byte kHome = 0x47;
inline constexpr Byte kEnd = 0x4F;
inline constexpr Byte kPgUp = 0x49;
inline constexpr Byte kPgDn = 0x51;
inline constexpr Byte kIns = 0x52;
inline constexpr Byte kDel = 0x53;
inline constexpr Byte kF1 = 0x3B;  // F1 .. F10 are 3Bh .. 44h
inline constexpr Byte kF10 = 0x44;
inline constexpr Byte kBackTab = 0x0F;  // Shift+Tab
// The mouse arrives as extended keys with scan codes that no PC key has.
inline constexpr Byte kMouseClick = 0xF0;  // left button pressed, at the key's row and column
inline constexpr Byte kWheelUp = 0xF1;
inline constexpr Byte kWheelDown = 0xF2;
// So does a paste the terminal marks as one; the terminal holds its text
// (Terminal::TakePaste).
inline constexpr Byte kPaste = 0xF3;

inline constexpr Key Char(Byte c) { return Key{c, 0}; }
inline constexpr Key Extended(Byte scan) { return Key{0, scan}; }
inline constexpr Key Click(int row, int column) { return Key{0, kMouseClick, row, column}; }
}  // namespace keys

}  // namespace vek
