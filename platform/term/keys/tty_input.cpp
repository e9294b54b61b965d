#include "platform/term/keys/tty_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/term/keys/key_decoding.h"
#include "platform/term/terminal_restore.h"

namespace vek {

namespace {

constexpr std::int64_t kNsPerMs = 1000000;

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resize_count = 0;
struct sigaction before_watching {};
bool watching = false;
// The handler also writes a byte here, so a resize that comes just before the
// reader starts to wait still wakes it.
int wake_pipe[2] = {-1, -1};

extern "C" void OnResize(int) {
  const int saved_errno = errno;
  resized = 1;
  resize_count = resize_count + 1;
  if (wake_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

void DrainWakePipe() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

int MillisecondsUntil(std::int64_t deadline_ns) {
  const std::int64_t left = deadline_ns - MonotonicNowNs();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>((left + kNsPerMs - 1) / kNsPerMs, 1000000));
}

}  // namespace

void TtyKeyReader::AddKeyString(std::string text, Key key) {
  if (text.size() < 2 || text[0] != '\033') return;  // plain characters are decoded as such
  if (IsApplicationKeypadSequence(text)) return;
  key_strings_.emplace_back(std::move(text), key);
}

// What standard input holds within timeout_ms (-1: however long it takes), queued
// with the time it came. poll returns on a signal whatever SA_RESTART says, so a
// stop and continue is seen at once, and a resize through the wake pipe.
// Bytes that were waiting already came at some time since the terminal was last
// seen empty: a byte joins the one before it when it may have come within the wait
// after it, so a sequence read late stays together.
TtyRead TtyKeyReader::Fill(int timeout_ms) {
  pollfd fds[2] = {{0, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  const nfds_t count = wake_pipe[0] >= 0 ? 2 : 1;
  int ready = poll(fds, count, 0);
  std::int64_t came_at = looked_empty_ns_;
  if (ready == 0) {
    looked_empty_ns_ = MonotonicNowNs();
    if (timeout_ms != 0) ready = poll(fds, count, timeout_ms);
    came_at = MonotonicNowNs();
    if (ready == 0) looked_empty_ns_ = came_at;
  }
  if (ready < 0) return errno == EINTR ? TtyRead::kInterrupted : TtyRead::kFailed;
  if (ready == 0) return TtyRead::kNoKey;
  if (wake_pipe[0] >= 0 && (fds[1].revents & POLLIN) != 0) {
    DrainWakePipe();
    return TtyRead::kInterrupted;
  }
  char bytes[256];
  const ssize_t n = read(0, bytes, sizeof bytes);
  if (n > 0) {
    const std::int64_t read_at = MonotonicNowNs();
    for (ssize_t i = 0; i < n; ++i) {
      // What is typed ahead past the most that may wait is dropped, as the PC's
      // keyboard buffer drops it, and the bell says so.
      if (pending_.size() >= kMostWaiting) {
        overflowed_ = true;
        continue;
      }
      pending_.push_back(Arrived{bytes[i], came_at, read_at});
    }
    return TtyRead::kKey;
  }
  if (n < 0 && errno == EINTR) return TtyRead::kInterrupted;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    // Left non-blocking by a program: the terminal is there, only its mode is wrong.
    terminal_restore::MakeBlocking();
    return TtyRead::kInterrupted;
  }
  if (n == 0) errno = EIO;  // the other side of the tty is gone
  return TtyRead::kFailed;
}

TtyRead TtyKeyReader::WaitUntil(std::int64_t deadline_ns) {
  for (;;) {
    const int timeout = MillisecondsUntil(deadline_ns);
    if (timeout == 0) return TtyRead::kNoKey;
    const TtyRead got = Fill(timeout);
    if (got == TtyRead::kFailed) return got;
  }
}

TtyRead TtyKeyReader::NextByte(Arrived& byte) {
  while (pending_.empty()) {
    const TtyRead got = Fill(-1);
    if (got != TtyRead::kKey) return got;
  }
  byte = pending_.front();
  pending_.pop_front();
  last_ns_ = byte.latest_ns;
  return TtyRead::kKey;
}

// The next byte when it came within wait_ms of the last one taken. Within a key a
// signal does not end the wait: the key's bytes stay one key, and the resize is
// seen after it.
bool TtyKeyReader::NextByteWithin(int wait_ms, Arrived& byte) {
  const std::int64_t until_ns = last_ns_ + wait_ms * kNsPerMs;
  while (pending_.empty()) {
    const TtyRead got = Fill(MillisecondsUntil(until_ns));
    if (got == TtyRead::kNoKey || got == TtyRead::kFailed) return false;
  }
  if (pending_.front().earliest_ns > until_ns) return false;
  byte = pending_.front();
  pending_.pop_front();
  last_ns_ = byte.latest_ns;
  return true;
}

// Esc joins the next byte only when that came within the Esc delay of it: an Esc
// typed ahead during an animation stays Esc, whatever follows later. So does every
// further byte of a sequence, however slow the link that brings it.
TtyKeyReader::Gathered TtyKeyReader::GatherEscape(std::string& bytes) {
  Arrived next;
  if (!NextByteWithin(escape_delay_ms_, next)) return Gathered::kKey;  // a lone Esc
  if (next.byte == '\033') {
    // ESC and a whole sequence at once is the prefix form of Alt; else two Escs.
    Arrived third;
    if (NextByteWithin(escape_delay_ms_, third)) {
      if (third.byte == '[' || third.byte == 'O') {
        bytes += next.byte;
        return GatherSequence(third, bytes);
      }
      pending_.push_front(third);
    }
    pending_.push_front(next);
    return Gathered::kKey;
  }
  if (StartsTerminalString(next.byte) && GatherString()) return Gathered::kNoKey;
  if (next.byte != '[' && next.byte != 'O') {
    // Esc with another key at once is that key with Alt held.
    bytes += next.byte;
    if (utf8_) GatherCharacter(next, bytes);
    return Gathered::kKey;
  }
  return GatherSequence(next, bytes);
}

// A control sequence to its final byte, however long; kNoKey when it was too long
// to be any key and is dropped whole.
TtyKeyReader::Gathered TtyKeyReader::GatherSequence(const Arrived& introducer, std::string& bytes) {
  SequenceGatherer sequence;
  sequence.Add(introducer.byte);
  for (;;) {
    Arrived byte;
    if (!NextByteWithin(escape_delay_ms_, byte)) break;
    const SequenceGatherer::Step step = sequence.Add(byte.byte);
    if (step == SequenceGatherer::Step::kNotPart) {
      pending_.push_front(byte);
      break;
    }
    if (step == SequenceGatherer::Step::kDone) break;
  }
  if (sequence.Sequence().empty()) return Gathered::kNoKey;
  bytes += sequence.Sequence();
  return Gathered::kKey;
}

// After ESC and a string's introducer: a string goes on at once and is taken whole,
// to its end or to a pause of the Esc delay; true when there was one. Alone, the
// introducer is a key typed with Alt.
bool TtyKeyReader::GatherString() {
  Arrived byte;
  if (!NextByteWithin(escape_delay_ms_, byte)) return false;
  StringGatherer string;
  Arrived escape;
  for (;;) {
    const StringGatherer::Step step = string.Add(byte.byte);
    if (step == StringGatherer::Step::kDone) return true;
    if (step == StringGatherer::Step::kNotPart) {
      pending_.push_front(byte);
      pending_.push_front(escape);
      return true;
    }
    if (byte.byte == '\033') escape = byte;
    if (!NextByteWithin(escape_delay_ms_, byte)) return true;
  }
}

// A bracketed paste's text up to its end marker. A paste arrives at the speed of the
// link; a lost end marker ends it at a pause of half a second.
void TtyKeyReader::GatherPaste() {
  constexpr std::string_view kEnd = "\033[201~";
  // Four bytes make a character at most.
  constexpr std::size_t kLongestBytes = kLongestPaste * 4;
  std::string bytes;
  auto keep = [&bytes](std::string_view part) {
    if (bytes.size() < kLongestBytes) bytes += part.substr(0, kLongestBytes - bytes.size());
  };
  std::size_t matched = 0;
  Arrived byte;
  while (NextByteWithin(std::max(escape_delay_ms_, kPasteByteWaitMs), byte)) {
    if (byte.byte == kEnd[matched]) {
      if (++matched == kEnd.size()) break;
      continue;
    }
    keep(kEnd.substr(0, matched));
    matched = byte.byte == kEnd[0] ? 1 : 0;
    if (matched == 0) keep(std::string_view(&byte.byte, 1));
  }
  paste_ = PastedText(bytes, utf8_);
}

// The rest of the UTF-8 character whose lead byte is lead.
void TtyKeyReader::GatherCharacter(const Arrived& lead, std::string& bytes) {
  const auto first = static_cast<unsigned char>(lead.byte);
  if (first < 0xC0) return;
  const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
  const std::size_t start = bytes.size() - 1;
  Arrived byte;
  while (bytes.size() - start < length && NextByteWithin(escape_delay_ms_, byte)) {
    if ((static_cast<unsigned char>(byte.byte) & 0xC0) != 0x80) {
      pending_.push_front(byte);
      return;
    }
    bytes += byte.byte;
  }
}

std::optional<Key> TtyKeyReader::Decode(std::string_view bytes) const {
  for (const auto& [text, key] : key_strings_) {
    if (text == bytes) return key;
  }
  return DecodeTtyBytes(bytes, utf8_);
}

TtyRead TtyKeyReader::Read(std::optional<Key>& key) {
  Arrived first;
  const TtyRead got = NextByte(first);
  if (got != TtyRead::kKey) return got;
  std::string bytes(1, first.byte);
  if (first.byte == '\033') {
    if (GatherEscape(bytes) == Gathered::kNoKey) return TtyRead::kNoKey;
    const std::string_view sequence = std::string_view(bytes).substr(1);
    if (sequence == kPasteStart) {
      GatherPaste();
      key = keys::Extended(keys::kPaste);
      return TtyRead::kKey;
    }
    if (sequence == kPasteEnd) return TtyRead::kNoKey;  // the end of a paste cut short
  } else if (utf8_) {
    GatherCharacter(first, bytes);
  }
  key = Decode(bytes);
  return key ? TtyRead::kKey : TtyRead::kNoKey;
}

Text TtyKeyReader::TakePaste() {
  Text text = std::move(paste_);
  paste_.clear();
  return text;
}

bool TtyKeyReader::TakeOverflow() {
  const bool overflowed = overflowed_;
  overflowed_ = false;
  return overflowed;
}

void WatchResizes() {
  if (watching) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  // Restarted, so no other call of the shell fails for a resize; the key reader
  // waits in poll, which returns on it all the same.
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &before_watching);
  watching = true;
}

void StopWatchingResizes() {
  if (!watching) return;
  sigaction(SIGWINCH, &before_watching, nullptr);
  watching = false;
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int ResizeCount() { return resize_count; }

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace vek
