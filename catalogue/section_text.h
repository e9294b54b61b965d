#pragma once
// Loading one named section of a section file into the section text.

#include "catalogue/tables.h"
#include "catalogue/wait_box.h"
#include "platform/dos/file_source.h"

namespace vek {

inline constexpr char kSectionEndLine[] = "[ENDE]";

// Collects every occurrence of the section whose header line is exactly
// `section_name`, in file order, into `section` (up to 200 lines of up to 80
// characters). The file is read afresh on every call; its name is cut to 12.
// While reading, `wait_box` (nullptr: none) is open; when it cannot be opened the
// result is false and `section` is left as it was. True when a line was collected;
// a read error empties `section` and gives false.
bool LoadSection(FileSource& files, const Text& file_name, const Text& section_name,
                 SectionText& section, WaitBox* wait_box);

}  // namespace vek
