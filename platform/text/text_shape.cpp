#include "platform/text/text_shape.h"

#include <algorithm>
#include <cstring>

#include "platform/text/utf8_scan.h"

namespace vek {

std::size_t WholeSequencesLength(std::string_view bytes) {
  // A sequence is at most 4 bytes long, so a cut one starts in the last 3.
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if (byte < 0x80) return size;
    if (byte < 0xC0) continue;  // a continuation byte: look further back
    const std::size_t needed = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF8 ? 4 : 1;
    return needed > back ? size - back : size;
  }
  return size;
}

void TextShapeScanner::Add(std::string_view block) {
  if (body_ended_) return;
  const std::size_t end = block.find(kCtrlZ);
  Body(block.substr(0, end));
  if (end != block.npos) body_ended_ = true;
}

void TextShapeScanner::Body(std::string_view bytes) {
  shape_.body_size += bytes.size();
  if (mark_decided_) {
    Examine(bytes);
    return;
  }
  lead_.append(bytes);
  if (lead_.size() < kUtf8ByteOrderMark.size() && !body_ended_) return;
  mark_decided_ = true;
  shape_.byte_order_mark = std::string_view(lead_).starts_with(kUtf8ByteOrderMark);
  std::string_view rest = lead_;
  if (shape_.byte_order_mark) {
    // The mark's bytes are columns of line 1 but no text.
    Count(rest.substr(0, kUtf8ByteOrderMark.size()), false);
    rest.remove_prefix(kUtf8ByteOrderMark.size());
  }
  const std::string held = std::string(rest);
  lead_.clear();
  Examine(held);
}

void TextShapeScanner::Examine(std::string_view bytes) {
  if (invalid_) {
    Count(bytes, false);
    return;
  }
  // A sequence cut at the last block's end is put together with its rest; every
  // other block is read where it lies.
  std::string joined;
  std::string_view data = bytes;
  if (!carry_.empty()) {
    joined = carry_ + std::string(bytes);
    data = joined;
  }
  const std::size_t whole = body_ended_ ? data.size() : WholeSequencesLength(data);
  const std::string_view now = data.substr(0, whole);
  const std::size_t valid = ValidUtf8Length(now);
  if (valid < now.size()) {
    invalid_ = true;
    Count(now.substr(0, valid), true);
    // A CR before the bad byte ends its line: the byte starts the next one.
    shape_.invalid_line = pending_cr_ ? line_ + 1 : line_;
    shape_.invalid_column = pending_cr_ ? 1 : column_;
    Count(data.substr(valid), false);
    carry_.clear();
    return;
  }
  Count(now, true);
  carry_ = std::string(data.substr(whole));
}

void TextShapeScanner::LoneCr() {
  if (shape_.cr_ends++ == 0) shape_.first_cr_line = line_;
  ++line_;
  column_ = 1;
}

// LFs with no CR before them, between two CRs: counted at once, the way std::count
// and memrchr go through memory, not byte by byte.
void TextShapeScanner::CountLoneLfs(const char* from, const char* to) {
  const auto lfs = static_cast<std::int64_t>(std::count(from, to, '\n'));
  if (lfs == 0) {
    column_ += to - from;
    return;
  }
  if (shape_.lf_ends == 0) {
    shape_.first_lf_line = line_;
  }
  shape_.lf_ends += lfs;
  line_ += lfs;
  const auto* last = static_cast<const char*>(::memrchr(from, '\n', static_cast<std::size_t>(to - from)));
  column_ = 1 + (to - last - 1);
}

void TextShapeScanner::CountLines(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  if (p == end) return;
  if (pending_cr_) {
    pending_cr_ = false;
    if (*p == '\n') {
      ++shape_.crlf_ends;
      ++line_;
      column_ = 1;
      ++p;
    } else {
      LoneCr();
    }
  }
  while (p < end) {
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
    if (cr == nullptr) {
      CountLoneLfs(p, end);
      return;
    }
    CountLoneLfs(p, cr);
    if (cr + 1 == end) {
      pending_cr_ = true;
      return;
    }
    if (cr[1] == '\n') {
      ++shape_.crlf_ends;
      ++line_;
      column_ = 1;
      p = cr + 2;
    } else {
      LoneCr();
      p = cr + 1;
    }
  }
}

void TextShapeScanner::Count(std::string_view bytes, bool look_for_multibyte) {
  if (!look_for_multibyte || first_high_line_ != 0) {
    CountLines(bytes);
    return;
  }
  const std::size_t high = AsciiLength(bytes);
  CountLines(bytes.substr(0, high));
  if (high == bytes.size()) return;
  // The CR before it, if any, ends its line: no LF follows.
  if (pending_cr_) {
    pending_cr_ = false;
    LoneCr();
  }
  first_high_line_ = line_;
  CountLines(bytes.substr(high));
}

TextShape TextShapeScanner::Finish() {
  body_ended_ = true;
  if (!mark_decided_) Body({});
  // A sequence still cut at the end of the body is malformed.
  if (!carry_.empty()) Examine({});
  if (pending_cr_) {
    pending_cr_ = false;
    LoneCr();
  }
  shape_.valid_utf8 = !invalid_;
  shape_.first_multibyte_line = invalid_ ? 0 : first_high_line_;
  return shape_;
}

TextShape ExamineText(std::string_view bytes) {
  TextShapeScanner scanner;
  scanner.Add(bytes);
  return scanner.Finish();
}

}  // namespace vek
