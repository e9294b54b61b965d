#pragma once
// Running a DOS start file in DOSBox with the shell's drives.

#include "platform/dos/dos.h"
#include "platform/kit/types.h"

namespace vek {

// Starts VEKSHELL_DOSBOX (default "dosbox", looked up in PATH) with a configuration
// in a private temporary folder: every drive of the table but Z: mounted at its
// letter through a link in that folder, each drive's current directory and the
// current drive as the shell has them, the command line run and DOSBox ended after
// it. DOSBox reads no configuration of the user's and writes its console log
// nowhere. Warnings go to standard error. 0 when DOSBox was started; otherwise
// non-zero, and nothing was started. The folder is removed before this returns.
int RunInDosbox(const Dos& dos, const Text& command_line);

}  // namespace vek
