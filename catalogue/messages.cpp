/*
 * Fills the message table from the message file of the chosen set. ReadCatalogueFile hands each
 * line to a callback, which drops short lines, counts the others and passes them to StoreMessage;
 * that splits off the key and writes the value under its number.
 */
#include "catalogue/messages.h"

#include <cstdint>

#include "catalogue/catalogue_file.h"
#include "catalogue/numbered_line.h"

namespace vek {

namespace {

constexpr std::size_t kMessageLength = 80;
constexpr std::size_t kShortestMessageLine = 5;

void StoreMessage(const CatalogueLine& line, MessageTable& messages) {
  const NumberedLine numbered = SplitNumberedLine(line.text());
  if (!numbered.key) {
    line.Report(CatalogueEventKind::kKeyNotANumber);
    return;
  }
  const int number = *numbered.key;
  if (number < 1 || number > kMessageCount) {
    line.Report(CatalogueEventKind::kMessageNumberOutOfRange, number);
    return;
  }
  // A number that occurs twice keeps the later text.
  messages.Set(number, line.CutToField(numbered.value, kMessageLength, "message"));
}

}  // namespace

bool LoadMessages(FileSource& files, const GlobalCatalogue& catalogue, MessageTable& messages,
                  CatalogueObserver* observer) {
  messages.Clear();
  const Text& file_name = catalogue.Chosen().MessageFile;
  std::int64_t counted_lines = 0;
  const auto outcome =
      ReadCatalogueFile(files, file_name, observer, [&](const CatalogueLine& line) {
        if (line.text().size() < kShortestMessageLine) {
          line.Report(CatalogueEventKind::kShortMessageLine);
          return;
        }
        StoreMessage(line, messages);
        // Counted even when StoreMessage rejected the key, so the check after reading measures
        // line lengths and not stored messages.
        ++counted_lines;
      });
  if (outcome != CatalogueFileOutcome::kComplete) return false;
  if (counted_lines <= 1) {
    ReportFileEvent(observer, file_name, CatalogueEventKind::kTooFewMessageLines, counted_lines);
    return false;
  }
  return true;
}

}  // namespace vek
