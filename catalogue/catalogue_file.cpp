/*
 * Takes one catalogue file from opening to its end and passes each line to the caller's handler,
 * telling an optional observer what is odd on the way. A line's own reports come before its
 * handler call, and a report about the end comes after the last line. The outcome speaks only of
 * opening and reading; faults in the contents are for the handler to record.
 */
#include "catalogue/catalogue_file.h"

#include "catalogue/line_reader.h"

namespace vek {

Text CatalogueLine::CutToField(std::string_view value, std::size_t capacity,
                               std::string_view field) const {
  // A value of exactly the capacity is kept whole. With a capacity of 12, one of 14 characters is
  // reported with amount 12 and loses its last two.
  if (value.size() > capacity) {
    Report(CatalogueEventKind::kValueCut, static_cast<std::int64_t>(capacity), field);
    value = value.substr(0, capacity);
  }
  return Text(value);
}

void ReportFileEvent(CatalogueObserver* observer, const Text& file_name,
                     CatalogueEventKind kind, std::int64_t amount) {
  if (observer != nullptr) observer->OnCatalogueEvent({kind, file_name, 0, {}, {}, amount});
}

CatalogueFileOutcome ReadCatalogueFile(
    FileSource& files, const Text& file_name, CatalogueObserver* observer,
    const std::function<void(const CatalogueLine&)>& handle_line) {
  return ReadCatalogueFile(files, file_name, observer, handle_line, [] { return std::string_view(); });
}

CatalogueFileOutcome ReadCatalogueFile(
    FileSource& files, const Text& file_name, CatalogueObserver* observer,
    const std::function<void(const CatalogueLine&)>& handle_line,
    const std::function<std::string_view()>& wanted_start) {
  // An empty name (no set chosen, or a set naming no file) is never looked up.
  std::unique_ptr<ByteStream> stream = file_name.empty() ? nullptr : files.OpenBytes(file_name);
  if (stream == nullptr) {
    ReportFileEvent(observer, file_name, CatalogueEventKind::kFileNotOpened);
    return CatalogueFileOutcome::kNotOpened;
  }

  LineReader reader(*stream);
  for (;;) {
    // Asked again before each line, because handling the previous one may have changed what the
    // caller waits for.
    if (const std::string_view start = wanted_start(); !start.empty()) reader.SkipToLineStartingWith(start);
    if (!reader.ReadLine()) break;
    // Holds a reference to the text, so a handler must copy what it wants to keep.
    const CatalogueLine line(reader.Line(), reader.LineNumber(), file_name, observer);
    if (reader.WasCut()) {
      line.Report(CatalogueEventKind::kLineCut, static_cast<std::int64_t>(reader.FullLength()));
    }
    if (reader.HadBareLineFeed()) line.Report(CatalogueEventKind::kBareLineFeed);
    handle_line(line);
  }

  if (observer != nullptr && (reader.ReadError() || reader.TextAfterEnd())) {
    // The line the end came in, when it was delivered; otherwise nothing of it was read.
    const Text& last = reader.EndLineNumber() == reader.LineNumber() ? reader.Line() : Text{};
    const CatalogueLine end(last, reader.EndLineNumber(), file_name, observer);
    // A read error takes precedence when both hold. Text after the end alone still leaves the
    // outcome complete.
    end.Report(reader.ReadError() ? CatalogueEventKind::kReadError
                                  : CatalogueEventKind::kTextAfterEnd);
  }
  return reader.ReadError() ? CatalogueFileOutcome::kReadError : CatalogueFileOutcome::kComplete;
}

}  // namespace vek
