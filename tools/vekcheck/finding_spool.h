#pragma once
// Findings kept on an unnamed temporary file as they come (it goes with the process)
// and read back file by file in the order of their lines: a file of millions of bad
// lines costs disk, not memory.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/vekcheck/report.h"

namespace vek {

struct SpooledFinding {
  std::size_t file = 0;  // the report's index of the file
  std::int64_t line = 0;
  std::uint64_t order = 0;  // among all findings of the report
  Severity severity = Severity::kWarning;
  std::string text;  // the line as printed
};

class FindingSpool {
 public:
  // nullptr when no temporary file can be had.
  static std::unique_ptr<FindingSpool> Open();
  explicit FindingSpool(std::FILE* file) : file_(file) {}
  ~FindingSpool();
  FindingSpool(const FindingSpool&) = delete;
  FindingSpool& operator=(const FindingSpool&) = delete;

  // False when it could not be written: the finding is then not in the spool.
  bool Put(const SpooledFinding& finding);

  // One run of a file's findings, in the order of their lines.
  class Reader {
   public:
    Reader(std::FILE* file, std::uint64_t begin, std::uint64_t end)
        : file_(file), next_(begin), end_(end) {}
    // False at the end of the run.
    bool Next(SpooledFinding& finding);

   private:
    bool Ensure(std::size_t count);

    std::FILE* file_;
    std::uint64_t next_;  // where the bytes after those buffered start
    std::uint64_t end_;
    std::string buffer_;
    std::size_t at_ = 0;
  };

  // The runs of the file's findings; a file read once has one.
  std::vector<Reader> Runs(std::size_t file);

 private:
  struct Run {
    std::size_t file;
    std::uint64_t begin;
    std::uint64_t end;
    std::int64_t last_line;
  };

  std::FILE* file_;
  std::vector<Run> runs_;
  std::uint64_t size_ = 0;
  bool broken_ = false;
};

}  // namespace vek
