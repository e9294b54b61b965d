#include "catalogue/section_text.h"

#include <cstddef>

#include "catalogue/catalogue_file.h"
#include "catalogue/line_reader.h"

namespace vek {

namespace {

constexpr std::size_t kFileNameLength = 12;

}  // namespace

// The three tests in this order keep the header and end lines out of the text and
// keep a repeated header inside it.
bool SectionFollower::Take(const Text& line) {
  const bool was_collecting = collecting_;
  if (line == kSectionEndLine) collecting_ = false;
  const bool taken = collecting_;
  if (line == name_) collecting_ = true;
  began_ = !was_collecting && collecting_;
  return taken;
}

bool LoadSection(FileSource& files, const Text& file_name, const Text& section_name,
                 SectionText& section, WaitBox* wait_box) {
  if (wait_box != nullptr && !wait_box->Open()) return false;

  section = SectionText{};
  // Names are texts of at most 255 characters; a longer one keeps its first ones.
  const Text name = section_name.substr(0, kMaxLineLength);
  SectionFollower follower(name);
  const auto outcome = ReadCatalogueFile(files, file_name.substr(0, kFileNameLength), nullptr,
                                         [&](const CatalogueLine& line) {
                                           if (follower.Take(line.text()) &&
                                               section.SectionLineCount < kSectionLines) {
                                             ++section.SectionLineCount;
                                             section.SectionLines[section.SectionLineCount - 1] =
                                                 line.text().substr(0, kSectionLineWidth);
                                           }
                                         },
                                         [&] {
                                           // Outside a section only its header matters:
                                           // a line that is the name.
                                           return follower.collecting() ? std::string_view()
                                                                        : std::string_view(name);
                                         });
  // A file that fails part way is treated as unreadable: half a page shown as the
  // whole would hide the failure.
  if (outcome == CatalogueFileOutcome::kReadError) section = SectionText{};

  if (wait_box != nullptr) wait_box->Close();
  return section.SectionLineCount > 0;
}

}  // namespace vek
