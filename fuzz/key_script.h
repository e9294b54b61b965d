#pragma once
// Turns fuzz input into a key script: a byte 00h takes the next byte as the scan code of
// an extended key, any other byte is a character key.
#include <cstddef>
#include <cstdint>

#include "platform/kit/test_devices.h"

namespace vek {

inline void ScriptKeys(TestTerminal& terminal, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      terminal.PressExtended(data[++i]);
    } else {
      terminal.Press(data[i]);
    }
  }
}

}  // namespace vek
