#pragma once
// The PC's sixteen colours and how an attribute byte names them.

#include <array>

#include "platform/base/types.h"

namespace vek {

// The two PC colours of an attribute byte: bits 0-3 foreground, 4-6 background.
// The blink bit (80h) is ignored: terminals mostly do not blink, and a blinking
// cell is hard to read.
constexpr int PcForeground(Byte attr) { return attr & 0x0F; }
constexpr int PcBackground(Byte attr) { return (attr >> 4) & 0x07; }

// The sixteen PC colours as the VGA text mode shows them (brown, not dark yellow,
// at 6), as 0xRRGGBB; for pages that show the screen outside a terminal.
inline constexpr std::array<unsigned, 16> kPcColourRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace vek
