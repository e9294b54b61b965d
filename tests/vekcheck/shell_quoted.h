#pragma once
// A word of a shell command line for the tests that run vekcheck through the shell.

#include <string>

namespace vek {

// Built by appending: GCC 12 at -O3 takes "literal" + std::string&& for an
// overlapping copy (-Wrestrict).
inline std::string InQuotes(const std::string& text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace vek
