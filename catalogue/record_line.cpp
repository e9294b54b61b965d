/*
 * Checks and converts the parts of a numbered line that the record file readers have in common.
 * Text that does not convert clears `result`; a number that converts but is out of range is just
 * reported. Nothing here sets `result` to true, so the caller must start it as true.
 */
#include "catalogue/record_line.h"

namespace vek {

std::optional<RecordAddress> ConvertRecordAddress(const CatalogueLine& line,
                                                  const NumberedLine& numbered,
                                                  int record_count, bool& result) {
  const auto record = numbered.RecordIndex();
  if (!record) {
    line.Report(CatalogueEventKind::kBadRecordIndex);
    result = false;
    return std::nullopt;
  }
  const auto field = numbered.FieldDigit();
  if (!field) {
    line.Report(CatalogueEventKind::kBadFieldDigit);
    result = false;
    return std::nullopt;
  }
  // Tested after the field digit, so a key wrong in both ways is reported for its digit and clears
  // `result`.
  if (*record < 1 || *record > record_count) {
    line.Report(CatalogueEventKind::kRecordIndexOutOfRange, *record);
    return std::nullopt;
  }
  return RecordAddress{*record, *field};
}

std::int16_t ConvertCount(const CatalogueLine& line, const NumberedLine& numbered,
                          int record_count, std::string_view count_name, bool& result) {
  const auto count = ConvertInt16(numbered.value);
  if (!count) {
    line.Report(CatalogueEventKind::kBadCount, 0, count_name);
    result = false;
    return 0;
  }
  if (*count < 0 || *count > record_count) {
    line.Report(CatalogueEventKind::kCountOutOfRange, *count, count_name);
  }
  // An out-of-range count is returned as written, so 12 stays 12; UsableSetCount and
  // UsableProgramCount limit it when it is used.
  return *count;
}

void ReportIgnoredKey(const CatalogueLine& line, const NumberedLine& numbered) {
  if (!numbered.key) {
    line.Report(CatalogueEventKind::kKeyNotANumber);
  } else {
    line.Report(CatalogueEventKind::kUnusedKey, *numbered.key);
  }
}

}  // namespace vek
