#pragma once
// The dialog that asks in which drive and directory a program is to run.

#include "catalogue/tables.h"
#include "screens/ui.h"

namespace vek {

// Offers the program's DefaultPath for editing, shortens the accepted text to 8.3
// components and splits it at the drive colon. True with both outputs set; false
// (outputs untouched) when the window cannot be made, on Esc, or when the text has
// no colon in the second position. The drive letter counts in either case: "c:" is
// drive 3; TargetDirectory keeps the rest as typed.
bool AskTargetDirectory(Ui& ui, const ProgramEntry& program, Text& TargetDirectory, Byte& TargetDrive);

}  // namespace vek
