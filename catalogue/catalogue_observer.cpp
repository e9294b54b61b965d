#include "catalogue/catalogue_observer.h"

#include <string>

namespace vek {

bool MakesResultFalse(CatalogueEventKind kind) {
  switch (kind) {
    case CatalogueEventKind::kFileNotOpened:
    case CatalogueEventKind::kReadError:
    case CatalogueEventKind::kBadCount:
    case CatalogueEventKind::kBadRecordIndex:
    case CatalogueEventKind::kBadFieldDigit:
    case CatalogueEventKind::kBadSpaceNeeded:
    case CatalogueEventKind::kTooFewMessageLines:
      return true;
    default:
      return false;
  }
}

Text DescribeCatalogueEvent(const CatalogueEvent& event) {
  const std::string amount = std::to_string(event.amount);
  switch (event.kind) {
    case CatalogueEventKind::kFileNotOpened:
      return "file cannot be opened";
    case CatalogueEventKind::kReadError:
      return "read error; reading stopped";
    case CatalogueEventKind::kBadCount:
      return "count is not a number";
    case CatalogueEventKind::kBadRecordIndex:
      return "record number (columns 1-2) is not a number";
    case CatalogueEventKind::kBadFieldDigit:
      return "field digit (column 3) is not a number";
    case CatalogueEventKind::kBadSpaceNeeded:
      return "space needed is not a number";
    case CatalogueEventKind::kTooFewMessageLines:
      return "fewer than two message lines (" + amount + ")";
    case CatalogueEventKind::kKeyNotANumber:
      return "key (columns 1-3) is not a number; line ignored";
    case CatalogueEventKind::kUnusedKey:
      return "key " + amount + " has no meaning here; line ignored";
    case CatalogueEventKind::kUnusedFieldDigit:
      return "field digit " + amount + " is not used; line ignored";
    case CatalogueEventKind::kRecordIndexOutOfRange:
      return "record number " + amount + " is outside 1 to 10; line ignored";
    case CatalogueEventKind::kMessageNumberOutOfRange:
      return "message number " + amount + " is outside 1 to 140; line ignored";
    case CatalogueEventKind::kShortMessageLine:
      return "line shorter than 5 characters; skipped";
    case CatalogueEventKind::kCountOutOfRange:
      return "count " + amount + " is outside 0 to 10";
    case CatalogueEventKind::kValueCut:
      return "value cut to " + amount + " characters (" + std::string(event.field) + ")";
    case CatalogueEventKind::kLineCut:
      return "line of " + amount + " characters cut to 255";
    case CatalogueEventKind::kBareLineFeed:
      return "line feed without carriage return; lines run together";
    case CatalogueEventKind::kTextAfterEnd:
      return "text after Ctrl-Z is not read";
  }
  return "unknown problem";
}

}  // namespace vek
