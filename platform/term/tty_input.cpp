#include "platform/term/tty_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/term/key_decoding.h"
#include "platform/term/terminal_restore.h"

namespace vek {

namespace {

// Bytes of an escape sequence still to come arrive together; this bounds the wait.
constexpr int kSequenceByteWaitMs = 25;
constexpr std::size_t kLongestSequence = 16;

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

// One byte of standard input within timeout_ms (-1: however long it takes). poll
// returns on a signal whatever SA_RESTART says, so a stop and continue is seen at
// once, and a resize through the wake pipe.
TtyRead ReadByte(int timeout_ms, char& byte) {
  pollfd fds[2] = {{0, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  const int ready = poll(fds, wake_pipe[0] >= 0 ? 2 : 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? TtyRead::kInterrupted : TtyRead::kFailed;
  if (ready == 0) return TtyRead::kNoKey;
  if (wake_pipe[0] >= 0 && (fds[1].revents & POLLIN) != 0) {
    DrainWakePipe();
    return TtyRead::kInterrupted;
  }
  for (;;) {
    const ssize_t n = read(0, &byte, 1);
    if (n == 1) return TtyRead::kKey;
    if (n < 0 && errno == EINTR) return TtyRead::kInterrupted;
    if (n == 0) errno = EIO;  // the other side of the tty is gone
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Left non-blocking by a program: the terminal is there, only its mode is wrong.
      terminal_restore::MakeBlocking();
      return TtyRead::kInterrupted;
    }
    return TtyRead::kFailed;
  }
}

bool SequenceByte(char byte) { return byte >= 0x20 && byte <= 0x7E; }

}  // namespace

void TtyKeyReader::AddKeyString(std::string text, int code) {
  if (text.size() < 2 || text[0] != '\033') return;  // plain characters are decoded as such
  key_strings_.emplace_back(std::move(text), code);
}

TtyRead TtyKeyReader::NextByte(int timeout_ms, char& byte) {
  if (!pending_.empty()) {
    byte = pending_.front();
    pending_.pop_front();
    return TtyRead::kKey;
  }
  return ReadByte(timeout_ms, byte);
}

// Within a key a signal does not end the wait: the key's bytes stay one key, and
// the resize is seen after it.
TtyRead TtyKeyReader::NextByteOfKey(int timeout_ms, char& byte) {
  for (;;) {
    const TtyRead got = NextByte(timeout_ms, byte);
    if (got != TtyRead::kInterrupted) return got;
  }
}

void TtyKeyReader::GatherEscape(std::string& bytes) {
  char byte = 0;
  TtyRead got = NextByteOfKey(escape_delay_ms_, byte);
  if (got != TtyRead::kKey) return;  // a lone Esc
  if (byte == '\033') {
    // Esc Esc is two Escs.
    pending_.push_front(byte);
    return;
  }
  bytes += byte;
  if (byte != '[' && byte != 'O') {
    // Esc with another key at once is that key with Alt held.
    if (utf8_) GatherCharacter(bytes);
    return;
  }
  while (!EscapeSequenceComplete(std::string_view(bytes).substr(1)) && bytes.size() < kLongestSequence) {
    if (NextByteOfKey(kSequenceByteWaitMs, byte) != TtyRead::kKey) return;
    if (!SequenceByte(byte)) {
      pending_.push_front(byte);
      return;
    }
    bytes += byte;
  }
}

// The rest of the UTF-8 character whose lead byte ends bytes.
void TtyKeyReader::GatherCharacter(std::string& bytes) {
  const auto lead = static_cast<unsigned char>(bytes.back());
  if (lead < 0xC0) return;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  const std::size_t start = bytes.size() - 1;
  char byte = 0;
  while (bytes.size() - start < length && NextByteOfKey(kSequenceByteWaitMs, byte) == TtyRead::kKey) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
      pending_.push_front(byte);
      return;
    }
    bytes += byte;
  }
}

std::optional<Key> TtyKeyReader::Decode(std::string_view bytes) const {
  for (const auto& [text, code] : key_strings_) {
    if (text == bytes) return DecodeCursesKey(true, code);
  }
  return DecodeTtyBytes(bytes, utf8_);
}

TtyRead TtyKeyReader::Read(std::optional<Key>& key) {
  char byte = 0;
  const TtyRead got = NextByte(-1, byte);
  if (got != TtyRead::kKey) return got;
  std::string bytes(1, byte);
  if (byte == '\033') {
    GatherEscape(bytes);
  } else if (utf8_) {
    GatherCharacter(bytes);
  }
  key = Decode(bytes);
  return key ? TtyRead::kKey : TtyRead::kNoKey;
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
