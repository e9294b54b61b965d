#pragma once
// The shell's command line: --help, --version and -C DIR, as command-line programs
// take them. Anything else is refused before the screen is taken.

#include <optional>
#include <string>
#include <vector>

namespace vek {

inline constexpr int kExitUsage = 2;

struct CommandLine {
  enum class Answer { kRun, kHelp, kVersion, kRefused };
  Answer answer = Answer::kRun;
  // The folders of -C and --directory, in order; each is relative to the one before.
  std::vector<std::string> folders;
  // --no-motion: animations show their last frame at once.
  bool no_motion = false;
  // kRefused: what is wrong, naming the argument.
  std::string refusal;
};

// --help and --version answer wherever they stand (before anything refused); the
// first refused argument is the one named.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Answers --help or --version on standard output, or a refused command line on
// standard error, and returns the status to end with; otherwise changes to the
// folders asked for and returns nothing: the shell starts there.
std::optional<int> HandleCommandLine(int argc, char** argv, CommandLine& line);

// Whether the screens move: not with --no-motion, nor with VEKSHELL_MOTION off
// (or 0); on otherwise. motion_variable is null when the variable is not set.
bool MotionWanted(const CommandLine& line, const char* motion_variable);

}  // namespace vek
