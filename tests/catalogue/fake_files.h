#pragma once
// Test doubles for the catalogue readers: files held in memory, streams made up as
// they are read (so a file of megabytes needs no memory), streams that fail part
// way, and an observer that records what it is told.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "catalogue/catalogue_observer.h"
#include "platform/dos/file_source.h"

namespace vek::fakes {

// A stream of `head`, then `filler_count` copies of `filler`, then `tail`, produced
// in small pieces as it is read. After `fail_after` bytes (when set) the next read
// throws, as a file buffer does on a device error.
class MadeUpBuffer : public std::streambuf {
 public:
  MadeUpBuffer(std::string head, char filler, std::size_t filler_count, std::string tail,
               std::size_t fail_after = SIZE_MAX)
      : head_(std::move(head)), filler_(filler), filler_count_(filler_count),
        tail_(std::move(tail)), fail_after_(fail_after) {}

 protected:
  int_type underflow() override {
    const std::size_t total = head_.size() + filler_count_ + tail_.size();
    if (produced_ >= fail_after_) throw std::runtime_error("device error");
    if (produced_ >= total) return traits_type::eof();
    std::size_t n = 0;
    const std::size_t limit = std::min({piece_.size(), total - produced_, fail_after_ - produced_});
    for (; n < limit; ++n) piece_[n] = ByteAt(produced_ + n);
    produced_ += n;
    setg(piece_.data(), piece_.data(), piece_.data() + n);
    return traits_type::to_int_type(piece_[0]);
  }

 private:
  char ByteAt(std::size_t i) const {
    if (i < head_.size()) return head_[i];
    i -= head_.size();
    if (i < filler_count_) return filler_;
    return tail_[i - filler_count_];
  }

  std::string head_;
  char filler_;
  std::size_t filler_count_;
  std::string tail_;
  std::size_t fail_after_;
  std::size_t produced_ = 0;
  std::array<char, 1000> piece_{};
};

// An istream that owns its buffer.
class MadeUpStream : public std::istream {
 public:
  explicit MadeUpStream(std::unique_ptr<std::streambuf> buffer)
      : std::istream(buffer.get()), buffer_(std::move(buffer)) {}

 private:
  std::unique_ptr<std::streambuf> buffer_;
};

// Files by DOS name. Counts how many are open at once and which names were asked for.
class FakeFileSource : public FileSource {
 public:
  using StreamMaker = std::function<std::unique_ptr<std::istream>()>;

  void Add(const Text& name, const Text& bytes) {
    makers_[name] = [bytes] { return std::make_unique<std::istringstream>(bytes); };
  }
  void AddStream(const Text& name, StreamMaker maker) { makers_[name] = std::move(maker); }

  std::unique_ptr<std::istream> OpenForReading(const Text& dos_name) override {
    requested_.push_back(dos_name);
    const auto found = makers_.find(dos_name);
    if (found == makers_.end()) return nullptr;
    return std::make_unique<CountedStream>(found->second(), *this);
  }

  const std::vector<Text>& requested() const { return requested_; }
  int most_open_at_once() const { return most_open_; }
  int open_now() const { return open_; }

 private:
  // Wraps a stream so that its closing is seen.
  class CountedStream : public std::istream {
   public:
    CountedStream(std::unique_ptr<std::istream> inner, FakeFileSource& owner)
        : std::istream(inner->rdbuf()), inner_(std::move(inner)), owner_(owner) {
      exceptions(inner_->exceptions());
      owner_.most_open_ = std::max(owner_.most_open_, ++owner_.open_);
    }
    ~CountedStream() override { --owner_.open_; }

   private:
    std::unique_ptr<std::istream> inner_;
    FakeFileSource& owner_;
  };

  std::map<Text, StreamMaker> makers_;
  std::vector<Text> requested_;
  int open_ = 0;
  int most_open_ = 0;
};

struct RecordedEvent {
  CatalogueEventKind kind;
  std::string file;
  std::int64_t line_number;
  std::string line;
  std::string field;
  std::int64_t amount;
};

class RecordingObserver : public CatalogueObserver {
 public:
  void OnCatalogueEvent(const CatalogueEvent& e) override {
    events.push_back({e.kind, Text(e.file), e.line_number, Text(e.line), Text(e.field), e.amount});
  }
  bool Saw(CatalogueEventKind kind) const {
    return std::any_of(events.begin(), events.end(),
                       [kind](const RecordedEvent& e) { return e.kind == kind; });
  }
  std::vector<RecordedEvent> events;
};

// Lines joined with CR LF, the way a DOS editor writes them.
inline Text DosLines(std::initializer_list<const char*> lines) {
  Text out;
  for (const char* line : lines) out += Text(line) + "\r\n";
  return out;
}

}  // namespace vek::fakes
