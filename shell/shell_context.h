#pragma once
// What the shell's operations are handed: the shared tables, the shell's state and
// the operations of the other subsystems. One instance, built by Shell.

#include "catalogue/tables.h"
#include "screens/colour_scheme.h"
#include "screens/ui.h"
#include "shell/shell_services.h"
#include "shell/shell_state.h"

namespace vek {

struct ShellContext {
  Ui& ui;                  // kit, colours, messages, DialogHint
  ColourScheme& colours;   // the scheme ui.colours refers to; chosen at start-up
  GlobalCatalogue& catalogue;
  MessageTable& messages;  // the table ui.messages refers to; filled at start-up
  ProgramList& programs;
  SectionText& section;
  ShellState& state;
  ShellServices& services;

  Kit& kit() { return ui.kit; }
};

}  // namespace vek
