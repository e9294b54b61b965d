#pragma once
// The shell's command line: it reads none of its own, so only --help and --version
// mean something; any other argument is said to be ignored.

#include <optional>

namespace vek {

// Answers --help or --version on standard output and returns 0, the status to end
// with. Otherwise notes each argument on standard error (before the screen is
// taken, so the note stays readable) and returns nothing: the shell starts.
std::optional<int> HandleCommandLine(int argc, char** argv);

}  // namespace vek
