/*
 * Appends findings to a temporary file as a fixed header followed by the text, and remembers which
 * byte ranges hold which file's findings in line order. Readers over those ranges can be used in
 * turn, for merging, since each seeks before it reads. They share the spool's one file handle, so
 * they must not outlive the spool, and all Put calls must come before reading: Put writes at the
 * current position.
 */
#include "tools/vekcheck/finding_spool.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/anonymous_file.h"

namespace vek {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

struct Header {
  std::uint64_t file;
  std::int64_t line;
  std::uint64_t order;
  std::uint32_t severity;
  std::uint32_t length;
};

}  // namespace

std::unique_ptr<FindingSpool> FindingSpool::Open() {
  std::FILE* file = OpenAnonymousFile();
  return file == nullptr ? nullptr : std::make_unique<FindingSpool>(file);
}

FindingSpool::~FindingSpool() { std::fclose(file_); }

// After a failed write the file may end in part of a record, and offsets counted from size_ would
// no longer fit; so every later finding is refused, while the runs already noted stay as they
// were.
bool FindingSpool::Put(const SpooledFinding& finding) {
  if (broken_) return false;
  const Header header{finding.file, finding.line, finding.order,
                      finding.severity == Severity::kError ? 1u : 0u,
                      static_cast<std::uint32_t>(finding.text.size())};
  if (std::fwrite(&header, sizeof header, 1, file_) != 1 ||
      std::fwrite(finding.text.data(), 1, finding.text.size(), file_) != finding.text.size()) {
    broken_ = true;
    return false;
  }
  const std::uint64_t begin = size_;
  size_ += sizeof header + finding.text.size();
  if (runs_.empty() || runs_.back().file != finding.file || finding.line < runs_.back().last_line) {
    runs_.push_back({finding.file, begin, size_, finding.line});
  }
  runs_.back().end = size_;
  runs_.back().last_line = finding.line;
  return true;
}

std::vector<FindingSpool::Reader> FindingSpool::Runs(std::size_t file) {
  std::vector<Reader> readers;
  std::fflush(file_);
  for (const Run& run : runs_) {
    if (run.file == file) readers.emplace_back(file_, run.begin, run.end);
  }
  return readers;
}

bool FindingSpool::Reader::Ensure(std::size_t count) {
  if (buffer_.size() - at_ >= count) return true;
  buffer_.erase(0, at_);
  at_ = 0;
  const std::uint64_t left = end_ - next_;
  // Reads a chunk ahead, or more when a single text needs it, but never past the end of the run,
  // where the next bytes belong to another.
  const std::size_t wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(left, std::max(count - buffer_.size(), kChunk)));
  if (wanted == 0 || std::fseek(file_, static_cast<long>(next_), SEEK_SET) != 0) return false;
  const std::size_t had = buffer_.size();
  buffer_.resize(had + wanted);
  const std::size_t got = std::fread(buffer_.data() + had, 1, wanted, file_);
  buffer_.resize(had + got);
  next_ += got;
  return buffer_.size() - at_ >= count;
}

bool FindingSpool::Reader::Next(SpooledFinding& finding) {
  Header header;
  if (!Ensure(sizeof header)) return false;
  // Copied out, as the header may lie unaligned in the buffer and the next Ensure may shift the
  // buffer.
  std::memcpy(&header, buffer_.data() + at_, sizeof header);
  at_ += sizeof header;
  if (!Ensure(header.length)) return false;
  finding.file = header.file;
  finding.line = header.line;
  finding.order = header.order;
  finding.severity = header.severity == 1 ? Severity::kError : Severity::kWarning;
  finding.text.assign(buffer_, at_, header.length);
  at_ += header.length;
  return true;
}

}  // namespace vek
