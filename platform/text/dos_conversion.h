#pragma once
// The two conversions of a catalogue file: UTF-8 with any line ends (what Linux
// editors write) to CP437 with CR LF (what the shell reads), and back for editing.
// Bytes from the first Ctrl-Z on are kept as they are in both directions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_shape.h"

namespace vek {

// A place in the text being converted: line and column from 1, in characters.
struct TextPlace {
  std::int64_t line = 0;
  std::int64_t column = 0;
};

struct Transliteration {
  TextPlace place;
  char32_t code_point = 0;
  std::string written;  // ASCII
};

struct MissingCharacter {
  TextPlace place;
  char32_t code_point = 0;
};

struct DosConversion {
  // Set when the file must not be converted: already in the target form, or not in
  // the source form. `refusal_place.line` 0 means the file as a whole.
  std::optional<std::string> refusal;
  TextPlace refusal_place;
  // Characters CP437 lacks; any of them stops the conversion. A conversion of a
  // file in blocks only counts them and hands each one to its sink.
  std::int64_t missing_count = 0;
  std::vector<MissingCharacter> missing;
  std::vector<Transliteration> transliterated;
  std::string bytes;  // the converted file, when nothing stopped it
  std::int64_t line_ends_changed = 0;
  std::int64_t characters_changed = 0;

  bool Converted() const { return !refusal && missing_count == 0; }
};

enum class ConversionDirection { kToDos, kToUtf8 };

// Where a conversion in blocks puts its bytes and its reports, as it goes.
class ConversionSink {
 public:
  virtual ~ConversionSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual void Transliterated(const Transliteration& /*t*/) {}
  virtual void Missing(const MissingCharacter& /*m*/) {}
};

// A conversion of a file read twice: first whole by a TextShapeScanner, then block
// by block into this, which holds no more than a block of it.
class BlockConversion {
 public:
  // `translit` (to DOS only): write a character CP437 lacks in its nearest form
  // instead of stopping.
  BlockConversion(ConversionDirection direction, bool translit, const TextShape& shape,
                  ConversionSink& sink);
  // Set when the shape alone refuses the file: then nothing is to be added.
  const std::optional<std::string>& refusal() const { return result_.refusal; }
  void Add(std::string_view block);
  // The refusal (also one found only at the end: nothing would change) and the counts.
  DosConversion Finish();

 private:
  void Body(std::string_view bytes);
  void DosBytes(std::string_view data);
  void Utf8Bytes(std::string_view bytes);
  void EndBody();
  void DosCharacter(char32_t cp);
  void DosLineEnd(bool changed);
  void Utf8Cr();
  void FileChanged();

  ConversionDirection direction_;
  bool translit_;
  TextShape shape_;
  ConversionSink& sink_;
  DosConversion result_;
  std::string out_;            // the converted bytes of the block being added
  std::uint64_t consumed_ = 0;  // of the file, the mark included
  bool body_ended_ = false;
  std::string carry_;  // a UTF-8 sequence cut at a block's end
  bool pending_cr_ = false;
  TextPlace place_{1, 1};
  bool single_ends_ = false;  // to UTF-8: lines end in CR alone or LF alone
};

// The whole conversion of a file held in memory, its reports collected.
DosConversion ConvertToDos(const std::string& utf8, bool translit);
DosConversion ConvertToUtf8(const std::string& cp437);

// The file as the shell would read it once converted by vekconv --to-dos (with the
// nearest forms, "?" where there is none); unchanged when it needs no conversion.
std::string DosTextForChecking(const std::string& bytes);

// "U+20AC".
std::string CodePointName(char32_t code_point);

}  // namespace vek
