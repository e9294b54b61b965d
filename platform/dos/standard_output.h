#pragma once
// Whether the process was started with its standard output open. A program started
// with it closed would have the next file it opens take its place, and would write
// its report into that file.

namespace vek {

bool StandardOutputIsOpen();

}  // namespace vek
