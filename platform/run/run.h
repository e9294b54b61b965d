#pragma once
// Running a start file through the command interpreter, DOSBox or the host.

#include <memory>

#include "platform/base/program_runner.h"
#include "platform/dos/dos.h"
#include "platform/dosbox/display_probe.h"

namespace vek {

// With COMSPEC set (and not empty) its program runs with the arguments "/C" and the
// start file's DOS path, its command line. Without it a .COM, .EXE or .BAT start
// file (any case) runs in DOSBox (see dosbox_run.h), with the settings beside the
// request's catalogue folder; on the host, an executable file is executed and any
// other file is read by /bin/sh. The host path travels as one argument and is never
// part of a shell command line. display tells whether DOSBox would be seen. Both
// must outlive the runner.
std::unique_ptr<ProgramRunner> MakeProgramRunner(Dos& dos, const DisplayProbe& display);

}  // namespace vek
