#pragma once
// Loading one named section of a section file into the section text.

#include <utility>

#include "catalogue/tables.h"
#include "catalogue/wait_box.h"
#include "platform/dos/file_source.h"

namespace vek {

inline constexpr char kSectionEndLine[] = "[ENDE]";

// The reader's rule for one section, line by line through a file: a line that is
// the name begins it, [ENDE] ends it, and every line between is the section's (a
// repeated header among them), however many there are; the reader keeps 200.
class SectionFollower {
 public:
  explicit SectionFollower(Text name) : name_(std::move(name)) {}
  // True when the line is one of the section's lines.
  bool Take(const Text& line);
  bool collecting() const { return collecting_; }
  // The line last given began a run of the section's lines: its header, outside it.
  bool began() const { return began_; }
  const Text& name() const { return name_; }

 private:
  Text name_;
  bool collecting_ = false;
  bool began_ = false;
};

// Collects every occurrence of the section whose header line is exactly
// `section_name`, in file order, into `section` (up to 200 lines of up to 80
// characters). The file is read afresh on every call; its name is cut to 12.
// While reading, `wait_box` (nullptr: none) is open; when it cannot be opened the
// result is false and `section` is left as it was. True when a line was collected;
// a read error empties `section` and gives false.
bool LoadSection(FileSource& files, const Text& file_name, const Text& section_name,
                 SectionText& section, WaitBox* wait_box);

}  // namespace vek
