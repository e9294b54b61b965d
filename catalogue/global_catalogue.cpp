/*
 * Fills the global catalogue from a file of keyed lines: key 1 is the title, key 2 the set count,
 * and a record key stores one field of one set. The field digit of a record key picks a table row
 * that names the member to fill and its capacity. Bad values clear a shared flag while reading
 * goes on, so a false result can come with a partly filled catalogue.
 */
#include "catalogue/global_catalogue.h"

#include <cstddef>
#include <iterator>

#include "catalogue/catalogue_file.h"
#include "catalogue/numbered_line.h"
#include "catalogue/record_line.h"

namespace vek {

namespace {

// The member pointer lets a single assignment serve all fields.
struct SetField {
  Text CatalogueSet::*member;
  std::size_t capacity;
  const char* name;
};

// By field digit; the third field of a record is read from digit 3, the fourth from 2.
constexpr SetField kSetFields[] = {
    {&CatalogueSet::Label, 30, "Label"},
    {&CatalogueSet::ItemText, 30, "ItemText"},
    {&CatalogueSet::Description, 80, "Description"},
    {&CatalogueSet::Remark, 80, "Remark"},
    {&CatalogueSet::SectionFile, 12, "SectionFile"},
    {&CatalogueSet::MessageFile, 12, "MessageFile"},
    {&CatalogueSet::ProgramFile, 12, "ProgramFile"},
};
// The digit is the row index, so seven rows make 0 to 6 usable; reordering rows would change what
// the files mean.
constexpr int kSetFieldCount = static_cast<int>(std::size(kSetFields));

void StoreSetField(const CatalogueLine& line, const NumberedLine& numbered,
                   GlobalCatalogue& catalogue, bool& result) {
  const auto address = ConvertRecordAddress(line, numbered, kMaxSets, result);
  if (!address) return;
  if (address->field >= kSetFieldCount) {
    line.Report(CatalogueEventKind::kUnusedFieldDigit, address->field);
    return;
  }
  const SetField& field = kSetFields[address->field];
  // Records count from 1: record 3 with digit 4 fills SectionFile of CatalogueSets[2].
  catalogue.CatalogueSets[address->record - 1].*field.member =
      line.CutToField(numbered.value, field.capacity, field.name);
}

}  // namespace

bool LoadGlobalCatalogue(FileSource& files, GlobalCatalogue& catalogue,
                         CatalogueObserver* observer) {
  // Cleared before the file is opened, so a failed open leaves an empty catalogue and not the
  // earlier contents.
  catalogue = GlobalCatalogue{};
  bool result = true;
  const auto outcome = ReadCatalogueFile(
      files, kGlobalCatalogueFile, observer, [&](const CatalogueLine& line) {
        const NumberedLine numbered = SplitNumberedLine(line.text());
        // Keys 1 and 2 are tested before the record keys, so they are never stored as set fields.
        // A repeated title line replaces the earlier one.
        if (numbered.KeyOrZero() == 1) {
          // A line holds at most 255 characters, so the title needs no cut.
          catalogue.CatalogueTitle = Text(numbered.value);
        } else if (numbered.KeyOrZero() == 2) {
          // The count does not limit the records: sets beyond it are stored too.
          catalogue.SetCount = ConvertCount(line, numbered, kMaxSets, "set count", result);
          catalogue.SetCountLine = line.number();
        } else if (numbered.IsRecordKey()) {
          StoreSetField(line, numbered, catalogue, result);
        } else {
          ReportIgnoredKey(line, numbered);
        }
      });
  return outcome == CatalogueFileOutcome::kComplete && result;
}

}  // namespace vek
