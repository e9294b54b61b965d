/*
 * Turns each event of a catalogue reader into at most one finding. The kind of the event picks the
 * wording, and with it the path: Error for what makes the reader fail, with the severity and
 * refusal given for the file, or Warning with a consequence of its own. Both build the finding and
 * pass it to Add, which chooses how the report takes it. The observer keeps nothing between
 * events.
 */
#include "tools/vekcheck/finding_observer.h"

#include "catalogue/numbered_line.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

// Shared by the findings about lines whose key or number the shell has no use for.
const char kIgnored[] = "the shell ignores the line";

// Blank lines separate groups of lines; nobody writes them by mistake.
bool IsBlank(std::string_view line) { return line.find_first_not_of(' ') == line.npos; }

// What the amount means depends on the kind of event: a count, a key, a length or a limit.
std::string Amount(const CatalogueEvent& event) { return std::to_string(event.amount); }

}  // namespace

// The severity is failures_, not always an error: for a section file the same problem is added as
// a warning. The refusal is copied, since one observer may report several failures.
void FindingObserver::Error(const CatalogueEvent& event, std::string problem) {
  Add({Shown(Text(event.file)), event.line_number, failures_, std::move(problem), role_.refusal});
}

void FindingObserver::Warning(const CatalogueEvent& event, std::string problem,
                              std::string consequence) {
  Add({Shown(Text(event.file)), event.line_number, Severity::kWarning, std::move(problem),
       std::move(consequence)});
}

// A reader reports its lines as it goes through the file, in their order; there may
// be one for every line of the file.
void FindingObserver::Add(Finding finding) {
  // A finding without a line number is about the whole file and has no place in the reading order,
  // so it takes the general way in.
  if (finding.line > 0) report_.AddInReadingOrder(std::move(finding));
  else report_.Add(std::move(finding));
}

// Expects a count already known to be out of range: whatever is not negative is taken as above 10.
// So -3 is "counted as 0", and 14 gives "only the first 10".
void FindingObserver::CountOutOfRange(const CatalogueEvent& event) {
  const std::string problem = role_.count_name + " " + Amount(event) + " is outside 0 to 10";
  if (event.amount < 0) {
    Warning(event, problem, "the shell counts it as 0");
  } else {
    Warning(event, problem, "the shell uses only the first 10");
  }
}

void FindingObserver::OnCatalogueEvent(const CatalogueEvent& event) {
  // Split for every event, though only some cases use the parts; those that quote the whole line
  // take event.line.
  const NumberedLine numbered = SplitNumberedLine(event.line);
  // There is no default case: an event of a kind not listed here gives no finding.
  switch (event.kind) {
    case CatalogueEventKind::kFileNotOpened:
      return Error(event, "the file cannot be opened");
    case CatalogueEventKind::kReadError:
      return Error(event, "the file cannot be read past this line");
    case CatalogueEventKind::kBadCount:
      return Error(event, role_.count_name + " " + Quoted(Text(numbered.value)) +
                              " is not a number");
    // The first two characters of the key are the record number and the rest is the field digit:
    // "1x4" is quoted here as "1x", and "12x" in the next case as "x". That case needs a key of at
    // least two characters, because substr throws when it starts past the end.
    case CatalogueEventKind::kBadRecordIndex:
      return Error(event, "record number " + Quoted(Text(numbered.key_text.substr(0, 2))) +
                              " (columns 1-2) is not a number");
    case CatalogueEventKind::kBadFieldDigit:
      return Error(event, "field digit " + Quoted(Text(numbered.key_text.substr(2))) +
                              " (column 3) is not a number");
    case CatalogueEventKind::kBadSpaceNeeded:
      return Error(event, "SpaceNeeded " + Quoted(Text(numbered.value)) + " is not a number");
    case CatalogueEventKind::kTooFewMessageLines:
      return Error(event, "only " + Amount(event) +
                              " line(s) of 5 or more characters; a message file needs two");
    case CatalogueEventKind::kKeyNotANumber:
      // An empty line or one of spaces alone is passed over; a tab counts as text and is reported.
      if (IsBlank(event.line)) return;
      return Warning(event, "key " + Quoted(Text(numbered.key_text)) + " is not a number",
                     kIgnored);
    case CatalogueEventKind::kUnusedKey:
      return Warning(event, "key " + Amount(event) + " has no meaning in this file", kIgnored);
    case CatalogueEventKind::kUnusedFieldDigit:
      return Warning(event, "field digit " + Amount(event) + " is not used", kIgnored);
    case CatalogueEventKind::kRecordIndexOutOfRange:
      return Warning(event, "record number " + Amount(event) + " is outside 1 to 10",
                     kIgnored);
    case CatalogueEventKind::kMessageNumberOutOfRange:
      return Warning(event, "message number " + Amount(event) + " is outside 1 to 140",
                     kIgnored);
    case CatalogueEventKind::kShortMessageLine:
      if (IsBlank(event.line)) return;
      return Warning(event, "line " + Quoted(Text(event.line)) + " is shorter than 5 characters",
                     "the shell skips it");
    case CatalogueEventKind::kCountOutOfRange:
      return CountOutOfRange(event);
    case CatalogueEventKind::kValueCut: {
      // The amount is the capacity here, not the length found. A value ABCDEFG with amount 5 is
      // reported as 7 characters, longer than 5, of which the shell keeps "ABCDE".
      const auto capacity = static_cast<std::size_t>(event.amount);
      return Warning(event,
                     std::string(event.field) + " value of " +
                         std::to_string(numbered.value.size()) + " characters is longer than " +
                         Amount(event),
                     "the shell keeps " + Quoted(Text(numbered.value.substr(0, capacity))));
    }
    // Here the amount is the length of the whole line, and the limit is in the wording.
    case CatalogueEventKind::kLineCut:
      return Warning(event, "line of " + Amount(event) + " characters is longer than 255",
                     "the shell reads only its first 255");
    case CatalogueEventKind::kBareLineFeed:
      return Warning(event, "line feed without carriage return",
                     "the shell reads the lines around it as one line");
    case CatalogueEventKind::kTextAfterEnd:
      return Warning(event, "text after Ctrl-Z", "the shell does not read it");
  }
}

}  // namespace vek
