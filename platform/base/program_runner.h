#pragma once
// Running one program of the catalogue: launch asks for it, platform/run carries it
// out, the kit hands the terminal over in between.

#include "platform/base/types.h"

namespace vek {

// Where a runner writes the lines it adds to the run screen (own_lines.h): among
// the run screen's lines, in the chosen set's words.
class RunScreen {
 public:
  virtual ~RunScreen() = default;
  virtual void WriteLine(int own_line) = 0;
};

// One program to run, as DOS paths.
struct RunRequest {
  Text start_file;        // "C:\VEK\MARK.COM": the program, a batch file or a script
  Text catalogue_folder;  // the folder the catalogue was read from, where DOSBOX.DBX lies
  Text target;            // "D:\GAMES": the caller has made it current for the run
};

// Runs a start file: through the command interpreter, DOSBox or the host
// (platform/run).
class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // 0 when the program or its interpreter was started, non-zero when it could not
  // be started. The runner's own lines go to run_screen; without one, in English
  // to standard output.
  virtual int Run(const RunRequest& request, RunScreen* run_screen) = 0;
};

}  // namespace vek
