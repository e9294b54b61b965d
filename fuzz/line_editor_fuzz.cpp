// Arbitrary key sequences against the line editor with arbitrary options.
#include "fuzz/key_script.h"
#include "platform/kit/kit.h"

using namespace vek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // The ranges are 0 to 89 for the length, -32 to 31 for the row and -128 to 127 for the column,
  // so positions off the screen are tried too. A row byte of F8h is -8, which gives row -2.
  int max_length = data[0] % 90;
  int row = static_cast<std::int8_t>(data[1]) / 4;
  int column = static_cast<std::int8_t>(data[2]);
  std::uint8_t flags = data[3];
  data += 4;
  size -= 4;

  ScriptedTerminal terminal;
  RecordingClock clock;
  Kit kit(terminal, clock);
  const EditOptions options{.window_relative = (flags & 1) != 0,
                            .upper_case = (flags & 2) != 0,
                            .trim = (flags & 4) != 0,
                            .cursor_beyond_end = (flags & 8) != 0,
                            .first_key_clears = (flags & 16) != 0};
  ScriptKeys(terminal, data, size);
  terminal.Press(keys::kEnter);
  Text text = "C:\\START";
  bool escaped = false;
  try {
    kit.EditLine(options, "Prompt ", row, column, max_length, 0x3E, 0x1E, 0x2F, escaped, text);
  } catch (const KeysExhausted&) {
    return 0;
  }
  // An escaped edit is exempt: the starting text has 8 characters, more than a small max_length
  // allows.
  if (!escaped && static_cast<int>(text.size()) > std::max(max_length, 0)) __builtin_trap();
  return 0;
}
