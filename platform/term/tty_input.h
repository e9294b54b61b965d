#pragma once
// Keys read from the terminal itself, without curses: the bytes of standard input,
// with the waits an escape sequence needs, and the key strings the terminal's
// description names. Resizes are noticed through SIGWINCH.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kit/keys.h"

namespace vek {

enum class TtyRead { kKey, kNoKey, kInterrupted, kFailed };

class TtyKeyReader {
 public:
  TtyKeyReader(bool utf8, int escape_delay_ms) : utf8_(utf8), escape_delay_ms_(escape_delay_ms) {}

  // A key string of the terminal description (ESC O P) and the curses key code it
  // stands for (KEY_F(1)); such strings are matched before the common forms.
  void AddKeyString(std::string text, int code);

  // Waits for the next key. kKey: key is set. kNoKey: bytes came that are no key
  // (an unknown sequence, a release of the mouse). kInterrupted: a signal came
  // first (a resize, a continue after a stop). kFailed: the terminal cannot be read.
  TtyRead Read(std::optional<Key>& key);

  // The key of one key's bytes, as Read gathers them.
  std::optional<Key> Decode(std::string_view bytes) const;

 private:
  TtyRead NextByte(int timeout_ms, char& byte);
  TtyRead NextByteOfKey(int timeout_ms, char& byte);
  void GatherEscape(std::string& bytes);
  void GatherCharacter(std::string& bytes);

  bool utf8_;
  int escape_delay_ms_;
  std::deque<char> pending_;  // read ahead, belonging to the next key
  std::vector<std::pair<std::string, int>> key_strings_;
};

// The terminal changed its size since the last call (SIGWINCH). Watching starts
// with WatchResizes and ends with StopWatchingResizes.
void WatchResizes();
void StopWatchingResizes();
bool TakeResize();
// How many resizes came since watching started: a size read at one count holds
// until the count changes.
int ResizeCount();

}  // namespace vek
