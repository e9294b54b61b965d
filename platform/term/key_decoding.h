#pragma once
// Turning what the terminal delivers into PC keys. Pure functions, so they are
// tested without a terminal.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kit/keys.h"

namespace vek {

// A typed character (Unicode). Enter, Esc and Backspace get their PC codes; other
// non-ASCII characters go through the CP437 table; the rest give no key.
std::optional<Key> DecodeCharacter(char32_t character);

// A key code as ncurses reports it for get_wch: a function key (KEY_UP, KEY_F(1) ...)
// when function_key is true, else a character.
std::optional<Key> DecodeCursesKey(bool function_key, int value);

// An escape sequence the terminal description did not name, without its leading
// ESC: "[1~" is Home, "OA" is Up. Modifiers ("[1;5A") are ignored.
std::optional<Key> DecodeEscapeSequence(std::string_view sequence);

// ESC O and one of M, j .. y: the keypad in application mode, whose keys are the
// characters the PC gives with NumLock on, whatever a description calls them
// (some name ESC O q the keypad's lower left, kc1).
bool IsApplicationKeypadSequence(std::string_view bytes);

// A key typed with Alt held, which terminals send as ESC and then the key: the PC
// keyboard gives it as an extended key with the Alt scan code (Alt+X is 0, 2Dh).
// Keys the PC keyboard has no Alt code for give no key.
std::optional<Key> WithAlt(Key key);

// The bytes of one key read straight from the tty: a character (UTF-8 when utf8),
// a lone ESC, an escape sequence, or ESC and a character (an Alt key).
std::optional<Key> DecodeTtyBytes(std::string_view bytes, bool utf8);

// A mouse report in the SGR form, without its ESC: "[<0;12;5M" is a click of the
// left button at column 12, row 5; "[<64;1;1M" and "[<65;1;1M" the wheel.
std::optional<Key> DecodeMouseSequence(std::string_view sequence);

// True when a CSI or SS3 sequence (without its ESC) is complete.
bool EscapeSequenceComplete(std::string_view sequence);

// The longest sequence kept; a longer one is read to its end and dropped whole.
constexpr std::size_t kLongestSequence = 64;
// Bytes of an escape sequence still to come arrive together; this bounds the wait.
constexpr int kSequenceByteWaitMs = 25;

// Follows a control sequence, from the "[" or "O" after its ESC, byte by byte to its
// final byte, whatever its length: its bytes never become keys. The old mouse report
// ("[M" and three bytes of any value) is taken whole too.
class SequenceGatherer {
 public:
  enum class Step {
    kMore,     // the byte belongs to the sequence, which goes on
    kDone,     // the byte ended the sequence
    kNotPart,  // the byte is no part of it (a control, a character past ASCII)
  };
  Step Add(char byte);
  // Without its ESC; empty for a sequence that grew past kLongestSequence.
  std::string_view Sequence() const { return too_long_ ? std::string_view() : std::string_view(sequence_); }

 private:
  std::string sequence_;
  bool started_ = false;
  bool too_long_ = false;
};

}  // namespace vek
