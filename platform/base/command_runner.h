#pragma once
// Running a command line: the kit hands it on, platform/run carries it out.

#include "platform/base/types.h"

namespace vek {

// Runs a command line through the command interpreter (platform/run).
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // 0 when the interpreter was started, non-zero when it could not be started.
  virtual int Run(const Text& command_line) = 0;
};

}  // namespace vek
