#pragma once
// DOS path text taken apart, and DOS name matching. No file system is touched.

#include <vector>

#include "platform/base/types.h"

namespace vek {

struct DosPath {
  int drive = 0;           // 1 = A; 0 when the path names no drive
  bool bad_drive = false;  // "X:" where X is no letter
  bool absolute = false;   // begins with "\" (after the drive)
  // The parts between separators as written; a trailing separator leaves an
  // empty last part.
  std::vector<Text> parts;
};

// Both "\" and "/" separate: neither can be part of a host file name.
DosPath ParseDosPath(const Text& path);

bool SameNameIgnoringCase(const Text& a, const Text& b);  // ASCII letters only
// A name DOS can hold: 1 to 8 characters, then optionally "." and 1 to 3 more, with
// no second dot, blank or wildcard.
bool IsShortName(const Text& name);
// How DOS shows a long name: the part before the last "." cut to 8 characters, the
// part from it on to 4 (the dot and 3 more). "Downloads" becomes "Download".
Text ShortenedName(const Text& name);
bool HasWildcards(const Text& pattern);
// DOS name matching without regard to case: "*" any run, "?" one character, and a
// pattern ending in ".*" also matches a name without a dot ("*.*" matches all).
bool MatchesWildcard(const Text& pattern, const Text& name);

}  // namespace vek
