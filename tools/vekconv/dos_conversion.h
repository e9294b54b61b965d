#pragma once
// The two conversions of a catalogue file: UTF-8 with any line ends (what Linux
// editors write) to CP437 with CR LF (what the shell reads), and back for editing.
// Bytes from the first Ctrl-Z on are kept as they are in both directions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  // Characters CP437 lacks; any of them stops the conversion.
  std::vector<MissingCharacter> missing;
  std::vector<Transliteration> transliterated;
  std::string bytes;  // the converted file, when nothing stopped it
  std::int64_t line_ends_changed = 0;
  std::int64_t characters_changed = 0;

  bool Converted() const { return !refusal && missing.empty(); }
};

// `translit`: write a character CP437 lacks in its nearest form instead of stopping.
DosConversion ConvertToDos(const std::string& utf8, bool translit);
DosConversion ConvertToUtf8(const std::string& cp437);

// The file as the shell would read it once converted by vekconv --to-dos (with the
// nearest forms, "?" where there is none); unchanged when it needs no conversion.
std::string DosTextForChecking(const std::string& bytes);

// "U+20AC".
std::string CodePointName(char32_t code_point);

}  // namespace vek
