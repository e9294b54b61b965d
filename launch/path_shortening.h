#pragma once
// The target text as DOS wants it: every component in 8.3 form, the drive colon
// in the second position.

#include "platform/base/types.h"

namespace vek {

// Cuts each component between the delimiters ":", "\" and NUL to 8.3 form: the
// part before the last "." to 8 characters, the part from it on to 4. Delimiters
// stay where they are.
Text ShortenPath(const Text& path);

// True when the first ":" of the text stands in the second position.
bool HasDriveColon(const Text& path);

}  // namespace vek
