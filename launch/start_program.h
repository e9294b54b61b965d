#pragma once
// Starting one program of the program list in its target drive and directory.

#include "catalogue/tables.h"
#include "platform/base/program_runner.h"
#include "platform/dos/dos.h"
#include "screens/ui.h"

namespace vek {

// The space a program needs beyond its own SpaceNeeded.
inline constexpr std::int64_t kSpaceMargin = 5000;

// What a program is started with: the shell's drives, the runner, and the folder
// the catalogue was read from (its DOSBox settings lie there).
struct Launcher {
  Dos& dos;
  ProgramRunner& runner;
  Text catalogue_folder;
};

// Asks for a key, tests the target directory, the free space and the start file,
// then runs the StartFile (found in the shell's current directory) with the target
// current, behind the run screen. The shell's drive and directory are the same
// afterwards on every path. True only when the command interpreter was started.
bool StartProgram(Ui& ui, const Launcher& launcher, const ProgramEntry& program, const Text& TargetDirectory,
                  Byte TargetDrive);

}  // namespace vek
