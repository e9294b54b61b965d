#pragma once
// Lines the shell says on standard error. Their text comes in part from the
// environment and the file system (folder names, TERM, the variables' values),
// which may hold control characters that a terminal would obey.

#include <string>
#include <string_view>

namespace vek {

// The text with every control character (C0, DEL, C1) and every byte that is not
// part of valid UTF-8 shown as \xNN; printable UTF-8 stays as it is.
std::string EscapeControls(std::string_view text);

// "vekshell: ", the escaped text and a line end: one diagnostic line.
std::string DiagnosticLine(std::string_view text);

}  // namespace vek
