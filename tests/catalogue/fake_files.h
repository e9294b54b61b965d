#pragma once
// Test doubles for the catalogue readers: files held in memory, files made up as
// they are read (so a file of megabytes needs no memory), files that fail part
// way, and an observer that records what it is told.

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/catalogue_observer.h"
#include "platform/dos/file_source.h"

namespace vek::fakes {

// A file of `head`, then `filler_count` copies of `filler`, then `tail`, made up as
// it is read. A read that would reach past `fail_after` bytes (when set) fails, as a
// device does: it returns a read error, or throws when told to.
class MadeUpBytes : public ByteStream {
 public:
  enum class Failure { kReadError, kThrow };

  MadeUpBytes(std::string head, char filler, std::size_t filler_count, std::string tail,
              std::size_t fail_after = SIZE_MAX, Failure failure = Failure::kReadError)
      : head_(std::move(head)), filler_(filler), filler_count_(filler_count),
        tail_(std::move(tail)), fail_after_(fail_after), failure_(failure) {}

  long Read(char* buffer, std::size_t size) override {
    const std::size_t total = head_.size() + filler_count_ + tail_.size();
    const std::size_t count = std::min(size, total - produced_);
    if (produced_ >= fail_after_ || count > fail_after_ - produced_) {
      if (failure_ == Failure::kThrow) throw std::runtime_error("device error");
      return -1;
    }
    for (std::size_t n = 0; n < count; ++n) buffer[n] = ByteAt(produced_ + n);
    produced_ += count;
    return static_cast<long>(count);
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
  Failure failure_;
  std::size_t produced_ = 0;
};

// Files by DOS name. Counts how many are open at once and which names were asked for.
class FakeFileSource : public FileSource {
 public:
  using StreamMaker = std::function<std::unique_ptr<ByteStream>()>;

  void Add(const Text& name, const Text& bytes) {
    makers_[name] = [bytes] { return std::make_unique<MemoryBytes>(bytes); };
  }
  void AddStream(const Text& name, StreamMaker maker) { makers_[name] = std::move(maker); }

  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override {
    requested_.push_back(dos_name);
    const auto found = makers_.find(dos_name);
    if (found == makers_.end()) return nullptr;
    return std::make_unique<CountedBytes>(found->second(), *this);
  }

  const std::vector<Text>& requested() const { return requested_; }
  int most_open_at_once() const { return most_open_; }
  int open_now() const { return open_; }

 private:
  // Wraps a file so that its closing is seen.
  class CountedBytes : public ByteStream {
   public:
    CountedBytes(std::unique_ptr<ByteStream> inner, FakeFileSource& owner)
        : inner_(std::move(inner)), owner_(owner) {
      owner_.most_open_ = std::max(owner_.most_open_, ++owner_.open_);
    }
    ~CountedBytes() override { --owner_.open_; }
    CountedBytes(const CountedBytes&) = delete;
    CountedBytes& operator=(const CountedBytes&) = delete;
    long Read(char* buffer, std::size_t size) override { return inner_->Read(buffer, size); }

   private:
    std::unique_ptr<ByteStream> inner_;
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
