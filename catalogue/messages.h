#pragma once
// Reading the chosen set's message file into the message table.

#include "catalogue/catalogue_observer.h"
#include "catalogue/tables.h"
#include "platform/dos/file_source.h"

namespace vek {

// Empties `messages`, then fills it from the MessageFile of the chosen set. True when
// the file was read to its end and held more than one line of 5 or more characters
// (their numbers need not be valid). Numbers outside 1 to 140 store nothing.
bool LoadMessages(FileSource& files, const GlobalCatalogue& catalogue, MessageTable& messages,
                  CatalogueObserver* observer = nullptr);

}  // namespace vek
