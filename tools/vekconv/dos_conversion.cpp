#include "tools/vekconv/dos_conversion.h"

#include <algorithm>
#include <cstdio>

#include "platform/term/cp437.h"
#include "platform/term/transliteration.h"
#include "platform/term/utf8_decoding.h"
#include "tools/vekconv/text_shape.h"

namespace vek {

namespace {

// The glyph of Ctrl-Z has no byte to stand for it: written as 1Ah it would end the file.
constexpr char32_t kCtrlZGlyph = kCp437ToUnicode[0x1A];

// The CP437 byte of one character of the body; nothing when CP437 has none that
// can stand in a DOS text.
std::optional<char> Cp437Byte(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp == kCtrlZGlyph) return std::nullopt;
  const std::optional<Byte> byte = UnicodeToCp437(cp);
  if (!byte) return std::nullopt;
  return static_cast<char>(*byte);
}

}  // namespace

std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

BlockConversion::BlockConversion(ConversionDirection direction, bool translit,
                                 const TextShape& shape, ConversionSink& sink)
    : direction_(direction), translit_(translit), shape_(shape), sink_(sink) {
  const auto refuse = [&](std::string reason, std::int64_t line, std::int64_t column = 0) {
    result_.refusal = std::move(reason);
    result_.refusal_place = {line, column};
  };
  if (direction == ConversionDirection::kToDos) {
    if (!shape.valid_utf8) {
      refuse("not UTF-8 text; it looks like CP437 already (vekconv --to-utf8 makes it UTF-8)",
             shape.invalid_line, shape.invalid_column);
    }
    return;
  }
  if (shape.byte_order_mark) {
    refuse("already UTF-8 (it begins with a byte-order mark)", 1);
  } else if (shape.Multibyte()) {
    refuse("already UTF-8 (this line holds multi-byte UTF-8 characters)",
           shape.first_multibyte_line);
  } else if (shape.valid_utf8 && shape.LfOnly()) {
    // Plain ASCII with LF ends is what this conversion writes: converted already.
    refuse("its lines end in LF alone, so it is converted already", shape.first_lf_line);
  }
  // Lines that end in one character alone (CR, or LF in a file that is not UTF-8)
  // are line ends, not the glyphs of stray control codes.
  single_ends_ = shape.LfOnly() || shape.CrOnly();
}

void BlockConversion::Add(std::string_view block) {
  if (result_.refusal) return;
  if (!body_ended_) {
    const std::uint64_t left = shape_.body_size - consumed_;
    const std::size_t body = block.size() < left ? block.size() : static_cast<std::size_t>(left);
    Body(block.substr(0, body));
    consumed_ += body;
    if (consumed_ == shape_.body_size) EndBody();
    block.remove_prefix(body);
  }
  if (result_.refusal) return;
  sink_.Write(out_);
  out_.clear();
  sink_.Write(block);  // the tail from Ctrl-Z on, as it is
}

void BlockConversion::Body(std::string_view bytes) {
  if (direction_ == ConversionDirection::kToUtf8) {
    for (const char ch : bytes) Utf8Byte(static_cast<unsigned char>(ch));
    return;
  }
  if (shape_.byte_order_mark && consumed_ < kUtf8ByteOrderMark.size()) {
    bytes.remove_prefix(std::min<std::size_t>(kUtf8ByteOrderMark.size() - consumed_, bytes.size()));
  }
  const std::string data = carry_ + std::string(bytes);
  const std::string_view now = std::string_view(data).substr(0, WholeSequencesLength(data));
  // Decoding is slow and ASCII is its own code points: only the rest is decoded.
  const std::size_t ascii = AsciiLength(now);
  const Utf8Decoding decoded = ascii == now.size() ? Utf8Decoding{true, {}, 0} : DecodeUtf8(now.substr(ascii));
  if (!decoded.valid) {
    FileChanged();
    return;
  }
  for (const char ch : now.substr(0, ascii)) DosCharacter(static_cast<char32_t>(ch));
  for (const char32_t cp : decoded.code_points) DosCharacter(cp);
  carry_ = data.substr(now.size());
}

void BlockConversion::EndBody() {
  body_ended_ = true;
  if (direction_ == ConversionDirection::kToUtf8) {
    if (pending_cr_) Utf8Cr();
  } else {
    if (!carry_.empty()) FileChanged();
    if (pending_cr_) DosLineEnd(true);
  }
  pending_cr_ = false;
}

void BlockConversion::DosLineEnd(bool changed) {
  out_ += "\r\n";
  if (changed) ++result_.line_ends_changed;
  place_ = {place_.line + 1, 1};
}

void BlockConversion::DosCharacter(char32_t cp) {
  if (pending_cr_) {
    pending_cr_ = false;
    if (cp == '\n') {
      DosLineEnd(false);
      return;
    }
    DosLineEnd(true);
  }
  if (cp == '\r') {
    pending_cr_ = true;
    return;
  }
  if (cp == '\n') {
    DosLineEnd(true);
    return;
  }
  if (const std::optional<char> byte = Cp437Byte(cp)) {
    out_ += *byte;
    if (cp >= 0x80) ++result_.characters_changed;
  } else if (const std::optional<Text> form = translit_ ? NearestCp437Form(cp) : std::nullopt) {
    out_ += *form;
    ++result_.characters_changed;
    sink_.Transliterated({place_, cp, *form});
  } else {
    out_ += '?';
    ++result_.missing_count;
    sink_.Missing({place_, cp});
  }
  ++place_.column;
}

void BlockConversion::Utf8Byte(unsigned char ch) {
  if (pending_cr_) {
    pending_cr_ = false;
    if (ch == '\n') {
      out_ += '\n';
      ++result_.line_ends_changed;
      return;
    }
    Utf8Cr();
  }
  if (ch == '\r') {
    pending_cr_ = true;
  } else if (single_ends_ && ch == '\n') {
    out_ += '\n';
  } else if (ch == 0x00) {
    // 00h shows as a blank, but a blank would come back as 20h.
    out_ += '\0';
  } else {
    out_ += EncodeUtf8(Cp437ToUnicode(ch));
    if (ch < 0x20 || ch >= 0x7F) ++result_.characters_changed;
  }
}

// A CR that no LF follows.
void BlockConversion::Utf8Cr() {
  if (single_ends_) {
    out_ += '\n';
    ++result_.line_ends_changed;
  } else {
    out_ += EncodeUtf8(Cp437ToUnicode('\r'));
    ++result_.characters_changed;
  }
}

void BlockConversion::FileChanged() {
  result_.refusal = "changed while it was being converted";
  result_.refusal_place = {};
}

DosConversion BlockConversion::Finish() {
  if (!result_.refusal && !body_ended_) {
    if (consumed_ == shape_.body_size) EndBody();
    else FileChanged();
  }
  if (result_.refusal) return result_;
  sink_.Write(out_);
  out_.clear();
  // Nothing changes: the file is in the wanted form already.
  const bool unchanged = result_.line_ends_changed == 0 && result_.characters_changed == 0 &&
                         result_.missing_count == 0;
  if (direction_ == ConversionDirection::kToDos && unchanged && !shape_.byte_order_mark) {
    result_.refusal = "already CP437 with CR LF line ends; nothing to convert";
  } else if (direction_ == ConversionDirection::kToUtf8 && unchanged) {
    result_.refusal = "nothing to convert: plain ASCII without line ends";
  }
  return result_;
}

namespace {

class CollectingSink : public ConversionSink {
 public:
  explicit CollectingSink(DosConversion& into) : into_(into) {}
  void Write(std::string_view bytes) override { into_.bytes.append(bytes); }
  void Transliterated(const Transliteration& t) override { into_.transliterated.push_back(t); }
  void Missing(const MissingCharacter& m) override { into_.missing.push_back(m); }

 private:
  DosConversion& into_;
};

DosConversion ConvertWhole(ConversionDirection direction, bool translit, const std::string& bytes) {
  DosConversion collected;
  CollectingSink sink(collected);
  BlockConversion conversion(direction, translit, ExamineText(bytes), sink);
  conversion.Add(bytes);
  DosConversion result = conversion.Finish();
  if (result.refusal) return result;
  result.bytes = std::move(collected.bytes);
  result.missing = std::move(collected.missing);
  result.transliterated = std::move(collected.transliterated);
  return result;
}

}  // namespace

DosConversion ConvertToDos(const std::string& utf8, bool translit) {
  return ConvertWhole(ConversionDirection::kToDos, translit, utf8);
}

DosConversion ConvertToUtf8(const std::string& cp437) {
  return ConvertWhole(ConversionDirection::kToUtf8, false, cp437);
}

std::string DosTextForChecking(const std::string& bytes) {
  const TextShape shape = ExamineText(bytes);
  // Stray line feeds in a file of CR LF lines are the author's to mend, line by line.
  if (!shape.byte_order_mark && !shape.Multibyte() && !shape.LfOnly() && !shape.CrOnly()) {
    return bytes;
  }
  if (shape.valid_utf8) {
    const DosConversion conversion = ConvertToDos(bytes, true);
    return conversion.refusal ? bytes : conversion.bytes;
  }
  // CP437 already: only the line ends and a mark in front change.
  std::string out;
  const std::size_t start = shape.byte_order_mark ? kUtf8ByteOrderMark.size() : 0;
  for (std::size_t i = start; i < shape.body_size; ++i) {
    const char ch = bytes[i];
    if (ch == '\r' && i + 1 < shape.body_size && bytes[i + 1] == '\n') {
      out += "\r\n";
      ++i;
    } else if (ch == '\r' || ch == '\n') {
      out += "\r\n";
    } else {
      out += ch;
    }
  }
  return out.append(bytes, shape.body_size);
}

}  // namespace vek
