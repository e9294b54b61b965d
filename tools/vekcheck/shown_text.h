#pragma once
// Catalogue text is CP437; everything vekcheck prints is UTF-8.

#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace vek {

std::string Shown(const Text& text);
// A name of the host's (a file or folder name, a path), which may be any bytes: its
// control characters and bytes that are not UTF-8 shown as \xNN.
std::string ShownHostName(std::string_view name);
// The text in double quotes, for quoting a value in a finding.
std::string Quoted(const Text& text);

}  // namespace vek
