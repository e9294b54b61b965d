#pragma once
// Steps shared by the readers of record files (the global catalogue and the program
// file): counts, record addresses and ignored keys.

#include <cstdint>
#include <optional>
#include <string_view>

#include "catalogue/catalogue_file.h"
#include "catalogue/numbered_line.h"

namespace vek {

struct RecordAddress {
  int record;  // 1..record_count
  int field;   // 0..9
};

// The record index and field digit of a record key. Either failing to convert makes
// `result` false; an index outside 1..record_count is ignored. Empty when nothing is
// to be stored.
std::optional<RecordAddress> ConvertRecordAddress(const CatalogueLine& line,
                                                  const NumberedLine& numbered,
                                                  int record_count, bool& result);

// The count written in the value; 0 and a false `result` when it does not convert.
// `count_name` ("set count") names it in reports.
std::int16_t ConvertCount(const CatalogueLine& line, const NumberedLine& numbered,
                          int record_count, std::string_view count_name, bool& result);

// Reports a key that the reader ignores.
void ReportIgnoredKey(const CatalogueLine& line, const NumberedLine& numbered);

}  // namespace vek
