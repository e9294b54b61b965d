#pragma once
// Turns fuzz input into a key script: a byte 00h takes the next byte as the scan code of
// an extended key, any other byte is a character key. The scan code of a paste
// (kPaste) takes the bytes up to the next 00h as the pasted text.
#include <cstddef>
#include <cstdint>

#include "platform/kit/scripted_devices.h"

namespace vek {

inline void ScriptKeys(ScriptedTerminal& terminal, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size && data[i + 1] == keys::kPaste) {
      std::size_t end = i + 2;
      while (end < size && data[end] != 0) ++end;
      terminal.Paste(Text(reinterpret_cast<const char*>(data) + i + 2, end - (i + 2)));
      i = end;  // the 00h that ends the text
    } else if (data[i] == 0 && i + 1 < size) {
      terminal.PressExtended(data[++i]);
    } else {
      terminal.Press(data[i]);
    }
  }
}

}  // namespace vek
