/*
 * Looks up table entries by 1-based number. A number out of range yields a shared empty object,
 * and a write to one is dropped, so callers may pass any int.
 */
#include "catalogue/tables.h"

namespace vek {

namespace {
// The lookups return references, so their empty results must outlive the call.
const Text kEmptyText;
const CatalogueSet kEmptySet;
const ProgramEntry kEmptyProgram;
}  // namespace

const CatalogueSet& GlobalCatalogue::Set(int n) const {
  return (n >= 1 && n <= kMaxSets) ? CatalogueSets[n - 1] : kEmptySet;
}

const Text& MessageTable::operator()(int n) const {
  return (n >= 1 && n <= kMessageCount) ? entries_[n - 1] : kEmptyText;
}

void MessageTable::Set(int n, const Text& text) {
  if (n >= 1 && n <= kMessageCount) entries_[n - 1] = text.substr(0, 80);
}

void MessageTable::Clear() {
  for (Text& entry : entries_) entry.clear();
}

const ProgramEntry& ProgramList::Program(int n) const {
  return (n >= 1 && n <= kMaxPrograms) ? ProgramEntries[n - 1] : kEmptyProgram;
}

const Text& SectionText::Line(int n) const {
  return (n >= 1 && n <= kSectionLines) ? SectionLines[n - 1] : kEmptyText;
}

}  // namespace vek
