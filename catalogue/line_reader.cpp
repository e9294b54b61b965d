#include "catalogue/line_reader.h"

#include <exception>

namespace vek {

LineReader::LineReader(std::istream& in) : in_(in) { line_.reserve(kMaxLineLength); }

bool LineReader::Fill() {
  if (stream_done_) return false;
  pos_ = end_ = 0;
  try {
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    end_ = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) {
      read_error_ = true;
      stream_done_ = true;
      end_ = 0;  // bytes read together with a failure are not trusted
    } else if (end_ < buffer_.size()) {
      stream_done_ = true;
    }
  } catch (const std::exception&) {
    // A stream set to throw on failure reports its read error this way.
    read_error_ = true;
    stream_done_ = true;
    end_ = 0;
  }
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
    const int byte = NextByte();
    if (byte == '\r') {
      // A failure while looking for the LF comes to light on the next call; this
      // line is already complete.
      if (PeekByte() == '\n') NextByte();
      ++line_number_;
      return true;
    }
    if (byte == kEnd || byte == kCtrlZ) {
      // The last line needs no line end; a line broken off by a read error is dropped.
      const bool deliver = full_length_ > 0 && !read_error_;
      if (deliver) ++line_number_;
      Finish(byte == kCtrlZ, deliver ? line_number_ : line_number_ + 1);
      return deliver;
    }
    if (byte == '\n') bare_line_feed_ = true;
    if (line_.size() < kMaxLineLength) line_.push_back(static_cast<char>(byte));
    ++full_length_;
  }
}

}  // namespace vek
