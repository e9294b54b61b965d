/*
 * Gathers the catalogue events that make a result false and words them as end causes for the
 * terminal. A cause holds one or more forms, the fullest first, and FitEndCause picks among them
 * by width. Collected texts stay in code page 437 until EndCausesOf turns them into UTF-8, while
 * NameShapeCause builds its forms in UTF-8 directly and may displace the causes already listed.
 */
#include "shell/fatal_causes.h"

#include <string>
#include <utility>

#include "catalogue/global_catalogue.h"
#include "catalogue/text_shape_findings.h"
#include "platform/base/diagnostic.h"
#include "platform/text/cp437.h"

namespace vek {

void FatalCauses::OnCatalogueEvent(const CatalogueEvent& event) {
  if (MakesResultFalse(event.kind)) causes_.push_back(FormatCatalogueEvent(event));
}

// Empties the list as it hands it over, so each cause is given out once.
std::vector<Text> FatalCauses::Take() { return std::exchange(causes_, {}); }

// Each cause gets a single form, which FitEndCause returns with the hint whatever the width.
std::vector<EndCause> EndCausesOf(const std::vector<Text>& causes) {
  std::vector<EndCause> said;
  for (const Text& cause : causes) said.push_back({{Cp437ToUtf8(cause)}});
  return said;
}

void NameShapeCause(std::vector<EndCause>& causes, const Text& dos_name, const TextShape& shape,
                    const std::string& host_name) {
  const std::vector<ShapeFinding> findings = ShapeFindings(shape);
  // Lines that end in CR alone the shell reads as lines: never a cause of its own.
  const ShapeFinding* named = nullptr;
  // The first finding that is not CR alone is named, unless an LF-alone finding follows, which
  // takes its place.
  for (const ShapeFinding& finding : findings) {
    if (finding.problem == ShapeProblem::kCrAlone) continue;
    if (named == nullptr || finding.problem == ShapeProblem::kLfAlone) named = &finding;
  }
  if (named == nullptr) return;
  const std::string place = Cp437ToUtf8(dos_name) + ":" + std::to_string(named->line) + ": ";
  const EndCause cause{{
      place + named->words + "; " + named->consequence + "; " + Mend(shape, host_name),
      place + named->words + "; " + Mend(shape, host_name),
      place + named->words + "; " + MendCommands(shape, host_name),
      place + named->short_words + "; " + MendCommands(shape, host_name),
  }};
  // An LF-alone cause replaces every cause listed so far; another shape cause only goes in front
  // of them.
  if (named->problem == ShapeProblem::kLfAlone) causes.clear();
  causes.insert(causes.begin(), cause);
}

namespace {

// Columns of a line as the terminal shows it: one per character, after escaping.
std::size_t ShownWidth(const std::string& text) {
  std::size_t width = 0;
  for (const char byte : EscapeControls(text)) {
    // UTF-8 continuation bytes (binary 10xxxxxx) add no column: the two bytes C3 A9 count as one.
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace

std::string FitEndCause(const EndCause& cause, const std::string& hint, int width) {
  if (cause.forms.empty()) return hint;
  if (cause.forms.size() == 1) return cause.forms.front() + hint;
  // The program name takes 10 columns, so a width of 80 leaves 70 for the text.
  constexpr std::size_t kProgramName = sizeof "vekshell: " - 1;
  const auto fits = [&](const std::string& text) {
    return kProgramName + ShownWidth(text) <= static_cast<std::size_t>(width < 0 ? 0 : width);
  };
  // Only the fullest form carries the hint. Shorter forms go without it, and the last is returned
  // even when it is too wide.
  if (fits(cause.forms.front() + hint)) return cause.forms.front() + hint;
  for (const std::string& form : cause.forms) {
    if (fits(form)) return form;
  }
  return cause.forms.back();
}

bool IsGlobalCatalogueCause(const EndCause& cause) {
  const std::string place = std::string(kGlobalCatalogueFile) + ":";
  // Matches only at the very start of the first form; the colon keeps a longer file name from
  // matching.
  return !cause.forms.empty() && cause.forms.front().rfind(place, 0) == 0;
}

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
