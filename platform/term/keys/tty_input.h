#pragma once
// Keys read from the terminal itself, for both back ends (curses reads none): the
// bytes of standard input, with the waits an escape sequence needs, the key strings
// the terminal's description names, terminal strings and pastes taken whole.
// Resizes are noticed through SIGWINCH.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/types.h"
#include "platform/host/steady_clock.h"
#include "platform/kit/keys.h"

namespace vek {

enum class TtyRead { kKey, kNoKey, kInterrupted, kFailed };

class TtyKeyReader {
 public:
  TtyKeyReader(bool utf8, int escape_delay_ms) : utf8_(utf8), escape_delay_ms_(escape_delay_ms) {}

  // A key string of the terminal description (ESC O P) and the key it stands for
  // (F1); such strings are matched before the common forms.
  void AddKeyString(std::string text, Key key);

  // Waits for the next key. kKey: key is set. kNoKey: bytes came that are no key
  // (an unknown sequence, a release of the mouse). kInterrupted: a signal came
  // first (a resize, a continue after a stop). kFailed: the terminal cannot be read.
  TtyRead Read(std::optional<Key>& key);

  // Sleeps until deadline_ns (MonotonicNowNs) and queues what is typed meanwhile
  // with the time it came, for Read: a pause reads the terminal, so the Esc delay
  // is measured between the keys' arrival, not their reading. kFailed: the
  // terminal cannot be read, and the wait ended early.
  TtyRead WaitUntil(std::int64_t deadline_ns);

  // The key of one key's bytes, as Read gathers them.
  std::optional<Key> Decode(std::string_view bytes) const;

  // The text of the bracketed paste Read last gave as the key kPaste, in CP437
  // (PastedText); empty once taken.
  Text TakePaste();

  // The most bytes that wait to be read as keys: typed ahead during a pause, or
  // pasted without markers. Bytes past it are dropped.
  static constexpr std::size_t kMostWaiting = 4096;
  std::size_t Waiting() const { return pending_.size(); }
  // True once after bytes were dropped for want of room.
  bool TakeOverflow();

 private:
  // When a byte came: between these two times (the same when it woke a wait).
  struct Arrived {
    char byte = 0;
    std::int64_t earliest_ns = 0;
    std::int64_t latest_ns = 0;
  };
  enum class Gathered { kKey, kNoKey };
  static constexpr int kPasteByteWaitMs = 500;
  TtyRead Fill(int timeout_ms);
  TtyRead NextByte(Arrived& byte);
  bool NextByteWithin(int wait_ms, Arrived& byte);
  Gathered GatherEscape(std::string& bytes);
  Gathered GatherSequence(const Arrived& introducer, std::string& bytes);
  bool GatherString();
  void GatherPaste();
  void GatherCharacter(const Arrived& lead, std::string& bytes);

  bool utf8_;
  int escape_delay_ms_;
  std::deque<Arrived> pending_;  // read ahead, with the time each byte came
  std::int64_t looked_empty_ns_ = 0;  // when standard input last held nothing
  std::int64_t last_ns_ = 0;  // when the byte last taken came, at the latest
  Text paste_;
  bool overflowed_ = false;
  std::vector<std::pair<std::string, Key>> key_strings_;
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
