#pragma once
// Runs one of the project's programs as a user would, with a deadline: a program
// that hangs is killed and the run says so, instead of holding the test.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vek {

struct ProgramRun {
  int status = -1;   // the exit status; -1 when it did not exit
  int signal = 0;    // the signal that ended it
  bool timed_out = false;
  std::string out;
  std::string err;
};

struct RunSetup {
  std::string directory;               // where it runs; empty: here
  std::optional<uid_t> user;           // with this user's and group's ids (needs root)
  std::optional<gid_t> group;
  std::size_t address_space = 0;       // a limit of its address space in bytes; 0: none
  std::size_t file_size = 0;           // a limit of the files it writes in bytes; 0: none
};

inline RunSetup InDirectory(std::string directory) {
  RunSetup setup;
  setup.directory = std::move(directory);
  return setup;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunSetup& setup = {},
                      std::chrono::seconds deadline = std::chrono::seconds(60));

// The words of a command line split at blanks (no quoting).
std::vector<std::string> Words(const std::string& line);

// Makes the child side of a run: working directory, ids and limits. False when one
// of them cannot be had.
bool PrepareChild(const RunSetup& setup);

}  // namespace vek
