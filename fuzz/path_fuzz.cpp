// Path shortening and the drive colon test on arbitrary text.
#include <algorithm>

#include "launch/path_shortening.h"

using namespace vek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text path(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 255));
  Text shortened = ShortenPath(path);
  if (shortened.size() > path.size()) __builtin_trap();
  if (ShortenPath(shortened) != shortened) __builtin_trap();  // already 8.3: unchanged
  auto delimiters = [](const Text& t) {
    return std::count_if(t.begin(), t.end(), [](char c) { return c == ':' || c == '\\' || c == '\0'; });
  };
  if (delimiters(shortened) != delimiters(path)) __builtin_trap();
  // A drive colon is the text's first colon, standing second: one character that is
  // not a colon, then ':'. Shortening never makes, moves or loses it.
  const bool drive_first = path.size() >= 2 && path[0] != ':' && path[1] == ':';
  if (HasDriveColon(path) != drive_first) __builtin_trap();
  if (HasDriveColon(shortened) != HasDriveColon(path)) __builtin_trap();
  if (drive_first && shortened.compare(0, 2, path, 0, 2) != 0) __builtin_trap();
  return 0;
}
