#pragma once
// Reading GLOBAL.VEK, the list of catalogue sets.

#include "catalogue/catalogue_observer.h"
#include "catalogue/tables.h"
#include "platform/dos/file_source.h"

namespace vek {

inline constexpr char kGlobalCatalogueFile[] = "GLOBAL.VEK";

// Empties `catalogue` (ChosenSet becomes 0), then fills it from GLOBAL.VEK. True when
// the file was read to its end and every count, record index and field digit in it
// converted. Every valid line is stored even when the result is false.
bool LoadGlobalCatalogue(FileSource& files, GlobalCatalogue& catalogue,
                         CatalogueObserver* observer = nullptr);

}  // namespace vek
