#include "catalogue/line_reader.h"

#include <cstring>
#include <exception>

namespace vek {

LineReader::LineReader(ByteStream& in) : in_(in), buffer_(new char[kBufferSize]) { line_.reserve(kMaxLineLength); }

bool LineReader::Fill() {
  if (stream_done_) return false;
  if (end_ >= 2) {
    before_block_[0] = buffer_[end_ - 1];
    before_block_[1] = buffer_[end_ - 2];
  } else if (end_ == 1) {
    before_block_[1] = before_block_[0];
    before_block_[0] = buffer_[0];
  }
  pos_ = end_ = 0;
  try {
    const long count = in_.Read(buffer_.get(), kBufferSize);
    if (count < 0) {
      read_error_ = true;
      stream_done_ = true;
      end_ = 0;  // bytes read together with a failure are not trusted
    } else {
      end_ = static_cast<std::size_t>(count);
      if (end_ < kBufferSize) stream_done_ = true;
    }
  } catch (const std::exception&) {
    // A source that throws on failure reports its read error this way.
    read_error_ = true;
    stream_done_ = true;
    end_ = 0;
  }
  const void* ctrl_z = std::memchr(buffer_.get(), kCtrlZ, end_);
  ctrl_z_ = ctrl_z != nullptr ? static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - buffer_.get()) : end_;
  return end_ > 0;
}

int LineReader::PeekByte() {
  if (pos_ == end_ && !Fill()) return kEnd;
  return static_cast<unsigned char>(buffer_[pos_]);
}

int LineReader::NextByte() {
  const int byte = PeekByte();
  if (byte != kEnd) ++pos_;
  return byte;
}

// The bytes of the prefix that the block holds before any Ctrl-Z are those at `at`.
bool LineReader::MayBegin(std::size_t at, std::string_view prefix) const {
  const std::size_t available = prefix.size() < ctrl_z_ - at ? prefix.size() : ctrl_z_ - at;
  return std::memcmp(buffer_.get() + at, prefix.data(), available) == 0;
}

void LineReader::SkipToLineStartingWith(std::string_view prefix) {
  if (prefix.empty()) return;
  const char first = prefix[0];
  if (finished_ || first == '\r' || first == '\n' || first == kCtrlZ) return;
  // The current position begins a line; any other one does when a CR ends the line
  // before it, with or without its LF.
  if (pos_ == end_ && !Fill()) return;
  std::size_t from = pos_;
  if (pos_ < ctrl_z_ && buffer_[pos_] == first && MayBegin(pos_, prefix)) return;
  ++from;
  for (;;) {
    const char* data = buffer_.get();
    while (from < ctrl_z_) {
      const void* hit = std::memchr(data + from, first, ctrl_z_ - from);
      if (hit == nullptr) break;
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
      const char one = at >= 1 ? data[at - 1] : before_block_[0];
      const char two = at >= 2 ? data[at - 2] : at == 1 ? before_block_[0] : before_block_[1];
      if ((one == '\r' || (one == '\n' && two == '\r')) && MayBegin(at, prefix)) {
        pos_ = at;
        return;
      }
      from = at + 1;
    }
    if (ctrl_z_ < end_) {
      pos_ = ctrl_z_;  // ReadLine ends the file there
      return;
    }
    pos_ = end_;
    if (!Fill()) return;
    from = 0;
  }
}

void LineReader::Finish(bool at_ctrl_z, std::int64_t line_number) {
  finished_ = true;
  end_line_number_ = line_number;
  if (at_ctrl_z && !read_error_) {
    text_after_end_ = PeekByte() != kEnd;
    read_error_ = false;  // whatever lies beyond Ctrl-Z is not part of the file
  }
}

bool LineReader::ReadLine() {
  if (finished_) return false;
  line_.clear();
  full_length_ = 0;
  bare_line_feed_ = false;
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      // The last line needs no line end; a line broken off by a read error is dropped.
      const bool deliver = full_length_ > 0 && !read_error_;
      if (deliver) ++line_number_;
      Finish(false, deliver ? line_number_ : line_number_ + 1);
      return deliver;
    }
    // Take the bytes up to the next CR or Ctrl-Z in one piece.
    const char* begin = buffer_.get() + pos_;
    std::size_t span = ctrl_z_ - pos_;
    if (const void* cr = std::memchr(begin, '\r', span)) span = static_cast<const char*>(cr) - begin;
    if (!bare_line_feed_ && std::memchr(begin, '\n', span) != nullptr) bare_line_feed_ = true;
    const std::size_t room = kMaxLineLength - line_.size();
    line_.append(begin, span < room ? span : room);
    full_length_ += span;
    pos_ += span;
    if (pos_ == end_) continue;

    const int byte = NextByte();
    if (byte == '\r') {
      // A failure while looking for the LF comes to light on the next call; this
      // line is already complete.
      if (PeekByte() == '\n') NextByte();
      ++line_number_;
      return true;
    }
    const bool deliver = full_length_ > 0 && !read_error_;
    if (deliver) ++line_number_;
    Finish(true, deliver ? line_number_ : line_number_ + 1);
    return deliver;
  }
}

}  // namespace vek
