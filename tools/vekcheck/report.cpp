/*
 * Collects findings in the order they are added and turns them into printed lines, counts, an exit
 * status and a summary, worked out afresh on each call. Lines and counts both drop findings that
 * print alike, so the totals match what is shown. The exit status follows from the counts and the
 * summary's wording from the exit status, so the three agree.
 */
#include "tools/vekcheck/report.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace vek {

void CheckReport::Add(Finding finding) { findings_.push_back(std::move(finding)); }

void CheckReport::Error(const std::string& file, std::int64_t line, std::string problem,
                   std::string consequence) {
  Add({file, line, Severity::kError, std::move(problem), std::move(consequence)});
}

void CheckReport::Warning(const std::string& file, std::int64_t line, std::string problem,
                     std::string consequence) {
  Add({file, line, Severity::kWarning, std::move(problem), std::move(consequence)});
}

std::string FormatFinding(const Finding& finding) {
  std::string text = finding.file + ":";
  if (finding.line > 0) text += std::to_string(finding.line) + ":";
  return text + " " + finding.problem + " \u2014 " + finding.consequence;
}

std::vector<std::string> CheckReport::Lines() const {
  std::map<std::string, std::size_t> file_order;
  // An existing entry is left alone by emplace, so a file keeps the place of its first finding: A,
  // B, A gives A 0 and B 1.
  for (const Finding& finding : findings_) file_order.emplace(finding.file, file_order.size());

  std::vector<const Finding*> sorted;
  for (const Finding& finding : findings_) sorted.push_back(&finding);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Finding* a, const Finding* b) {
    return std::tuple(file_order.at(a->file), !a->leads, a->line) <
           std::tuple(file_order.at(b->file), !b->leads, b->line);
  });

  std::vector<std::string> lines;
  std::set<std::string> seen;
  for (const Finding* finding : sorted) {
    std::string line = FormatFinding(*finding);
    if (seen.insert(line).second) lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

// Counted once per printed line, like the lines themselves.
int CountDistinct(const std::vector<Finding>& findings, Severity severity) {
  std::set<std::string> seen;
  for (const Finding& finding : findings) {
    if (finding.severity == severity) seen.insert(FormatFinding(finding));
  }
  return static_cast<int>(seen.size());
}

std::string Plural(int count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

int CheckReport::Errors() const { return CountDistinct(findings_, Severity::kError); }
int CheckReport::Warnings() const { return CountDistinct(findings_, Severity::kWarning); }

bool CheckReport::HasError(const std::string& file) const {
  return std::any_of(findings_.begin(), findings_.end(), [&](const Finding& finding) {
    return finding.file == file && finding.severity == Severity::kError;
  });
}

int CheckReport::ExitStatus() const {
  // One error outranks any number of warnings.
  if (Errors() > 0) return kExitRefused;
  return Warnings() > 0 ? kExitWarnings : kExitClean;
}

std::string CheckReport::Summary() const {
  const std::string counts = Plural(Errors(), "error") + ", " + Plural(Warnings(), "warning");
  switch (ExitStatus()) {
    case kExitClean:
      return "vekcheck: no problems found";
    case kExitWarnings:
      return "vekcheck: " + counts + " \u2014 the shell will start";
    default:
      return "vekcheck: " + counts + " \u2014 the shell will refuse to start";
  }
}

}  // namespace vek
