#pragma once
// Opening, reading and closing one catalogue file, shared by the four readers. The
// file is closed before the call returns, so no two catalogue files are ever open.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "catalogue/catalogue_observer.h"
#include "platform/dos/file_source.h"
#include "platform/kit/types.h"

namespace vek {

// One line handed to a reader, with the means to report what it finds in it.
class CatalogueLine {
 public:
  CatalogueLine(const Text& text, std::int64_t number, std::string_view file,
                CatalogueObserver* observer)
      : text_(text), number_(number), file_(file), observer_(observer) {}

  const Text& text() const { return text_; }
  std::int64_t number() const { return number_; }

  void Report(CatalogueEventKind kind, std::int64_t amount = 0,
              std::string_view field = {}) const {
    if (observer_ != nullptr) {
      observer_->OnCatalogueEvent({kind, file_, number_, text_, field, amount});
    }
  }

  // The value cut to a field's capacity; a cut is reported with the field's name.
  Text CutToField(std::string_view value, std::size_t capacity,
                  std::string_view field) const;

 private:
  const Text& text_;
  std::int64_t number_;
  std::string_view file_;
  CatalogueObserver* observer_;
};

enum class CatalogueFileOutcome { kNotOpened, kReadError, kComplete };

// Reads `file_name` to its end, calling `handle_line` for every line. Reports a file
// that cannot be opened, read errors, cut lines, bare line feeds and text after
// Ctrl-Z to the observer (which may be nullptr).
CatalogueFileOutcome ReadCatalogueFile(
    FileSource& files, const Text& file_name, CatalogueObserver* observer,
    const std::function<void(const CatalogueLine&)>& handle_line);

// As above, but before each line `wanted_start` may name how the only lines the
// reader cares about next begin (empty: every line): the lines before the next such
// one are passed over unread, without reports and without line numbers.
CatalogueFileOutcome ReadCatalogueFile(
    FileSource& files, const Text& file_name, CatalogueObserver* observer,
    const std::function<void(const CatalogueLine&)>& handle_line,
    const std::function<std::string_view()>& wanted_start);

// Reports an event about the file as a whole (line 0).
void ReportFileEvent(CatalogueObserver* observer, const Text& file_name,
                     CatalogueEventKind kind, std::int64_t amount = 0);

}  // namespace vek
