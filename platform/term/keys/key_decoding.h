#pragma once
// Turning what the terminal delivers into PC keys. Pure functions, so they are
// tested without a terminal.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/kit/keys.h"

namespace vek {

// A typed character (Unicode). Enter, Esc and Backspace get their PC codes; other
// non-ASCII characters go through the CP437 table; the rest give no key.
std::optional<Key> DecodeCharacter(char32_t character);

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

// ESC and one of these starts a terminal string (OSC, DCS, SOS, PM, APC), a reply
// to a query no key is made of.
bool StartsTerminalString(char byte);

// The longest terminal string kept; a longer one is still read to its end.
constexpr std::size_t kLongestString = 256;

// Follows a terminal string, from the byte after its introducer, to its end: ST
// (ESC \), BEL, or CAN or SUB, which cancel it.
class StringGatherer {
 public:
  enum class Step {
    kMore,
    kDone,     // the byte ended the string
    kNotPart,  // ESC and this byte: the ESC ended the string, and both begin what follows
  };
  Step Add(char byte);
  // Empty for a string that grew past kLongestString.
  std::string_view Kept() const { return too_long_ ? std::string_view() : std::string_view(text_); }

 private:
  std::string text_;
  bool escape_ = false;
  bool too_long_ = false;
};

// The bracketed paste's markers, without their ESC.
constexpr std::string_view kPasteStart = "[200~";
constexpr std::string_view kPasteEnd = "[201~";
// The most characters of one paste kept; the rest is read and dropped.
constexpr std::size_t kLongestPaste = 4096;

// A paste's bytes (UTF-8 when utf8) as CP437 text: controls and line ends kept as
// they came, characters CP437 lacks, C1 controls and broken bytes left out.
Text PastedText(std::string_view bytes, bool utf8);

// The longest sequence kept; a longer one is read to its end and dropped whole.
constexpr std::size_t kLongestSequence = 64;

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
