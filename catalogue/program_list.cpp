/*
 * Fills a ProgramList from the program file of the chosen set, line by line. Key 1 gives the
 * program count; a key above 9 stores one value of a program and then widens the name column that
 * all programs share. Values that do not convert clear the result without ending the reading.
 */
#include "catalogue/program_list.h"

#include <cstddef>

#include "catalogue/catalogue_file.h"
#include "catalogue/numbered_line.h"
#include "catalogue/record_fields.h"
#include "catalogue/record_line.h"

namespace vek {

namespace {

void StoreProgramValue(const CatalogueLine& line, const NumberedLine& numbered, int digit,
                       ProgramEntry& entry, bool& result) {
  // Digit 9 must be caught before the table lookup: the table holds text fields only and would
  // report it as unused.
  if (digit == kSpaceNeededDigit) {
    const auto space = ConvertInt32(numbered.value);
    if (!space) {
      line.Report(CatalogueEventKind::kBadSpaceNeeded);
      result = false;
    }
    entry.SpaceNeeded = space.value_or(0);
    return;
  }
  const RecordField<ProgramEntry>* field = FieldOfDigit(kProgramFields, digit);
  if (field == nullptr) {
    line.Report(CatalogueEventKind::kUnusedFieldDigit, digit);
    return;
  }
  entry.*field->member = line.CutToField(numbered.value, field->capacity, field->name);
}

// The name column only ever grows, and every line of the record counts, whatever its
// digit: a record with only a Tag still needs the ", " and a blank.
void WidenNameColumn(const ProgramEntry& entry, ProgramList& programs) {
  // A Name of 8 and a Detail of 12 characters need 8 + 12 + 3 = 23. With both cut to 30 the width
  // is at most 63, so it fits the uint8_t.
  const std::size_t width = entry.Name.size() + entry.Detail.size() + 3;
  if (programs.NameColumnWidth < width) {
    programs.NameColumnWidth = static_cast<std::uint8_t>(width);
  }
}

void StoreProgramLine(const CatalogueLine& line, const NumberedLine& numbered,
                      ProgramList& programs, bool& result) {
  const auto address = ConvertRecordAddress(line, numbered, kMaxPrograms, result);
  if (!address) return;
  ProgramEntry& entry = programs.ProgramEntries[address->record - 1];
  StoreProgramValue(line, numbered, address->field, entry, result);
  // Runs after the store so that it measures the new Name or Detail; a line with a bad address has
  // already returned and widens nothing.
  WidenNameColumn(entry, programs);
}

}  // namespace

bool LoadProgramList(FileSource& files, const GlobalCatalogue& catalogue, ProgramList& programs,
                     CatalogueObserver* observer) {
  programs = ProgramList{};
  // With ChosenSet still 0 this is the empty name of the empty set.
  const Text& file_name = catalogue.Chosen().ProgramFile;
  bool result = true;
  const auto outcome =
      ReadCatalogueFile(files, file_name, observer, [&](const CatalogueLine& line) {
        const NumberedLine numbered = SplitNumberedLine(line.text());
        if (numbered.KeyOrZero() == 1) {
          programs.ProgramCount = ConvertCount(line, numbered, kMaxPrograms, "program count", result);
        } else if (numbered.IsRecordKey()) {
          StoreProgramLine(line, numbered, programs, result);
        } else {
          ReportIgnoredKey(line, numbered);
        }
      });
  return outcome == CatalogueFileOutcome::kComplete && result;
}

}  // namespace vek
