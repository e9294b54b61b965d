#pragma once
// The full-screen choice of a catalogue set, before any message file is loaded.

#include "catalogue/tables.h"
#include "screens/ui.h"

namespace vek {

// The ItemText of set n.
Text SetItemText(const GlobalCatalogue& catalogue, int n);

// Lets the user pick a set; ChosenSet then holds its number. False on Esc, when a
// window could not be made, or when there is no set to pick.
bool ChooseSet(Ui& ui, GlobalCatalogue& catalogue);

}  // namespace vek
