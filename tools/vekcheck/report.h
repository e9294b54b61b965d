#pragma once
// The findings of one check, printed one line each in a form scripts can rely on:
// "FILE:LINE: what is wrong — what the shell will do" ("FILE: ..." for the file as
// a whole), ordered by file and line, then a summary line.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vek {

enum class Severity { kWarning, kError };

struct Finding {
  std::string file;  // as shown: the DOS name, in UTF-8
  std::int64_t line = 0;  // 0: the file as a whole
  Severity severity = Severity::kWarning;
  std::string problem;
  std::string consequence;
  // An encoding or line-end finding: listed before the file's line findings, since
  // those are read through it.
  bool leads = false;
  int message = 0;  // the message the finding is about; 0 for none
};

// Exit statuses.
inline constexpr int kExitClean = 0;
inline constexpr int kExitWarnings = 1;
inline constexpr int kExitRefused = 2;  // the shell will refuse to start

class FindingSpool;

class CheckReport {
 public:
  // What the report keeps of its findings.
  enum class Keeping {
    // Every finding in memory: the page of screens shows them all.
    kAll,
    // The findings a reader makes line by line (as many as a file has lines) on an
    // unnamed temporary file, the others in memory: memory stays bounded whatever
    // the files hold.
    kSpooled,
    // Only which files have an error.
    kErrorsOnly,
  };

  explicit CheckReport(Keeping keeping = Keeping::kAll);
  ~CheckReport();
  CheckReport(CheckReport&&) noexcept;
  CheckReport& operator=(CheckReport&&) noexcept;

  void Add(Finding finding);
  // A finding of a reader going through a file: those of one reading come in the
  // order of their lines.
  void AddInReadingOrder(Finding finding);
  void Error(const std::string& file, std::int64_t line, std::string problem,
             std::string consequence);
  void Warning(const std::string& file, std::int64_t line, std::string problem,
               std::string consequence);

  // Files keep the order of their first finding; inside a file lines go up; a
  // finding made twice (two sets sharing a file) is printed once. Each line is
  // handed to `line` in turn; false as soon as it returns false.
  bool Write(const std::function<bool(const std::string&)>& line) const;
  std::vector<std::string> Lines() const;
  std::string Summary() const;
  int ExitStatus() const;
  int Errors() const;
  // Any error about the file (as shown).
  bool HasError(const std::string& file) const;
  int Warnings() const;
  // Those kept in memory: with Keeping::kAll every one.
  const std::vector<Finding>& Findings() const { return findings_; }

 private:
  struct Tally {
    int errors = 0;
    int warnings = 0;
  };
  std::size_t FileIndex(const std::string& file);
  const Tally& Counted() const;

  Keeping keeping_;
  std::vector<Finding> findings_;
  std::vector<std::uint64_t> order_;  // of each finding in memory, among all
  std::uint64_t added_ = 0;
  std::map<std::string, std::size_t> file_index_;  // by order of first finding
  std::set<std::string> files_with_errors_;
  std::unique_ptr<FindingSpool> spool_;
  mutable std::optional<Tally> tally_;
};

std::string FormatFinding(const Finding& finding);

}  // namespace vek
