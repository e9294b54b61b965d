#pragma once
// Running a DOS start file in DOSBox with the shell's drives.

#include "platform/base/program_runner.h"
#include "platform/base/types.h"
#include "platform/dos/dos.h"
#include "platform/dosbox/display_probe.h"

namespace vek {

// Starts VEKSHELL_DOSBOX (default "dosbox", looked up in PATH) with a configuration
// in a private temporary folder: every drive of the table but Z: mounted at its
// letter through a link in that folder, the catalogue's settings (dosbox_files.h,
// DOSBOX.DBX looked for in the request's catalogue folder), each drive's current
// directory and the current drive as the shell has them, the start file run and
// DOSBox ended after it. DOSBox reads no configuration of the user's and writes
// its console log nowhere. Where no one could see DOSBox (display_probe.h) nothing is started and
// the run screen says why (through run_screen, in the set's words, or in English on
// standard output without one). Warnings go to standard error. 0 when DOSBox was
// started; otherwise non-zero, and nothing was started. The folder is removed
// before this returns.
int RunInDosbox(Dos& dos, const DisplayProbe& display, const RunRequest& run_request,
                RunScreen* run_screen = nullptr);

}  // namespace vek
