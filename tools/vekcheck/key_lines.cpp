/*
 * Reads a numbered-line file once and keeps two maps, one from key to line number and one from
 * record and field to line number. The lookups answer from those maps alone, so a file that is
 * unnamed or will not open leaves each of them at its "none" answer.
 */
#include "tools/vekcheck/key_lines.h"

#include "catalogue/line_reader.h"
#include "catalogue/numbered_line.h"

namespace vek {

KeyLines KeyLines::Read(FileSource& files, const Text& file_name, std::size_t min_length) {
  KeyLines lines;
  std::unique_ptr<ByteStream> stream = file_name.empty() ? nullptr : files.OpenBytes(file_name);
  if (stream == nullptr) return lines;
  LineReader reader(*stream);
  while (reader.ReadLine()) {
    if (reader.Line().size() < min_length) continue;
    const NumberedLine numbered = SplitNumberedLine(reader.Line());
    if (!numbered.key) continue;
    lines.keys_[*numbered.key] = reader.LineNumber();
    if (!numbered.IsRecordKey()) continue;
    const auto record = numbered.RecordIndex();
    const auto field = numbered.FieldDigit();
    if (record && field) lines.fields_[{*record, *field}] = reader.LineNumber();
  }
  return lines;
}

std::int64_t KeyLines::KeyLine(int key) const {
  const auto found = keys_.find(key);
  return found == keys_.end() ? 0 : found->second;
}

std::int64_t KeyLines::FieldLine(int record, int field) const {
  const auto found = fields_.find({record, field});
  return found == fields_.end() ? 0 : found->second;
}

int KeyLines::KeyAt(std::int64_t line) const {
  for (const auto& [key, at] : keys_) {
    if (at == line) return key;
  }
  return 0;
}

int KeyLines::RecordAt(std::int64_t line) const {
  for (const auto& [field, at] : fields_) {
    if (at == line) return field.first;
  }
  return 0;
}

int KeyLines::FieldAt(std::int64_t line) const {
  for (const auto& [field, at] : fields_) {
    if (at == line) return field.second;
  }
  return -1;
}

bool KeyLines::RecordGiven(int record) const {
  // -32768 sorts below the field digits, so this finds the record's first field; without one it
  // lands on a later record or the end.
  const auto found = fields_.lower_bound({record, -32768});
  return found != fields_.end() && found->first.first == record;
}

}  // namespace vek
