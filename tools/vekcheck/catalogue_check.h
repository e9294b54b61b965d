#pragma once
// Checks a catalogue folder with the shell's own readers and reports every line the
// shell rejects, ignores or cuts, and every cross-reference it will not find.

#include "platform/dos/dos.h"
#include "tools/vekcheck/report.h"

namespace vek {

// `dos` has the catalogue folder as its current directory.
void CheckCatalogue(Dos& dos, CheckReport& report);

}  // namespace vek
