#pragma once
// Catalogue text is CP437; everything vekcheck prints is UTF-8.

#include <string>

#include "platform/base/types.h"

namespace vek {

std::string Shown(const Text& text);
// The text in double quotes, for quoting a value in a finding.
std::string Quoted(const Text& text);

}  // namespace vek
