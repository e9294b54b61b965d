#include "tools/vekconv/text_shape.h"

#include "platform/term/utf8_decoding.h"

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

std::size_t AsciiLength(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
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
  const std::string data = carry_ + std::string(bytes);
  const std::size_t whole = body_ended_ ? data.size() : WholeSequencesLength(data);
  const std::string_view now = std::string_view(data).substr(0, whole);
  // Decoding is slow and ASCII is valid: only the rest from the first other byte is decoded.
  const std::size_t ascii = AsciiLength(now);
  const Utf8Decoding decoded = ascii == now.size() ? Utf8Decoding{true, {}, 0} : DecodeUtf8(now.substr(ascii));
  if (!decoded.valid) {
    invalid_ = true;
    const std::size_t bad_offset = ascii + decoded.bad_offset;
    Count(now.substr(0, bad_offset), true);
    // A CR before the bad byte ends its line: the byte starts the next one.
    shape_.invalid_line = pending_cr_ ? line_ + 1 : line_;
    shape_.invalid_column = pending_cr_ ? 1 : column_;
    Count(std::string_view(data).substr(bad_offset), false);
    carry_.clear();
    return;
  }
  Count(now, true);
  carry_ = data.substr(whole);
}

void TextShapeScanner::LoneCr() {
  if (shape_.cr_ends++ == 0) shape_.first_cr_line = line_;
  ++line_;
  column_ = 1;
}

void TextShapeScanner::Count(std::string_view bytes, bool look_for_multibyte) {
  for (const char c : bytes) {
    if (pending_cr_) {
      pending_cr_ = false;
      if (c == '\n') {
        ++shape_.crlf_ends;
        ++line_;
        column_ = 1;
        continue;
      }
      LoneCr();
    }
    if (c == '\r') {
      pending_cr_ = true;
    } else if (c == '\n') {
      if (shape_.lf_ends++ == 0) shape_.first_lf_line = line_;
      ++line_;
      column_ = 1;
    } else {
      if (look_for_multibyte && static_cast<unsigned char>(c) >= 0x80 && first_high_line_ == 0) {
        first_high_line_ = line_;
      }
      ++column_;
    }
  }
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
