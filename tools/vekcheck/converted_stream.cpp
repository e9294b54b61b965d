#include "tools/vekcheck/converted_stream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

#include "platform/text/dos_conversion.h"

namespace vek {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// Collects what a conversion writes, for the reader to take.
class PendingSink : public ConversionSink {
 public:
  explicit PendingSink(std::string& pending) : pending_(pending) {}
  void Write(std::string_view bytes) override { pending_.append(bytes); }

 private:
  std::string& pending_;
};

// CP437 already: only the line ends and a mark in front change. Every CR, LF or
// CR LF of the text before Ctrl-Z becomes CR LF; from Ctrl-Z on the bytes stay.
class LineEndConversion {
 public:
  LineEndConversion(const TextShape& shape, std::string& out)
      : body_left_(shape.body_size), mark_left_(shape.byte_order_mark ? kUtf8ByteOrderMark.size() : 0),
        out_(out) {}

  void Add(std::string_view block) {
    for (const char ch : block) {
      if (body_left_ == 0) {
        out_ += ch;
        continue;
      }
      --body_left_;
      if (mark_left_ > 0) {
        --mark_left_;
        continue;
      }
      if (pending_cr_) {
        pending_cr_ = false;
        out_ += "\r\n";
        if (ch == '\n') continue;
      }
      if (ch == '\r') pending_cr_ = body_left_ > 0;
      if (ch == '\r' && pending_cr_) continue;
      if (ch == '\r' || ch == '\n') out_ += "\r\n";
      else out_ += ch;
    }
  }
  void Finish() {
    if (pending_cr_) out_ += "\r\n";
    pending_cr_ = false;
  }

 private:
  std::uint64_t body_left_;
  std::size_t mark_left_;
  std::string& out_;
  bool pending_cr_ = false;
};

class ConvertingStream : public ByteStream {
 public:
  ConvertingStream(std::unique_ptr<ByteStream> file, const TextShape& shape)
      : file_(std::move(file)), block_(new char[kBlockSize]), sink_(pending_) {
    if (shape.valid_utf8) {
      utf8_.emplace(ConversionDirection::kToDos, true, shape, sink_);
    } else {
      line_ends_.emplace(shape, pending_);
    }
  }

  long Read(char* buffer, std::size_t size) override {
    std::size_t given = 0;
    while (given < size) {
      if (taken_ == pending_.size()) {
        pending_.clear();
        taken_ = 0;
        if (done_ || !Refill()) break;
        continue;
      }
      const std::size_t count = std::min(size - given, pending_.size() - taken_);
      std::memcpy(buffer + given, pending_.data() + taken_, count);
      given += count;
      taken_ += count;
    }
    // Whole blocks of the text before a failure; the failure in place of the last,
    // short one, as a file read in blocks reports it.
    if (given < size && failed_) return -1;
    return static_cast<long>(given);
  }

 private:
  // Converts the file's next block into pending_; false when nothing more comes.
  bool Refill() {
    long count = -1;
    try {
      count = file_->Read(block_.get(), kBlockSize);
    } catch (const std::exception&) {
      count = -1;
    }
    if (count < 0) {
      failed_ = true;
      done_ = true;
    } else {
      Add(std::string_view(block_.get(), static_cast<std::size_t>(count)));
      if (static_cast<std::size_t>(count) < kBlockSize) done_ = true;
    }
    if (done_) Finish();
    return true;
  }

  void Add(std::string_view block) {
    if (utf8_) utf8_->Add(block);
    else line_ends_->Add(block);
  }
  void Finish() {
    if (utf8_) utf8_->Finish();
    else line_ends_->Finish();
  }

  std::unique_ptr<ByteStream> file_;
  std::unique_ptr<char[]> block_;
  std::string pending_;
  std::size_t taken_ = 0;
  PendingSink sink_;
  std::optional<BlockConversion> utf8_;
  std::optional<LineEndConversion> line_ends_;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace

bool ScanShape(ByteStream& file, TextShape& shape) {
  TextShapeScanner scanner;
  std::unique_ptr<char[]> block(new char[kBlockSize]);
  bool whole = true;
  for (;;) {
    long count = -1;
    try {
      count = file.Read(block.get(), kBlockSize);
    } catch (const std::exception&) {
      count = -1;
    }
    if (count < 0) {
      whole = false;
      break;
    }
    scanner.Add(std::string_view(block.get(), static_cast<std::size_t>(count)));
    if (static_cast<std::size_t>(count) < kBlockSize) break;
  }
  shape = scanner.Finish();
  return whole;
}

bool ReadAsItIs(const TextShape& shape) {
  // Stray line feeds in a file of CR LF lines are the author's to mend, line by line.
  // UTF-8 the conversion finds nothing to change in comes out as it went in.
  return !shape.byte_order_mark && !shape.Multibyte() && !shape.LfOnly() && !shape.CrOnly();
}

std::unique_ptr<ByteStream> ConvertedStream(std::unique_ptr<ByteStream> file, const TextShape& shape) {
  if (file == nullptr || ReadAsItIs(shape)) return file;
  return std::make_unique<ConvertingStream>(std::move(file), shape);
}

}  // namespace vek
