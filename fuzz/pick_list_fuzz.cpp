// Arbitrary key sequences against a pick list of arbitrary items and geometry.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/key_script.h"
#include "platform/kit/kit.h"

using namespace vek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  int count = data[0] % 14;  // includes zero items and more items than rows
  int left = static_cast<std::int8_t>(data[1]);
  int top = static_cast<std::int8_t>(data[2]) / 4;
  // Adding a remainder keeps right at or beyond left, and bottom likewise at or below top, though
  // either may lie off the screen.
  int right = left + data[3] % 90;
  int bottom = top + data[4] % 30;
  bool frame = data[5] & 1;
  bool at_once = data[5] & 2;
  // The upper five bits give -8 to 23, so the start may lie outside the list. A byte of 4Bh sets
  // frame and at_once, leaves explode off and gives 9 - 8 = 1.
  int choice = (data[5] >> 3) - 8;
  bool explode = data[5] & 4;
  data += 6;
  size -= 6;
  std::vector<Text> items;
  // Lengths grow by 7 from an empty first item to 84 characters for the thirteenth.
  for (int i = 0; i < count; ++i) items.push_back(Text(static_cast<std::size_t>(i * 7 % 100), static_cast<char>('a' + i)));

  ScriptedTerminal terminal;
  RecordingClock clock;
  Kit kit(terminal, clock);
  kit.shadow = true;
  kit.explode = explode;
  const PickSettings settings{.more_items_marker = true,
                              .letter_selection = at_once ? LetterSelection::kPickAtOnce : LetterSelection::kOff};
  const WindowDescription window{.left = left, .top = top, .right = right, .bottom = bottom, .frame = frame,
                                 .header = "head"};
  ScriptKeys(terminal, data, size);
  // Items count from 1. A number outside the list makes at() throw out_of_range, which the handler
  // below does not catch, so the run fails.
  ItemText item_text = [&items](int n) { return items.at(static_cast<std::size_t>(n - 1)); };
  try {
    while (!terminal.keys.empty()) {
      // The pick may change its start, so each round takes a fresh copy of the original choice.
      int start = choice;
      if (const PickEnd end = kit.PickInWindow(item_text, count, window, PickColours{}, settings, start);
          end.command != kPickNoWindow) {
        if (end.command == kPickSelect && (start < 1 || start > count)) __builtin_trap();
      } else if (int shown_bottom = std::min(bottom, top + count - 1 + (frame ? 2 : 0));
                 count > 0 && right >= 1 && left <= kScreenColumns && shown_bottom >= 1 && top <= kScreenRows) {
        __builtin_trap();  // a window on the screen must open
      } else {
        // Trying again with the same arguments could loop for ever while keys remain.
        break;
      }
    }
  } catch (const KeysExhausted&) {
  }
  while (kit.ShownWindowCount() > 0) kit.CloseTopWindow();
  return 0;
}
