#pragma once
// What a catalogue file's encoding and line ends do to the shell, and the vekconv
// command that mends them, in one wording for vekcheck's findings and the shell's
// cause line alike.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/text_shape.h"

namespace vek {

enum class ShapeProblem { kByteOrderMark, kLfAlone, kCrAlone, kUtf8 };

struct ShapeFinding {
  ShapeProblem problem;
  std::int64_t line = 0;  // where it shows first
  std::string words;        // "the lines end in LF alone, not CR LF"
  std::string short_words;  // "lines end in LF alone", for a line that must be short
  std::string consequence;  // "the shell reads the whole file as one line"
};

// Every problem of the shape, in the order vekcheck reports them.
std::vector<ShapeFinding> ShapeFindings(const TextShape& shape);

// "vekconv --to-dos NAME"; a file that is not UTF-8 (CP437 already) is made UTF-8
// first: "vekconv --to-utf8 NAME, then vekconv --to-dos NAME".
std::string MendCommands(const TextShape& shape, const std::string& name);

// The commands and what they do: "vekconv --to-dos NAME converts it".
std::string Mend(const TextShape& shape, const std::string& name);

}  // namespace vek
