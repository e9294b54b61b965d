/*
 * Fills a GlobalCatalogue from GLOBAL.VEK in one pass over its lines. The key of a line decides
 * its path: 1 is the title, 2 the set count, above 9 a field of one set, and anything else is
 * reported as ignored. A value that does not convert clears the shared result flag, but the lines
 * after it are still stored.
 */
#include "catalogue/global_catalogue.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/numbered_line.h"
#include "catalogue/record_fields.h"
#include "catalogue/record_line.h"

namespace vek {

namespace {

void StoreSetField(const CatalogueLine& line, const NumberedLine& numbered,
                   GlobalCatalogue& catalogue, bool& result) {
  const auto address = ConvertRecordAddress(line, numbered, kMaxSets, result);
  if (!address) return;
  const RecordField<CatalogueSet>* field = FieldOfDigit(kSetFields, address->field);
  if (field == nullptr) {
    line.Report(CatalogueEventKind::kUnusedFieldDigit, address->field);
    return;
  }
  // Key 035 gives record 3 and field 5, so its value lands in CatalogueSets[2].MessageFile, cut to
  // 12.
  catalogue.CatalogueSets[address->record - 1].*field->member =
      line.CutToField(numbered.value, field->capacity, field->name);
}

}  // namespace

bool LoadGlobalCatalogue(FileSource& files, GlobalCatalogue& catalogue,
                         CatalogueObserver* observer) {
  catalogue = GlobalCatalogue{};
  bool result = true;
  const auto outcome = ReadCatalogueFile(
      files, kGlobalCatalogueFile, observer, [&](const CatalogueLine& line) {
        const NumberedLine numbered = SplitNumberedLine(line.text());
        if (numbered.KeyOrZero() == 1) {
          // A line holds at most 255 characters, so the title needs no cut.
          catalogue.CatalogueTitle = Text(numbered.value);
        } else if (numbered.KeyOrZero() == 2) {
          catalogue.SetCount = ConvertCount(line, numbered, kMaxSets, "set count", result);
          // Set together with the count, so after a repeated key 002 both come from the last one.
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
