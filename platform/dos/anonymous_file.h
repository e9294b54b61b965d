#pragma once
// A temporary file without a name, for a program's own spill: in TMPDIR (else /tmp),
// never seen in the folder and gone with the process, whatever ends it.

#include <cstdio>

namespace vek {

// Open for reading and writing; nullptr when none can be made.
std::FILE* OpenAnonymousFile();

}  // namespace vek
