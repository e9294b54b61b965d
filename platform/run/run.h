#pragma once
// Running a start file through the command interpreter.

#include <memory>

#include "platform/dos/dos.h"
#include "platform/kit/devices.h"

namespace vek {

// With COMSPEC set (and not empty) its program runs with the arguments "/C" and
// the command line. Without it the command line names the start file as a DOS path:
// a .COM, .EXE or .BAT file (any case) runs in DOSBox (see dosbox_run.h); on the
// host, an executable file is executed and any other file is read by /bin/sh. The
// host path travels as one argument and is never part of a shell command line.
std::unique_ptr<CommandRunner> MakeCommandRunner(Dos& dos);

}  // namespace vek
