/*
 * Turns failed catalogue reads into lines of text, gathered as events arrive and handed over
 * together.
 */
#include "shell/fatal_causes.h"

#include <string>
#include <utility>

#include "catalogue/global_catalogue.h"

namespace vek {

void FatalCauses::OnCatalogueEvent(const CatalogueEvent& event) {
  if (MakesResultFalse(event.kind)) causes_.push_back(FormatCatalogueEvent(event));
}

// The exchange leaves an empty list, so a second call returns nothing until new events come.
std::vector<Text> FatalCauses::Take() { return std::exchange(causes_, {}); }

Text NoSetCause(const GlobalCatalogue& catalogue) {
  const Text file = kGlobalCatalogueFile;
  if (catalogue.SetCountLine == 0) return file + ": no set count (key 002)";
  return file + ":" + std::to_string(catalogue.SetCountLine) + ": the set count is " +
         std::to_string(catalogue.SetCount);
}

Text UnnamedFileCause(const GlobalCatalogue& catalogue, const char* what, int digit) {
  return Text(kGlobalCatalogueFile) + ": set " + std::to_string(catalogue.ChosenSet) + " names no " + what +
         " (field digit " + std::to_string(digit) + ")";
}

}  // namespace vek
