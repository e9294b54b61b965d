// The key decoders on arbitrary bytes: a control sequence is followed to its end
// keeping no more than the longest one, exactly the bytes it took; a terminal
// string keeps no more than the longest one; a paste's text is no longer than the
// longest kept; and no bytes make a decoder fail.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/term/keys/key_decoding.h"

using namespace vek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)DecodeTtyBytes(bytes, true);
  (void)DecodeTtyBytes(bytes, false);
  (void)DecodeEscapeSequence(bytes);
  (void)EscapeSequenceComplete(bytes);
  for (bool utf8 : {true, false}) {
    if (PastedText(bytes, utf8).size() > std::min(bytes.size(), kLongestPaste)) __builtin_trap();
  }
  StringGatherer string;
  for (char c : bytes) {
    if (string.Add(c) != StringGatherer::Step::kMore) break;
  }
  if (string.Kept().size() > kLongestString) __builtin_trap();
  if (bytes.empty() || (bytes[0] != '[' && bytes[0] != 'O')) return 0;
  SequenceGatherer gatherer;
  std::size_t used = 0;
  SequenceGatherer::Step step = SequenceGatherer::Step::kMore;
  while (used < size && step == SequenceGatherer::Step::kMore) {
    step = gatherer.Add(bytes[used]);
    if (step != SequenceGatherer::Step::kNotPart) ++used;
  }
  const std::string_view kept = gatherer.Sequence();
  if (kept.size() > kLongestSequence) __builtin_trap();
  if (!kept.empty() && kept != bytes.substr(0, used)) __builtin_trap();
  (void)DecodeEscapeSequence(kept);
  return 0;
}
