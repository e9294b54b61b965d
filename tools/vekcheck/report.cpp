/*
 * Collects findings and gives them back grouped by file, ordered by line and without repeats. Add
 * keeps a finding in memory, while AddInReadingOrder may send it to a spool instead; both number
 * findings from one counter, so the two stores can be merged again. Write does that merge file by
 * file and counts errors and warnings on the way. The totals, the exit status and the summary rest
 * on that count, which is cached until the next finding is added.
 */
#include "tools/vekcheck/report.h"

#include <algorithm>
#include <tuple>

#include "tools/vekcheck/finding_spool.h"

namespace vek {

// In the other modes spool_ stays null, and AddInReadingOrder then hands its findings to Add.
CheckReport::CheckReport(Keeping keeping) : keeping_(keeping) {
  if (keeping_ == Keeping::kSpooled) spool_ = FindingSpool::Open();
}
// Defined here and not in the header, where FindingSpool is only declared: a unique_ptr needs the
// complete type to destroy what it holds.
CheckReport::~CheckReport() = default;
CheckReport::CheckReport(CheckReport&&) noexcept = default;
CheckReport& CheckReport::operator=(CheckReport&&) noexcept = default;

// emplace leaves an existing entry alone, so a file keeps its first number: the first file gets 0,
// the next new one 1. The spool's runs are found by the same number.
std::size_t CheckReport::FileIndex(const std::string& file) {
  return file_index_.emplace(file, file_index_.size()).first->second;
}

void CheckReport::Add(Finding finding) {
  // The cached count no longer holds once a finding is added.
  tally_.reset();
  if (finding.severity == Severity::kError) files_with_errors_.insert(finding.file);
  FileIndex(finding.file);
  const std::uint64_t order = added_++;
  // The error set is filled before this point, so HasError works in this mode. Write and the
  // counts see nothing of the finding.
  if (keeping_ == Keeping::kErrorsOnly) return;
  findings_.push_back(std::move(finding));
  // order_[i] belongs to findings_[i], so the two must grow together.
  order_.push_back(order);
}

void CheckReport::AddInReadingOrder(Finding finding) {
  // A spooled record has no mark for a leading finding, and the merge treats each one as an
  // ordinary line, so leading findings have to stay in memory.
  if (spool_ == nullptr || finding.leads) return Add(std::move(finding));
  tally_.reset();
  if (finding.severity == Severity::kError) files_with_errors_.insert(finding.file);
  // added_ is used here but raised only after Put succeeds. If Put fails, Add takes the same
  // number and the finding keeps its place.
  const SpooledFinding spooled{FileIndex(finding.file), finding.line, added_, finding.severity,
                               FormatFinding(finding)};
  // A spool that cannot be written keeps nothing back: the finding stays in memory.
  if (!spool_->Put(spooled)) return Add(std::move(finding));
  ++added_;
}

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

namespace {

// Where a finding goes in its file: what it is read through first, then by line,
// then as it came.
using Place = std::tuple<bool, std::int64_t, std::uint64_t>;

// The lines of one file in their order, from memory and from the spool's runs.
class FileLines {
 public:
  FileLines(std::vector<std::pair<Place, const Finding*>> kept, std::vector<FindingSpool::Reader> runs)
      : kept_(std::move(kept)), runs_(std::move(runs)), heads_(runs_.size()), live_(runs_.size()) {
    // Only the places are compared, not the pointers. The runs are not sorted here: each must
    // already be in line order for the merge to work.
    std::sort(kept_.begin(), kept_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < runs_.size(); ++i) live_[i] = runs_[i].Next(heads_[i]);
  }

  // The next line and its severity; false after the last.
  bool Next(std::int64_t& line, std::string& text, Severity& severity) {
    std::size_t best_run = runs_.size();
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      if (live_[i] && (best_run == runs_.size() || RunPlace(i) < RunPlace(best_run))) best_run = i;
    }
    const bool from_memory =
        next_kept_ < kept_.size() && (best_run == runs_.size() || kept_[next_kept_].first < RunPlace(best_run));
    if (from_memory) {
      const Finding& finding = *kept_[next_kept_++].second;
      line = finding.line;
      text = FormatFinding(finding);
      severity = finding.severity;
      return true;
    }
    if (best_run == runs_.size()) return false;
    SpooledFinding& head = heads_[best_run];
    line = head.line;
    text = std::move(head.text);
    severity = head.severity;
    // The head's text has been moved out by now, so the same slot can be refilled with the run's
    // next finding.
    live_[best_run] = runs_[best_run].Next(head);
    return true;
  }

 private:
  Place RunPlace(std::size_t i) const { return {true, heads_[i].line, heads_[i].order}; }

  std::vector<std::pair<Place, const Finding*>> kept_;
  std::size_t next_kept_ = 0;
  // Must stay declared before heads_ and live_: members are initialized in this order, and those
  // two take their size from it.
  std::vector<FindingSpool::Reader> runs_;
  std::vector<SpooledFinding> heads_;
  std::vector<bool> live_;
};

std::string Plural(int count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

bool CheckReport::Write(const std::function<bool(const std::string&)>& line) const {
  std::vector<std::string> files(file_index_.size());
  for (const auto& [file, index] : file_index_) files[index] = file;
  Tally tally;
  bool written = true;
  for (std::size_t index = 0; index < files.size() && written; ++index) {
    std::vector<std::pair<Place, const Finding*>> kept;
    for (std::size_t i = 0; i < findings_.size(); ++i) {
      const Finding& finding = findings_[i];
      // false sorts before true, so negating `leads` puts the leading findings first.
      if (finding.file == files[index]) kept.push_back({{!finding.leads, finding.line, order_[i]}, &finding});
    }
    FileLines lines(std::move(kept), spool_ ? spool_->Runs(index) : std::vector<FindingSpool::Reader>{});
    // A finding made twice has the same line; so only those of one line are compared.
    std::int64_t number = -1;
    std::set<std::string> printed;
    // Counting tells severities apart but printing does not: an error and a warning with the same
    // text add one to each total and are printed once.
    std::set<std::pair<Severity, std::string>> counted;
    std::int64_t at = 0;
    std::string text;
    Severity severity = Severity::kWarning;
    while (lines.Next(at, text, severity)) {
      if (at != number) {
        number = at;
        printed.clear();
        counted.clear();
      }
      if (counted.insert({severity, text}).second) ++(severity == Severity::kError ? tally.errors : tally.warnings);
      if (!printed.insert(text).second) continue;
      if (written && !line(text)) written = false;
    }
  }
  // A run that was stopped has not been through all files, so its count is not kept.
  if (written) tally_ = tally;
  return written;
}

std::vector<std::string> CheckReport::Lines() const {
  std::vector<std::string> lines;
  Write([&](const std::string& text) {
    lines.push_back(text);
    return true;
  });
  return lines;
}

const CheckReport::Tally& CheckReport::Counted() const {
  // A receiver that accepts each line lets Write reach its end and set tally_, so there is a value
  // to return below.
  if (!tally_) Write([](const std::string&) { return true; });
  return *tally_;
}

int CheckReport::Errors() const { return Counted().errors; }
int CheckReport::Warnings() const { return Counted().warnings; }

bool CheckReport::HasError(const std::string& file) const { return files_with_errors_.contains(file); }

int CheckReport::ExitStatus() const {
  // One error outweighs any number of warnings.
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
