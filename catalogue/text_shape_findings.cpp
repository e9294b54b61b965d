/*
 * Turns the measured shape of a catalogue file into worded findings and into the vekconv commands
 * that mend it. The tests are independent, so one file can give several findings, or an empty
 * vector when no test holds. Mend wraps the text of MendCommands in a sentence, so the two name
 * the same commands.
 */
#include "catalogue/text_shape_findings.h"

namespace vek {

std::vector<ShapeFinding> ShapeFindings(const TextShape& shape) {
  std::vector<ShapeFinding> findings;
  if (shape.byte_order_mark) {
    // The line is fixed at 1 because the mark stands at the very start; the other findings take
    // theirs from the shape.
    findings.push_back({ShapeProblem::kByteOrderMark, 1, "the file begins with a UTF-8 byte-order mark",
                        "a UTF-8 byte-order mark", "the shell reads its three bytes as the start of the first line"});
  }
  if (shape.LfOnly()) {
    findings.push_back({ShapeProblem::kLfAlone, shape.first_lf_line, "the lines end in LF alone, not CR LF",
                        "lines end in LF alone", "the shell reads the whole file as one line"});
  }
  if (shape.CrOnly()) {
    findings.push_back({ShapeProblem::kCrAlone, shape.first_cr_line, "the lines end in CR alone, not CR LF",
                        "lines end in CR alone", "the shell reads the lines, but other DOS tools see one line"});
  }
  if (shape.Multibyte()) {
    findings.push_back({ShapeProblem::kUtf8, shape.first_multibyte_line,
                        "the file is UTF-8 (this is its first line with a character of several bytes), not "
                        "code page 437",
                        "the file is UTF-8",
                        "the shell shows each byte of such a character as a character of its own"});
  }
  return findings;
}

std::string MendCommands(const TextShape& shape, const std::string& name) {
  const std::string to_dos = "vekconv --to-dos " + name;
  // A file of CP437 bytes is made UTF-8 first, so that --to-dos takes it.
  return shape.valid_utf8 ? to_dos : "vekconv --to-utf8 " + name + ", then " + to_dos;
}

std::string Mend(const TextShape& shape, const std::string& name) {
  // Two commands need a comma to close the ", then ..." clause before the verb; a single command
  // does not.
  return MendCommands(shape, name) + (shape.valid_utf8 ? " converts it" : ", converts it");
}

}  // namespace vek
