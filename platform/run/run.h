#pragma once
// Running a start file through the command interpreter.

#include <memory>

#include "platform/base/command_runner.h"
#include "platform/dos/dos.h"
#include "platform/dosbox/display_probe.h"

namespace vek {

// With COMSPEC set (and not empty) its program runs with the arguments "/C" and
// the command line. Without it the command line names the start file as a DOS path:
// a .COM, .EXE or .BAT file (any case) runs in DOSBox (see dosbox_run.h); on the
// host, an executable file is executed and any other file is read by /bin/sh. The
// host path travels as one argument and is never part of a shell command line.
// catalogue_folder is the DOS path of the folder the catalogue was read from, where
// a DOS program's DOSBOX.DBX lies; display tells whether DOSBox would be seen.
// Both must outlive the runner.
std::unique_ptr<CommandRunner> MakeCommandRunner(Dos& dos, const DisplayProbe& display,
                                                 const Text& catalogue_folder);

}  // namespace vek
