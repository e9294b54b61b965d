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
  if (HasDriveColon(shortened) != (shortened.find(':') == 1)) __builtin_trap();
  return 0;
}
