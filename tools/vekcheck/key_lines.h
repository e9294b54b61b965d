#pragma once
// Where a numbered-line file gives each key, so a finding about a value can name the
// line it came from. Built with the shell's own line reader and key split.

#include <cstdint>
#include <cstddef>
#include <map>
#include <utility>

#include "platform/base/types.h"
#include "platform/dos/file_source.h"

namespace vek {

class KeyLines {
 public:
  // Lines shorter than min_length are not looked at (message files skip lines of
  // fewer than 5 characters).
  static KeyLines Read(FileSource& files, const Text& file_name, std::size_t min_length = 0);

  // The line that last gave the key (the shell keeps the last one); 0 when none did.
  std::int64_t KeyLine(int key) const;
  // The line that last gave field `field` of record `record`; 0 when none did.
  std::int64_t FieldLine(int record, int field) const;
  // Any line addressed the record.
  bool RecordGiven(int record) const;
  bool KeyGiven(int key) const { return KeyLine(key) > 0; }
  // The key a line gave, when it is the line the shell keeps; 0 otherwise.
  int KeyAt(std::int64_t line) const;
  // The record a line gave a field of, when the shell keeps it; 0 otherwise.
  int RecordAt(std::int64_t line) const;
  // The field digit of that line; -1 when none.
  int FieldAt(std::int64_t line) const;

 private:
  std::map<int, std::int64_t> keys_;
  std::map<std::pair<int, int>, std::int64_t> fields_;
};

}  // namespace vek
