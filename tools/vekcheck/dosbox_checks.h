#pragma once
// The DOSBox settings files beside a catalogue: read as the shell reads them, and
// every section and key that DOSBox 0.74 does not know.

#include "tools/vekcheck/check_context.h"

namespace vek {

// DOSBOX.DBX in the catalogue folder, when there is one.
void CheckCollectionDosboxFile(CheckContext& context);
// The .DBX file of each DOS start file of the set, when there is one.
void CheckProgramDosboxFiles(CheckContext& context, SetUnderCheck& set);

}  // namespace vek
