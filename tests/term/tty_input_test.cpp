#include "platform/term/tty_input.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/deadline.h"

namespace vek {
namespace {

using namespace keys;

constexpr int kEscapeDelayMs = 5;

// Standard input replaced by a pipe the test writes keys into.
class TtyInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(pipe_), 0);
    saved_stdin_ = dup(0);
    ASSERT_GE(saved_stdin_, 0);
    ASSERT_EQ(dup2(pipe_[0], 0), 0);
  }
  void TearDown() override {
    dup2(saved_stdin_, 0);
    close(saved_stdin_);
    close(pipe_[0]);
    if (pipe_[1] >= 0) close(pipe_[1]);
  }
  void Type(const std::string& bytes) { ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void HangUp() {
    close(pipe_[1]);
    pipe_[1] = -1;
  }
  // Every read here ends by itself, at once or on the signal the test sends; one
  // that waits on regardless is given a byte to end it, and fails.
  TtyRead Read(TtyKeyReader& reader, std::optional<Key>& key) {
    const test_support::Deadline deadline(std::chrono::seconds(5), "the key reader to return", [this] {
      if (pipe_[1] >= 0 && write(pipe_[1], "\x7f", 1) != 1) ADD_FAILURE() << "cannot end the read";
    });
    return reader.Read(key);
  }

  int pipe_[2] = {-1, -1};
  int saved_stdin_ = -1;
};

struct Typed {
  const char* name;
  std::string bytes;
  std::vector<std::optional<Key>> keys;  // nullopt: bytes that are no key
};

TEST_F(TtyInputTest, BytesBecomeTheKeysTheyStandFor) {
  const Typed kCases[] = {
      {"lone Esc", "\033", {Char(kEsc)}},
      {"Esc Esc is two", "\033\033", {Char(kEsc), Char(kEsc)}},
      {"Alt+X", "\033x", {Extended(0x2D)}},
      {"Alt with nothing after [", "\033[", {Extended(0x1A)}},
      {"cursor key", "\033[A", {Extended(kUp)}},
      {"keypad form", "\033OB", {Extended(kDown)}},
      {"console F1", "\033[[A", {Extended(kF1)}},
      {"tilde key then a letter", "\033[6~q", {Extended(kPgDn), Char('q')}},
      {"mouse click", "\033[<0;12;5M", {Click(5, 12)}},
      {"unknown sequence dropped whole", "\033[99~a", {std::nullopt, Char('a')}},
      {"UTF-8 character", "\xC3\xA4", {Char(0x84)}},
      {"Alt with a character the PC has no code for", "\033\xC3\xA4z", {std::nullopt, Char('z')}},
      {"Enter", "\r", {Char(kEnter)}},
      {"keypad Enter in application mode", "\033OM", {Char(kEnter)}},
      {"Alt+Down", "\033[1;3B", {Extended(0xA0)}},
      {"Alt+Down, prefix form", "\033\033[B", {Extended(0xA0)}},
      {"Esc Esc and a letter", "\033\033x", {Char(kEsc), Extended(0x2D)}},
      {"old mouse report taken whole", "\033[M ,%a", {Click(5, 12), Char('a')}},
      {"old mouse release taken whole", "\033[M#,%a", {std::nullopt, Char('a')}},
      {"long sequence dropped whole", "\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25~q",
       {std::nullopt, Char('q')}},
  };
  for (const Typed& c : kCases) {
    SCOPED_TRACE(c.name);
    TtyKeyReader reader(true, kEscapeDelayMs);
    Type(c.bytes);
    for (const std::optional<Key>& expected : c.keys) {
      std::optional<Key> key;
      const TtyRead got = Read(reader, key);
      if (expected) {
        ASSERT_EQ(got, TtyRead::kKey);
        EXPECT_EQ(*key, *expected);
      } else {
        EXPECT_EQ(got, TtyRead::kNoKey);
      }
    }
  }
}

// The description's own strings win over the common forms, and name keys those
// forms do not know.
TEST_F(TtyInputTest, KeyStringsOfTheDescriptionComeFirst) {
  TtyKeyReader reader(true, kEscapeDelayMs);
  reader.AddKeyString("\033[25~", KEY_F(5));
  reader.AddKeyString("\033OA", KEY_DOWN);
  reader.AddKeyString("x", KEY_F(2));  // not a sequence: x stays x
  EXPECT_EQ(reader.Decode("\033[25~"), Extended(kF1 + 4));
  EXPECT_EQ(reader.Decode("\033OA"), Extended(kDown));
  EXPECT_EQ(reader.Decode("x"), Char('x'));
  EXPECT_EQ(reader.Decode("\033[A"), Extended(kUp));
  // The application keypad stays the keypad, whatever the description calls its keys.
  reader.AddKeyString("\033Oq", KEY_C1);
  reader.AddKeyString("\033OM", KEY_ENTER);
  EXPECT_EQ(reader.Decode("\033Oq"), Char('1'));
  EXPECT_EQ(reader.Decode("\033OM"), Char(kEnter));
}

TEST_F(TtyInputTest, WithoutUtf8ABytePastAsciiIsNoKey) {
  TtyKeyReader reader(false, kEscapeDelayMs);
  Type("\xC3" "a");
  std::optional<Key> key;
  EXPECT_EQ(Read(reader, key), TtyRead::kNoKey);
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Char('a'));
}

// Keys typed during a pause keep the time they came: Esc and a key typed well
// after it stay two keys, even when both are read only after the pause.
TEST_F(TtyInputTest, EscTypedAheadInAPauseStaysEsc) {
  constexpr int kDelayMs = 25;
  TtyKeyReader reader(true, kDelayMs);
  Type("\033");
  std::thread typist([this] {
    usleep(150000);
    Type("\r");
  });
  EXPECT_EQ(reader.WaitUntil(MonotonicNowNs() + 300'000'000), TtyRead::kNoKey);
  typist.join();
  std::optional<Key> key;
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Char(kEsc));
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Char(kEnter));
  // Together, in one pause, they are still Alt+Enter.
  Type("\033\r");
  EXPECT_EQ(reader.WaitUntil(MonotonicNowNs() + 50'000'000), TtyRead::kNoKey);
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Extended(0x1C));
}

TEST_F(TtyInputTest, AClosedTerminalFails) {
  TtyKeyReader reader(true, kEscapeDelayMs);
  HangUp();
  std::optional<Key> key;
  EXPECT_EQ(Read(reader, key), TtyRead::kFailed);
}

// A resize wakes the waiting reader, also one that comes before it starts to wait,
// and is reported once.
TEST_F(TtyInputTest, AResizeInterruptsTheWait) {
  WatchResizes();
  TtyKeyReader reader(true, kEscapeDelayMs);
  std::optional<Key> key;
  raise(SIGWINCH);
  EXPECT_EQ(Read(reader, key), TtyRead::kInterrupted);
  EXPECT_TRUE(TakeResize());
  EXPECT_FALSE(TakeResize());

  const pthread_t reading = pthread_self();
  std::thread resizer([reading] {
    usleep(50000);
    pthread_kill(reading, SIGWINCH);
  });
  EXPECT_EQ(Read(reader, key), TtyRead::kInterrupted);
  resizer.join();
  EXPECT_TRUE(TakeResize());
  StopWatchingResizes();
}

// A resize inside a key does not split it.
TEST_F(TtyInputTest, AResizeInsideAKeyKeepsItWhole) {
  WatchResizes();
  TtyKeyReader reader(true, 200);
  Type("\033");
  const pthread_t reading = pthread_self();
  std::thread typist([this, reading] {
    usleep(20000);
    pthread_kill(reading, SIGWINCH);
    usleep(20000);
    Type("[B");
  });
  std::optional<Key> key;
  const TtyRead got = Read(reader, key);
  typist.join();
  ASSERT_EQ(got, TtyRead::kKey);
  EXPECT_EQ(*key, Extended(kDown));
  EXPECT_TRUE(TakeResize());
  StopWatchingResizes();
}

}  // namespace
}  // namespace vek
