#include "platform/term/keys/key_decoding.h"

#include <algorithm>
#include <string>

#include "platform/base/utf8_character.h"
#include "platform/text/cp437.h"

namespace vek {

using namespace keys;

std::optional<Key> DecodeCharacter(char32_t c) {
  if (c == '\n' || c == '\r') return Char(kEnter);
  if (c == 0x7F || c == 0x08) return Char(kBackspace);
  // 00h would read as the start of an extended key.
  if (c == 0) return std::nullopt;
  if (c < 0x7F) return Char(static_cast<Byte>(c));
  if (c < 0xA0) return std::nullopt;  // C1 controls
  if (auto ch = UnicodeToCp437(c)) return Char(*ch);
  return std::nullopt;
}

namespace {

std::optional<Key> TildeKey(int number) {
  switch (number) {
    case 1: case 7: return Extended(kHome);
    case 2: return Extended(kIns);
    case 3: return Extended(kDel);
    case 4: case 8: return Extended(kEnd);
    case 5: return Extended(kPgUp);
    case 6: return Extended(kPgDn);
    case 11: case 12: case 13: case 14: case 15:
      return Extended(static_cast<Byte>(kF1 + number - 11));
    case 17: case 18: case 19: case 20: case 21:
      return Extended(static_cast<Byte>(kF1 + 5 + number - 17));
    default: return std::nullopt;
  }
}

std::optional<Key> LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A': return Extended(kUp);
    case 'B': return Extended(kDown);
    case 'C': return Extended(kRight);
    case 'D': return Extended(kLeft);
    case 'H': return Extended(kHome);
    case 'F': return Extended(kEnd);
    case 'P': case 'Q': case 'R': case 'S':
      return Extended(static_cast<Byte>(kF1 + final_byte - 'P'));
    default: return std::nullopt;
  }
}

// rxvt's cursor keys with Shift (ESC [ a .. d) and Ctrl (ESC O a .. d), in the
// order of A .. D.
std::optional<Key> RxvtArrowKey(char final_byte) { return LetterKey(static_cast<char>(final_byte - 'a' + 'A')); }

// ESC O and a letter: the cursor and function keys in application mode, and the
// keypad in application mode (ESC O M its Enter, ESC O j .. y its * + , - . / and
// digits), which the PC gives as characters with NumLock on.
std::optional<Key> Ss3Key(char final_byte) {
  if (final_byte == 'M') return Char(kEnter);
  if (final_byte >= 'a' && final_byte <= 'd') return RxvtArrowKey(final_byte);  // with Ctrl
  if (final_byte >= 'j' && final_byte <= 'y') return Char(static_cast<Byte>("*+,-./0123456789"[final_byte - 'j']));
  return LetterKey(final_byte);
}

// The first two parameters of a CSI sequence's parameters ("1;3"): the key's number
// and its modifiers (1 + Shift 1, Alt 2, Ctrl 4, Meta 8). Absent ones are 0; nullopt
// when the text holds anything else.
struct KeyParameters {
  int number = 0;
  bool has_number = false;
  int modifiers = 0;
};

std::optional<KeyParameters> ParseKeyParameters(std::string_view params) {
  KeyParameters parsed;
  int index = 0;
  for (char c : params) {
    if (c == ';') {
      if (++index > 1) return std::nullopt;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    int& value = index == 0 ? parsed.number : parsed.modifiers;
    if (value > 1000) return std::nullopt;
    value = value * 10 + (c - '0');
    if (index == 0) parsed.has_number = true;
  }
  return parsed;
}

// Meta (8), as some terminals send Alt, counts as Alt.
bool AltHeld(int modifiers) { return modifiers >= 2 && ((modifiers - 1) & (2 | 8)) != 0; }

// A mouse report's button, in either form: only a press of the left button (with or
// without modifier keys) and the wheel mean something.
std::optional<Key> MouseButtonKey(int button, int row, int column) {
  constexpr int kModifiers = 4 | 8 | 16;  // Shift, Meta, Ctrl
  switch (button & ~kModifiers) {
    case 0: return Click(row, column);
    case 64: return Extended(kWheelUp);
    case 65: return Extended(kWheelDown);
    default: return std::nullopt;  // other buttons, the old form's release (3), motion
  }
}

// The old mouse report: "[M" and three bytes, each a value plus 32: the button (as
// in the SGR form), the column and the row.
std::optional<Key> DecodeOldMouseReport(std::string_view seq) {
  const int button = static_cast<unsigned char>(seq[2]) - 32;
  const int column = static_cast<unsigned char>(seq[3]) - 32;
  const int row = static_cast<unsigned char>(seq[4]) - 32;
  if (button < 0 || column < 1 || row < 1) return std::nullopt;
  return MouseButtonKey(button, row, column);
}

// The longest SS3 key with parameters, without its ESC: O 1 ; 1 6 P.
constexpr std::size_t kLongestSs3 = 6;

bool RxvtShiftedKeyNumber(std::string_view params) {
  if (params.empty() || params.size() > 2) return false;
  for (char c : params) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

SequenceGatherer::Step SequenceGatherer::Add(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  // The old mouse report's three bytes may be anything.
  const bool old_mouse = !too_long_ && sequence_.size() >= 2 && sequence_.compare(0, 2, "[M") == 0;
  if (!old_mouse && (b < 0x20 || b > 0x7E)) return Step::kNotPart;
  const bool first = !started_;
  started_ = true;
  if (!too_long_ && sequence_.size() == kLongestSequence) {
    too_long_ = true;
    sequence_.clear();
  }
  if (!too_long_) sequence_ += byte;
  if (old_mouse) return sequence_.size() == 5 ? Step::kDone : Step::kMore;
  if (first) return Step::kMore;  // the "[" or "O" itself
  if (too_long_) return b >= 0x40 ? Step::kDone : Step::kMore;
  // Some send SS3 keys with parameters, as CSI keys have them (ESC O 1 ; 2 P).
  if (sequence_[0] == 'O') {
    return b >= 0x30 && b <= 0x3F && sequence_.size() < kLongestSs3 ? Step::kMore : Step::kDone;
  }
  // "[M" starts the old mouse report; the linux console sends F1-F5 as ESC [ [ A .. E.
  if (sequence_ == "[M" || sequence_ == "[[") return Step::kMore;
  if (sequence_.size() == 3 && sequence_[1] == '[') return Step::kDone;
  // rxvt ends a key with Shift in "$" (ESC [ 7 $ is Shift+Home), which elsewhere is an
  // intermediate byte: after a key number alone it is the last byte.
  if (byte == '$' && RxvtShiftedKeyNumber(std::string_view(sequence_).substr(1, sequence_.size() - 2))) {
    return Step::kDone;
  }
  return b >= 0x40 ? Step::kDone : Step::kMore;
}

bool EscapeSequenceComplete(std::string_view seq) {
  if (seq.empty() || (seq[0] != '[' && seq[0] != 'O')) return !seq.empty();
  SequenceGatherer gatherer;
  for (char c : seq) {
    const SequenceGatherer::Step step = gatherer.Add(c);
    if (step == SequenceGatherer::Step::kDone) return true;
    if (step == SequenceGatherer::Step::kNotPart) return false;
  }
  return false;
}

// SGR mouse report: [ < button ; column ; row, then M for a press, m for a release,
// which gives no key.
std::optional<Key> DecodeMouseSequence(std::string_view seq) {
  if (seq.size() < 7 || seq.substr(0, 2) != "[<") return std::nullopt;
  const char final_byte = seq.back();
  if (final_byte != 'M' && final_byte != 'm') return std::nullopt;
  int values[3] = {0, 0, 0};
  int index = 0;
  bool digits = false;
  for (char c : seq.substr(2, seq.size() - 3)) {
    if (c == ';') {
      if (!digits || ++index > 2) return std::nullopt;
      digits = false;
    } else if (c >= '0' && c <= '9') {
      if (values[index] > 100000) return std::nullopt;
      values[index] = values[index] * 10 + (c - '0');
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (index != 2 || !digits || values[1] < 1 || values[2] < 1) return std::nullopt;
  if (final_byte == 'm') return std::nullopt;
  return MouseButtonKey(values[0], values[2], values[1]);
}

std::optional<Key> DecodeEscapeSequence(std::string_view seq) {
  if (seq.size() == 5 && seq.substr(0, 2) == "[M") return DecodeOldMouseReport(seq);
  if (seq.size() >= 2 && seq[0] == '[' && seq[1] == '<') return DecodeMouseSequence(seq);
  if (seq.size() == 2 && seq[0] == 'O') return Ss3Key(seq[1]);
  if (seq.size() > 2 && seq[0] == 'O') {
    const std::optional<KeyParameters> params = ParseKeyParameters(seq.substr(1, seq.size() - 2));
    if (!params || (params->has_number && params->number != 1)) return std::nullopt;
    const std::optional<Key> key = LetterKey(seq.back());
    if (key && AltHeld(params->modifiers)) return WithAlt(*key);
    return key;
  }
  if (seq.size() < 2 || seq[0] != '[') return std::nullopt;
  if (seq.size() == 3 && seq[1] == '[' && seq[2] >= 'A' && seq[2] <= 'E') {
    return Extended(static_cast<Byte>(kF1 + seq[2] - 'A'));
  }
  const char final_byte = seq.back();
  if (seq.size() == 2 && final_byte >= 'a' && final_byte <= 'd') return RxvtArrowKey(final_byte);  // with Shift
  if (seq == "[Z") return Extended(kBackTab);
  const std::optional<KeyParameters> params = ParseKeyParameters(seq.substr(1, seq.size() - 2));
  if (!params) return std::nullopt;
  std::optional<Key> key;
  // rxvt's forms of the numbered keys: "$" with Shift, "^" with Ctrl, "@" with both.
  if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@') {
    if (params->has_number) key = TildeKey(params->number);
  } else if (!params->has_number || params->number == 1) {
    key = LetterKey(final_byte);
  }
  // Shift and Ctrl are not told apart from the plain key; Alt makes the PC's Alt key.
  if (key && AltHeld(params->modifiers)) return WithAlt(*key);
  return key;
}

bool StartsTerminalString(char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

StringGatherer::Step StringGatherer::Add(char byte) {
  if (escape_) {
    escape_ = false;
    return byte == '\\' ? Step::kDone : Step::kNotPart;
  }
  // BEL ends an OSC as ST does; CAN and SUB cancel any string.
  if (byte == '\a' || byte == 0x18 || byte == 0x1A) return Step::kDone;
  if (byte == 0x1B) {
    escape_ = true;
    return Step::kMore;
  }
  if (!too_long_ && text_.size() == kLongestString) {
    too_long_ = true;
    text_.clear();
    text_.shrink_to_fit();
  }
  if (!too_long_) text_ += byte;
  return Step::kMore;
}

Text PastedText(std::string_view bytes, bool utf8) {
  Text text;
  while (!bytes.empty() && text.size() < kLongestPaste) {
    std::size_t length = 1;
    std::optional<char32_t> character;
    if (!utf8) {
      if (static_cast<unsigned char>(bytes[0]) < 0x80) character = static_cast<unsigned char>(bytes[0]);
    } else if (auto decoded = LeadingUtf8Character(bytes)) {
      character = decoded->code_point;
      length = decoded->length;
    }
    if (character && *character < 0x80) {
      text += static_cast<char>(*character);
    } else if (character && *character >= 0xA0) {
      if (auto ch = UnicodeToCp437(*character)) text += static_cast<char>(*ch);
    }
    bytes.remove_prefix(std::min(length, bytes.size()));
  }
  return text;
}

bool IsApplicationKeypadSequence(std::string_view bytes) {
  return bytes.size() == 3 && bytes[0] == 0x1B && bytes[1] == 'O' &&
         (bytes[2] == 'M' || (bytes[2] >= 'j' && bytes[2] <= 'y'));
}

std::optional<Key> WithAlt(Key key) {
  // Scan codes of the letter rows and the keys around them, from 10h (Q) on.
  static constexpr char kRows[] = "qwertyuiop[]\rXasdfghjkl;'`X\\zxcvbnm,./";
  if (key.code == 0) {
    switch (key.scan) {
      case kUp: return Extended(0x98);
      case kDown: return Extended(0xA0);
      case kLeft: return Extended(0x9B);
      case kRight: return Extended(0x9D);
      case kHome: return Extended(0x97);
      case kEnd: return Extended(0x9F);
      case kPgUp: return Extended(0x99);
      case kPgDn: return Extended(0xA1);
      case kIns: return Extended(0xA2);
      case kDel: return Extended(0xA3);
      default: break;
    }
    if (key.scan >= kF1 && key.scan <= kF10) return Extended(static_cast<Byte>(0x68 + key.scan - kF1));
    return std::nullopt;
  }
  const Byte c = key.code;
  if (c == kEnter) return Extended(0x1C);
  if (c == kBackspace) return Extended(0x0E);
  if (c == kTab) return Extended(0xA5);
  if (c >= '1' && c <= '9') return Extended(static_cast<Byte>(0x78 + c - '1'));
  if (c == '0') return Extended(0x81);
  if (c == '-') return Extended(0x82);
  if (c == '=') return Extended(0x83);
  const Byte lower = (c >= 'A' && c <= 'Z') ? static_cast<Byte>(c - 'A' + 'a') : c;
  for (std::size_t i = 0; kRows[i] != '\0'; ++i) {
    if (kRows[i] == 'X' || kRows[i] == '\r') continue;  // places of keys that are no characters here
    if (static_cast<Byte>(kRows[i]) == lower) return Extended(static_cast<Byte>(0x10 + i));
  }
  return std::nullopt;
}

std::optional<Key> DecodeTtyBytes(std::string_view bytes, bool utf8) {
  if (bytes.empty()) return std::nullopt;
  if (bytes[0] == 0x1B) {
    // ESC before a whole sequence is the prefix form of Alt: ESC ESC [ B is Alt+Down.
    if (bytes.size() > 2 && bytes[1] == 0x1B && (bytes[2] == '[' || bytes[2] == 'O')) {
      auto key = DecodeTtyBytes(bytes.substr(1), utf8);
      return key ? WithAlt(*key) : std::nullopt;
    }
    if (bytes.size() == 1 || bytes[1] == 0x1B) return Char(kEsc);
    // Nothing after "[" or "O": Alt with that key, not the start of a sequence.
    if (bytes.size() == 2 && (bytes[1] == '[' || bytes[1] == 'O')) return WithAlt(Char(static_cast<Byte>(bytes[1])));
    if (bytes[1] == '[' || bytes[1] == 'O') return DecodeEscapeSequence(bytes.substr(1));
    auto key = DecodeTtyBytes(bytes.substr(1), utf8);
    return key ? WithAlt(*key) : std::nullopt;
  }
  if (!utf8) {
    auto b = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() != 1 || b >= 0x80) return std::nullopt;
    return DecodeCharacter(b);
  }
  // One character that fills the bytes exactly.
  auto character = LeadingUtf8Character(bytes);
  if (!character || character->length != bytes.size()) return std::nullopt;
  return DecodeCharacter(character->code_point);
}

}  // namespace vek
