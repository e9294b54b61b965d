#pragma once
// Why the start failed, one line per cause, in the checker's words: the shell's
// screen keeps only the fatal start text, so these go to standard error once the
// terminal is given back.

#include <string>
#include <vector>

#include "catalogue/catalogue_observer.h"
#include "catalogue/tables.h"
#include "platform/text/text_shape.h"
#include "shell/shell_state.h"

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

// The causes in catalogue text (CP437), as the terminal shows them: one form each.
std::vector<EndCause> EndCausesOf(const std::vector<Text>& causes);

// A catalogue file saved as an editor saves it (LF line ends, UTF-8, a byte-order
// mark) is named as the cause of its own failure, in vekcheck's words, with the
// vekconv command that mends it, in forms short enough for a terminal's line. With
// LF line ends the readers saw the whole file as one line: their causes only follow
// from that and give way to it; other causes stay after it.
void NameShapeCause(std::vector<EndCause>& causes, const Text& dos_name, const TextShape& shape,
                    const std::string& host_name);

// The line to say for a cause (without "vekshell: "): a cause of one form with
// `hint` (where to run vekcheck); otherwise the longest form that fits in `width`
// columns once "vekshell: " is before it, the hint with the first where it fits,
// and the shortest where none does.
std::string FitEndCause(const EndCause& cause, const std::string& hint, int width);

// The cause names GLOBAL.VEK as the file at fault.
bool IsGlobalCatalogueCause(const EndCause& cause);

// GLOBAL.VEK offers no set to choose.
Text NoSetCause(const GlobalCatalogue& catalogue);

// The chosen set names no file where a reader needed one; `what` is "message file"
// or "program file", `digit` its field digit in GLOBAL.VEK.
Text UnnamedFileCause(const GlobalCatalogue& catalogue, const char* what, int digit);

}  // namespace vek
