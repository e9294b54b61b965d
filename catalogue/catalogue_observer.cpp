/*
 * Classes the readers' events as spoiling a result or merely worth a remark, and words them as one
 * line of text. The wording starts from the raw line, which is split again into key and value, so
 * an event need not carry these parts. The file and line prefix is added around the description in
 * a separate step, leaving the bare description usable alone.
 */
#include "catalogue/catalogue_observer.h"

#include <string>

#include "catalogue/numbered_line.h"

namespace vek {

// A kind not listed counts as harmless, so a new one that spoils a result must be added here.
// LoadGlobalCatalogue keeps its own flag and does not ask this function; the two have to agree.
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

namespace {

// Quotation marks inside the text are left as they are, not escaped.
Text Quoted(std::string_view text) {
  Text quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace

Text DescribeCatalogueEvent(const CatalogueEvent& event) {
  const NumberedLine numbered = SplitNumberedLine(event.line);
  const std::string amount = std::to_string(event.amount);
  const std::string field(event.field);
  switch (event.kind) {
    case CatalogueEventKind::kFileNotOpened:
      // The amount is a marker here, not a quantity.
      return event.amount == kNotARegularFile ? "the file is not a regular file" : "the file cannot be opened";
    case CatalogueEventKind::kReadError:
      return "the file cannot be read past this line";
    case CatalogueEventKind::kBadCount:
      return field + " " + Quoted(numbered.value) + " is not a number";
    case CatalogueEventKind::kBadRecordIndex:
      // For the key text "1A3" this quotes "1A", and the field digit below would be "3".
      return "record number " + Quoted(numbered.key_text.substr(0, 2)) + " (columns 1-2) is not a number";
    case CatalogueEventKind::kBadFieldDigit:
      // substr(2) throws on a text shorter than two characters, so this kind may be reported only
      // for a key that has its first two columns.
      return "field digit " + Quoted(numbered.key_text.substr(2)) + " (column 3) is not a number";
    case CatalogueEventKind::kBadSpaceNeeded:
      return "SpaceNeeded " + Quoted(numbered.value) + " is not a number";
    case CatalogueEventKind::kTooFewMessageLines:
      return "only " + amount + " line(s) of 5 or more characters; a message file needs two";
    case CatalogueEventKind::kKeyNotANumber:
      return "key " + Quoted(numbered.key_text) + " is not a number";
    case CatalogueEventKind::kUnusedKey:
      return "key " + amount + " has no meaning in this file";
    case CatalogueEventKind::kUnusedFieldDigit:
      return "field digit " + amount + " is not used";
    case CatalogueEventKind::kRecordIndexOutOfRange:
      return "record number " + amount + " is outside 1 to 10";
    case CatalogueEventKind::kMessageNumberOutOfRange:
      return "message number " + amount + " is outside 1 to 140";
    case CatalogueEventKind::kShortMessageLine:
      return "line " + Quoted(event.line) + " is shorter than 5 characters";
    case CatalogueEventKind::kCountOutOfRange:
      return field + " " + amount + " is outside 0 to 10";
    case CatalogueEventKind::kValueCut:
      // The length comes from the line and the capacity from the event: a Label of 34 characters
      // gives "Label value of 34 characters is longer than 30". This is right as long as the value
      // that was cut is the line's whole value.
      return field + " value of " + std::to_string(numbered.value.size()) + " characters is longer than " + amount;
    case CatalogueEventKind::kLineCut:
      return "line of " + amount + " characters is longer than 255";
    case CatalogueEventKind::kBareLineFeed:
      return "line feed without carriage return";
    case CatalogueEventKind::kTextAfterEnd:
      return "text after Ctrl-Z";
  }
  // The switch has no default, so a compiler can warn about a kind without a text; this return
  // serves only values outside the enumeration.
  return "unknown problem";
}

Text FormatCatalogueEvent(const CatalogueEvent& event) {
  Text text(event.file);
  text += ':';
  if (event.line_number > 0) text += std::to_string(event.line_number) + ":";
  return text + " " + DescribeCatalogueEvent(event);
}

}  // namespace vek
