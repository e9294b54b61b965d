#pragma once
// Why the start failed, one line per cause, in the checker's words: the shell's
// screen keeps only the fatal start text, so these go to standard error once the
// terminal is given back.

#include <vector>

#include "catalogue/catalogue_observer.h"
#include "catalogue/tables.h"

namespace vek {

// Keeps what made a reader's result false, as "FILE:LINE: what is wrong".
class FatalCauses : public CatalogueObserver {
 public:
  void OnCatalogueEvent(const CatalogueEvent& event) override;
  // The causes kept since the last call; kept no longer.
  std::vector<Text> Take();

 private:
  std::vector<Text> causes_;
};

// GLOBAL.VEK offers no set to choose.
Text NoSetCause(const GlobalCatalogue& catalogue);

// The chosen set names no file where a reader needed one; `what` is "message file"
// or "program file", `digit` its field digit in GLOBAL.VEK.
Text UnnamedFileCause(const GlobalCatalogue& catalogue, const char* what, int digit);

}  // namespace vek
