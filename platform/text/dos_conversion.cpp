#include "platform/text/dos_conversion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/text/cp437.h"
#include "platform/text/transliteration.h"
#include "platform/text/utf8_scan.h"
#include "platform/text/text_shape.h"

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

// The CP437 byte of every character of the Basic Multilingual Plane above U+007F,
// 0 for none (no such character is 00h): one look-up per character instead of a
// search of the code page.
const std::array<unsigned char, 0x10000>& Cp437Bytes() {
  static const std::unique_ptr<std::array<unsigned char, 0x10000>> table = [] {
    auto made = std::make_unique<std::array<unsigned char, 0x10000>>();
    made->fill(0);
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
      const char32_t glyph = kCp437ToUnicode[byte];
      if (glyph >= 0x80 && glyph < 0x10000 && (*made)[glyph] == 0 && Cp437Byte(glyph)) {
        (*made)[glyph] = static_cast<unsigned char>(*Cp437Byte(glyph));
      }
    }
    return made;
  }();
  return *table;
}

// The UTF-8 form of every CP437 byte's glyph, as --to-utf8 writes it (00h stays 00h).
struct Utf8Glyph {
  char bytes[4];
  unsigned char length;
};

const std::array<Utf8Glyph, 256>& Utf8Glyphs() {
  static const std::array<Utf8Glyph, 256> table = [] {
    std::array<Utf8Glyph, 256> made{};
    for (int byte = 0; byte <= 0xFF; ++byte) {
      const std::string glyph = byte == 0 ? std::string(1, '\0') : EncodeUtf8(Cp437ToUnicode(static_cast<Byte>(byte)));
      std::memcpy(made[byte].bytes, glyph.data(), glyph.size());
      made[byte].length = static_cast<unsigned char>(glyph.size());
    }
    return made;
  }();
  return table;
}

// The length of the start of `bytes` that a conversion copies as it is: ASCII
// other than CR and LF (and, to UTF-8, other than the control codes and 7Fh too).
std::size_t PlainRun(const unsigned char* bytes, std::size_t size, bool controls_too) {
  std::size_t i = 0;
  if (controls_too) {
    while (i < size && bytes[i] < 0x80 && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  } else {
    while (i < size && bytes[i] >= 0x20 && bytes[i] < 0x7F) ++i;
  }
  return i;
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
    Utf8Bytes(bytes);
    return;
  }
  if (shape_.byte_order_mark && consumed_ < kUtf8ByteOrderMark.size()) {
    bytes.remove_prefix(std::min<std::size_t>(kUtf8ByteOrderMark.size() - consumed_, bytes.size()));
  }
  std::string joined;
  std::string_view data = bytes;
  if (!carry_.empty()) {
    joined = carry_ + std::string(bytes);
    data = joined;
  }
  const std::size_t whole = WholeSequencesLength(data);
  DosBytes(data.substr(0, whole));
  carry_ = std::string(data.substr(whole));
}

// Whole UTF-8 sequences to CP437: runs of ASCII copied, each other character
// looked up; a sequence that is no longer valid means the file changed.
void BlockConversion::DosBytes(std::string_view data) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t size = data.size();
  const std::array<unsigned char, 0x10000>& table = Cp437Bytes();
  // Written through a pointer into room made beforehand: a line end is the most a
  // byte becomes (CR LF for a LF), and a pending CR adds one more line end.
  const auto make_room = [&](std::size_t from) {
    const std::size_t used = out_.size();
    out_.resize(used + 2 * (size - from) + 2);
    return out_.data() + used;
  };
  char* o = make_room(0);
  const auto line_end = [&](bool changed) {
    *o++ = '\r';
    *o++ = '\n';
    if (changed) ++result_.line_ends_changed;
    place_ = {place_.line + 1, 1};
  };
  std::size_t i = 0;
  while (i < size) {
    const unsigned char c = p[i];
    if (pending_cr_) {
      pending_cr_ = false;
      if (c == '\n') {
        line_end(false);
        ++i;
        continue;
      }
      line_end(true);
    }
    if (c == '\r') {
      pending_cr_ = true;
      ++i;
    } else if (c == '\n') {
      line_end(true);
      ++i;
    } else if (c < 0x80) {
      const std::size_t run = PlainRun(p + i, size - i, true);
      std::memcpy(o, p + i, run);
      o += run;
      place_.column += static_cast<std::int64_t>(run);
      i += run;
    } else {
      const Utf8Step step = MultibyteStepAt(data, i);
      if (step.length == 0) {
        out_.resize(static_cast<std::size_t>(o - out_.data()));
        FileChanged();
        return;
      }
      i += step.length;
      const unsigned char byte = step.code_point < 0x10000 ? table[step.code_point] : 0;
      if (byte != 0) {
        *o++ = static_cast<char>(byte);
        ++result_.characters_changed;
        ++place_.column;
      } else {
        // A nearest form may be longer than the character: written the slow way.
        out_.resize(static_cast<std::size_t>(o - out_.data()));
        DosCharacter(step.code_point);
        o = make_room(i);
      }
    }
  }
  out_.resize(static_cast<std::size_t>(o - out_.data()));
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

void BlockConversion::Utf8Bytes(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  const std::array<Utf8Glyph, 256>& glyphs = Utf8Glyphs();
  // A glyph is at most three bytes, and a CR held from the last block at most three
  // more (and a glyph is copied as four): room for all of it first, written through
  // a pointer.
  const std::size_t used = out_.size();
  out_.resize(used + 3 * size + 4);
  char* o = out_.data() + used;
  const auto lone_cr = [&] {
    if (single_ends_) {
      *o++ = '\n';
      ++result_.line_ends_changed;
    } else {
      std::memcpy(o, glyphs['\r'].bytes, glyphs['\r'].length);
      o += glyphs['\r'].length;
      ++result_.characters_changed;
    }
  };
  std::size_t i = 0;
  while (i < size) {
    const unsigned char ch = p[i];
    if (pending_cr_) {
      pending_cr_ = false;
      if (ch == '\n') {
        *o++ = '\n';
        ++result_.line_ends_changed;
        ++i;
        continue;
      }
      lone_cr();
    }
    if (ch >= 0x20 && ch < 0x7F) {
      const std::size_t run = PlainRun(p + i, size - i, false);
      std::memcpy(o, p + i, run);
      o += run;
      i += run;
      continue;
    }
    ++i;
    if (ch == '\r') {
      pending_cr_ = true;
    } else if (single_ends_ && ch == '\n') {
      *o++ = '\n';
    } else {
      // 00h shows as a blank, but a blank would come back as 20h: it stays 00h.
      std::memcpy(o, glyphs[ch].bytes, 4);
      o += glyphs[ch].length;
      if (ch != 0x00) ++result_.characters_changed;
    }
  }
  out_.resize(static_cast<std::size_t>(o - out_.data()));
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
