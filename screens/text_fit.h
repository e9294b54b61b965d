#pragma once
// Cutting texts so a write ends at a given screen column.

#include <algorithm>

#include "platform/base/types.h"

namespace vek {

// The first characters of text that fit from first_column up to last_column.
inline Text CutToColumn(const Text& text, int first_column, int last_column) {
  int room = std::max(0, last_column - first_column + 1);
  return text.substr(0, std::min(text.size(), static_cast<std::size_t>(room)));
}

// A text of at most 255 characters, as the shell's strings are.
inline Text CutToTextLimit(Text text) {
  if (text.size() > 255) text.resize(255);
  return text;
}

}  // namespace vek
