#pragma once
// What the catalogue readers notice while reading, for a checker that reports
// "FILE:LINE: problem" with the shell's own readers instead of a second parser.
//
// Design: one virtual method taking a CatalogueEvent. A reader builds an event only
// when an observer is given, so reading without one costs a null test per event.
// The views in an event are valid only during the call.

#include <cstdint>
#include <string_view>

#include "platform/kit/types.h"

namespace vek {

enum class CatalogueEventKind {
  // The result becomes false.
  kFileNotOpened,        // line 0; amount = kNotARegularFile when the caller knows the
                         // name stands for a FIFO, a device or a folder
  kReadError,            // reading ended at this line
  kBadCount,             // 002 (set count) or 001 (program count) value does not convert;
                         // field = the count's name
  kBadRecordIndex,       // columns 1-2 of a record key do not convert
  kBadFieldDigit,        // column 3 of a record key does not convert
  kBadSpaceNeeded,       // field 9 of a program does not convert; 0 is stored
  kTooFewMessageLines,   // line 0; amount = lines of 5 or more characters

  // Not errors; reported because they are probably not what the writer meant.
  kKeyNotANumber,          // columns 1-3 do not convert; the line is ignored
  kUnusedKey,              // a key without meaning in this file; amount = key
  kUnusedFieldDigit,       // amount = field digit; nothing stored
  kRecordIndexOutOfRange,  // amount = index; nothing stored
  kMessageNumberOutOfRange,  // amount = number (0 or less, or above 140); nothing stored
  kShortMessageLine,       // fewer than 5 characters; skipped and not counted
  kCountOutOfRange,        // amount = count; used as 0 below 0 and as 10 above 10;
                           // field = the count's name
  kValueCut,               // field = field name, amount = its capacity
  kLineCut,                // amount = the full length; only the first 255 are read
  kBareLineFeed,           // a LF without CR: the writer's lines were read as one
  kTextAfterEnd,           // bytes after Ctrl-Z are not read
};

inline constexpr std::int64_t kNotARegularFile = 1;

struct CatalogueEvent {
  CatalogueEventKind kind;
  std::string_view file;       // the DOS name the reader opened
  std::int64_t line_number;    // 1-based; 0 for the file as a whole
  std::string_view line;       // the line as read (its first 255 characters)
  std::string_view field = {}; // kValueCut: the field's name, e.g. "Label"; the
                               // count's name for the count kinds, e.g. "set count"
  std::int64_t amount = 0;     // see the kinds
};

class CatalogueObserver {
 public:
  virtual ~CatalogueObserver() = default;
  virtual void OnCatalogueEvent(const CatalogueEvent& event) = 0;
};

// True for the kinds that make a reader's result false.
bool MakesResultFalse(CatalogueEventKind kind);

// What is wrong, in the checker's words and the catalogue's own bytes, e.g.
// "SpaceNeeded \"10 KB\" is not a number". What the shell does about it is the
// caller's to say.
Text DescribeCatalogueEvent(const CatalogueEvent& event);

// "FILE:LINE: " and the description; "FILE: " for the file as a whole.
Text FormatCatalogueEvent(const CatalogueEvent& event);

}  // namespace vek
