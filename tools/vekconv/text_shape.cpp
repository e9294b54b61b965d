#include "tools/vekconv/text_shape.h"

#include "platform/term/utf8_decoding.h"

namespace vek {

namespace {

struct Position {
  std::int64_t line = 1;
  std::int64_t column = 1;
};

// Line and column of a byte offset, lines ended as an editor ends them.
Position PositionOf(std::string_view body, std::size_t offset) {
  Position position;
  for (std::size_t i = 0; i < offset && i < body.size(); ++i) {
    if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
    if (body[i] == '\r' || body[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
  }
  return position;
}

void CountLineEnds(std::string_view body, TextShape& shape) {
  std::int64_t line = 1;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
      ++shape.crlf_ends;
      ++i;
    } else if (body[i] == '\r') {
      if (shape.cr_ends++ == 0) shape.first_cr_line = line;
    } else if (body[i] == '\n') {
      if (shape.lf_ends++ == 0) shape.first_lf_line = line;
    } else {
      continue;
    }
    ++line;
  }
}

}  // namespace

TextShape ExamineText(std::string_view bytes) {
  TextShape shape;
  const std::size_t end = bytes.find(kCtrlZ);
  shape.body_size = end == bytes.npos ? bytes.size() : end;
  std::string_view body = bytes.substr(0, shape.body_size);
  CountLineEnds(body, shape);

  shape.byte_order_mark = body.starts_with(kUtf8ByteOrderMark);
  const std::size_t start = shape.byte_order_mark ? kUtf8ByteOrderMark.size() : 0;
  const Utf8Decoding decoded = DecodeUtf8(body.substr(start));
  shape.valid_utf8 = decoded.valid;
  if (!decoded.valid) {
    const Position bad = PositionOf(body, start + decoded.bad_offset);
    shape.invalid_line = bad.line;
    shape.invalid_column = bad.column;
    return shape;
  }
  std::int64_t line = 1;
  char32_t previous = 0;
  for (char32_t cp : decoded.code_points) {
    if (cp >= 0x80) {
      shape.first_multibyte_line = line;
      break;
    }
    if (cp == '\n' ? previous != '\r' : cp == '\r') ++line;
    previous = cp;
  }
  return shape;
}

}  // namespace vek
