#pragma once
// Reading the chosen set's program file into the program list.

#include "catalogue/catalogue_observer.h"
#include "catalogue/tables.h"
#include "platform/dos/file_source.h"

namespace vek {

// Empties `programs`, then fills it from the ProgramFile of the chosen set. True when
// the file was read to its end and every count, record index, field digit and space
// value in it converted. Every valid line is stored even when the result is false.
bool LoadProgramList(FileSource& files, const GlobalCatalogue& catalogue, ProgramList& programs,
                     CatalogueObserver* observer = nullptr);

}  // namespace vek
