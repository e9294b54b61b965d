#pragma once
// Reads a DOS text file line by line: bytes as they are, a line ends at CR (a LF
// right after it belongs to the line end), a LF alone ends no line, Ctrl-Z ends the
// file. Only the first 255 characters of a line are kept; the rest is skipped, so
// memory stays bounded whatever the file holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dos/byte_stream.h"
#include "platform/kit/types.h"

namespace vek {

inline constexpr std::size_t kMaxLineLength = 255;
// The reader asks its stream for this many bytes at a time.
inline constexpr std::size_t kReadBlockSize = 64 * 1024;

class LineReader {
 public:
  explicit LineReader(ByteStream& in);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line; false at the end of the file, at Ctrl-Z or on a read error
  // (a line cut short by a read error is not delivered).
  bool ReadLine();

  // Passes over whole lines, from the current one on, to the next line that begins
  // with `prefix`, so that ReadLine delivers that one (or reports the end of the file
  // as it would have). Passed-over lines are neither delivered nor counted, so
  // LineNumber no longer holds after a skip. A line that starts at the end of a
  // block is judged by its first bytes only and may be delivered though the rest of
  // the prefix does not follow: callers still compare what they get. An empty
  // prefix, or one beginning with CR, LF or Ctrl-Z, skips nothing: no line can be
  // recognised by such a first byte.
  void SkipToLineStartingWith(std::string_view prefix);
  void SkipToLineStartingWith(char first) { SkipToLineStartingWith(std::string_view(&first, 1)); }

  const Text& Line() const { return line_; }
  // 1-based number of the line last delivered.
  std::int64_t LineNumber() const { return line_number_; }
  // Characters of the line before its end, the skipped ones included.
  std::uint64_t FullLength() const { return full_length_; }
  bool WasCut() const { return full_length_ > kMaxLineLength; }
  // The line holds a LF without a CR before it: two lines of the writer became one.
  bool HadBareLineFeed() const { return bare_line_feed_; }

  // After ReadLine returned false:
  bool ReadError() const { return read_error_; }
  bool TextAfterEnd() const { return text_after_end_; }  // bytes after Ctrl-Z
  // The line during which reading ended: the last line delivered when the end came
  // inside it, otherwise the number the next line would have had.
  std::int64_t EndLineNumber() const { return end_line_number_; }

 private:
  static constexpr int kEnd = -1;
  static constexpr char kCtrlZ = 0x1A;

  int NextByte();  // kEnd at the end of the stream or on a read error
  int PeekByte();
  bool Fill();
  bool MayBegin(std::size_t at, std::string_view prefix) const;
  void Finish(bool at_ctrl_z, std::int64_t line_number);

  // Large reads keep the cost per byte near that of the scanning itself; the
  // buffer is all the memory a file of any size takes.
  static constexpr std::size_t kBufferSize = kReadBlockSize;

  ByteStream& in_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::size_t ctrl_z_ = 0;  // where the first Ctrl-Z from pos_ on stands; end_ when none
  bool stream_done_ = false;
  // The last two bytes of the block before this one, newest first: whether the start
  // of a block begins a line depends on them. Before the file there is nothing, so a
  // LF first in the file ends no line.
  char before_block_[2] = {'\0', '\0'};

  Text line_;
  std::int64_t line_number_ = 0;
  std::uint64_t full_length_ = 0;
  bool bare_line_feed_ = false;

  bool finished_ = false;
  bool read_error_ = false;
  bool text_after_end_ = false;
  std::int64_t end_line_number_ = 0;
};

}  // namespace vek
