#pragma once
// A colour scheme with every slot its own attribute, so a cell drawn in the wrong
// slot shows in a test.

#include "screens/colour_scheme.h"

namespace vek {

inline constexpr ColourScheme kDistinctScheme{0x11, 0x12, 0x13, 0x14, 0x15, 0x21, 0x22, 0x23, 0x24,
                                              0x31, 0x32, 0x33, 0x34, 0x41, 0x51, 0x52, 0x53, 0x54};

}  // namespace vek
