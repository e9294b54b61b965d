#pragma once
// The findings of one check, printed one line each in a form scripts can rely on:
// "FILE:LINE: what is wrong — what the shell will do" ("FILE: ..." for the file as
// a whole), ordered by file and line, then a summary line.

#include <cstdint>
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

class CheckReport {
 public:
  void Add(Finding finding);
  void Error(const std::string& file, std::int64_t line, std::string problem,
             std::string consequence);
  void Warning(const std::string& file, std::int64_t line, std::string problem,
               std::string consequence);

  // Files keep the order of their first finding; inside a file lines go up; a
  // finding made twice (two sets sharing a file) is printed once.
  std::vector<std::string> Lines() const;
  std::string Summary() const;
  int ExitStatus() const;
  int Errors() const;
  // Any error about the file (as shown).
  bool HasError(const std::string& file) const;
  int Warnings() const;
  const std::vector<Finding>& Findings() const { return findings_; }

 private:
  std::vector<Finding> findings_;
};

std::string FormatFinding(const Finding& finding);

}  // namespace vek
