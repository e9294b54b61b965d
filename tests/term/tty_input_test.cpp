#include "platform/term/keys/tty_input.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/term/keys/key_decoding.h"
#include "platform/term/terminal_session.h"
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
      // Replies to a program's queries: no letter of them is a key.
      {"colour reply ended by ST", "\033]11;rgb:dddd/dddd/dddd\033\\d", {std::nullopt, Char('d')}},
      {"colour reply ended by BEL", "\033]10;rgb:0000/0000/0000\ad", {std::nullopt, Char('d')}},
      {"DCS answer", "\033P1$r0;1m\033\\x", {std::nullopt, Char('x')}},
      {"APC", "\033_Gi=31;OK\033\\x", {std::nullopt, Char('x')}},
      {"PM", "\033^private\033\\x", {std::nullopt, Char('x')}},
      {"SOS", "\033Xstart of string\033\\x", {std::nullopt, Char('x')}},
      {"string cancelled by CAN", "\033]0;title\x18q", {std::nullopt, Char('q')}},
      {"string cut short by a key", "\033]0;tit\033[A", {std::nullopt, Extended(kUp)}},
      {"string past the longest kept", "\033]0;" + std::string(5000, 'd') + "\033\\q", {std::nullopt, Char('q')}},
      {"Alt with a string's introducer alone", "\033]", {Extended(0x1B)}},
      {"stray end of a paste", "\033[201~q", {std::nullopt, Char('q')}},
      // rxvt's forms: Shift with the cursor keys and "$", Ctrl with SS3 and "^".
      {"rxvt Shift+Up", "\033[a", {Extended(kUp)}},
      {"rxvt Shift+Left", "\033[d", {Extended(kLeft)}},
      {"rxvt Ctrl+Down", "\033Ob", {Extended(kDown)}},
      {"rxvt Ctrl+Right", "\033Oc", {Extended(kRight)}},
      {"rxvt Shift+Home takes no letter after it", "\033[7$x", {Extended(kHome), Char('x')}},
      {"rxvt Shift+Del", "\033[3$", {Extended(kDel)}},
      {"rxvt Ctrl+Del", "\033[3^", {Extended(kDel)}},
      {"rxvt Ctrl+Shift+Del", "\033[3@", {Extended(kDel)}},
      {"rxvt Ctrl+F1", "\033[11^", {Extended(kF1)}},
      {"Shift+Tab", "\033[Z", {Extended(kBackTab)}},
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
  reader.AddKeyString("\033[25~", Extended(kF1 + 4));
  reader.AddKeyString("\033OA", Extended(kDown));
  reader.AddKeyString("x", Extended(kF1 + 1));  // not a sequence: x stays x
  EXPECT_EQ(reader.Decode("\033[25~"), Extended(kF1 + 4));
  EXPECT_EQ(reader.Decode("\033OA"), Extended(kDown));
  EXPECT_EQ(reader.Decode("x"), Char('x'));
  EXPECT_EQ(reader.Decode("\033[A"), Extended(kUp));
  // The application keypad stays the keypad, whatever the description calls its keys.
  reader.AddKeyString("\033Oq", Extended(kEnd));
  reader.AddKeyString("\033OM", Char(kEnter));
  EXPECT_EQ(reader.Decode("\033Oq"), Char('1'));
  EXPECT_EQ(reader.Decode("\033OM"), Char(kEnter));
}

// Every byte of a key is awaited as long as the Esc delay, so a key split by a slow
// link at any byte stays one key; a longer pause splits it.
TEST_F(TtyInputTest, AKeySplitAtAnyByteBelowTheDelayStaysOneKey) {
  constexpr int kDelayMs = 400;
  constexpr int kGapMs = 120;
  struct Split {
    std::string bytes;
    Key key;
  };
  const Split kKeys[] = {
      {"\033[B", Extended(kDown)},        {"\033OB", Extended(kDown)},       {"\033[1;5D", Extended(kLeft)},
      {"\033[3;2~", Extended(kDel)},      {"\033[5;3~", Extended(0x99)},     {"\033[<0;12;5M", Click(5, 12)},
      {"\033\033[B", Extended(0xA0)},     {"\033[7$", Extended(kHome)},      {"\xC3\xA4", Char(0x84)},
  };
  for (const Split& k : kKeys) {
    for (std::size_t at = 1; at < k.bytes.size(); ++at) {
      SCOPED_TRACE(k.bytes.substr(1) + " split after " + std::to_string(at));
      TtyKeyReader reader(true, kDelayMs);
      Type(k.bytes.substr(0, at));
      std::thread typist([this, &k, at] {
        usleep(kGapMs * 1000);
        Type(k.bytes.substr(at) + "z");
      });
      std::optional<Key> key;
      const TtyRead got = Read(reader, key);
      typist.join();
      ASSERT_EQ(got, TtyRead::kKey);
      EXPECT_EQ(*key, k.key);
      ASSERT_EQ(Read(reader, key), TtyRead::kKey);
      EXPECT_EQ(*key, Char('z'));
    }
  }
  // A reply split as slowly is still taken whole.
  TtyKeyReader reader(true, kDelayMs);
  Type("\033]11;rgb:dd");
  std::thread typist([this] {
    usleep(kGapMs * 1000);
    Type("dd/dddd/dddd\033");
    usleep(kGapMs * 1000);
    Type("\\z");
  });
  std::optional<Key> key;
  EXPECT_EQ(Read(reader, key), TtyRead::kNoKey);
  typist.join();
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Char('z'));
}

// ESCDELAY as curses reads it; empty is the default, as unset is, not 0 ms.
TEST_F(TtyInputTest, TheEscDelayComesFromEscdelay) {
  const char* const before = std::getenv("ESCDELAY");
  const std::string saved = before != nullptr ? before : "";
  const std::pair<const char*, int> kCases[] = {
      {nullptr, 25}, {"", 25}, {"0", 0}, {"8", 8}, {"300", 300}, {"-5", 0}, {"99999", 10000},
  };
  for (const auto& [value, delay] : kCases) {
    SCOPED_TRACE(value != nullptr ? std::string("\"") + value + "\"" : std::string("unset"));
    if (value != nullptr) {
      setenv("ESCDELAY", value, 1);
    } else {
      unsetenv("ESCDELAY");
    }
    EXPECT_EQ(TerminalSession::EscapeDelayFromEnvironment(), delay);
  }
  // So with ESCDELAY empty, Esc and "[B" 8 ms apart are Down.
  setenv("ESCDELAY", "", 1);
  TtyKeyReader reader(true, TerminalSession::EscapeDelayFromEnvironment());
  Type("\033");
  std::thread typist([this] {
    usleep(8000);
    Type("[B");
  });
  std::optional<Key> key;
  const TtyRead got = Read(reader, key);
  typist.join();
  ASSERT_EQ(got, TtyRead::kKey);
  EXPECT_EQ(*key, Extended(kDown));
  if (before != nullptr) {
    setenv("ESCDELAY", saved.c_str(), 1);
  } else {
    unsetenv("ESCDELAY");
  }
}

TEST_F(TtyInputTest, APauseLongerThanTheDelaySplitsAKey) {
  TtyKeyReader reader(true, 30);
  Type("\033[");
  std::thread typist([this] {
    usleep(200000);
    Type("B");
  });
  std::optional<Key> key;
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Extended(0x1A));  // Alt+[
  typist.join();
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Char('B'));
}

// A bracketed paste is one key, its text kept for whoever wants it: as CP437, line
// ends and controls as they came; what the markers would make keys of is text.
TEST_F(TtyInputTest, ABracketedPasteIsOneKeyWithItsText) {
  struct Pasted {
    const char* name;
    std::string bytes;
    Text text;
  };
  const Pasted kCases[] = {
      {"text and line ends", "\033[200~C:\\GAMES\r\nb\033[201~", "C:\\GAMES\r\nb"},
      {"sequences inside are text", "\033[200~\033[B\033[20x\033[201~", "\033[B\033[20x"},
      {"UTF-8 as CP437, the rest left out", "\033[200~\xC3\xA4\xE2\x82\xAC\xC2\x85z\033[201~", "\x84z"},
      {"empty", "\033[200~\033[201~", ""},
      {"past the longest kept", "\033[200~" + std::string(20000, 'a') + "\033[201~", std::string(kLongestPaste, 'a')},
  };
  for (const Pasted& c : kCases) {
    SCOPED_TRACE(c.name);
    TtyKeyReader reader(true, kEscapeDelayMs);
    std::thread typist([this, &c] { Type(c.bytes + "q"); });
    std::optional<Key> key;
    ASSERT_EQ(Read(reader, key), TtyRead::kKey);
    EXPECT_EQ(*key, Extended(kPaste));
    EXPECT_EQ(reader.TakePaste(), c.text);
    EXPECT_EQ(reader.TakePaste(), "");
    typist.join();
    ASSERT_EQ(Read(reader, key), TtyRead::kKey);
    EXPECT_EQ(*key, Char('q'));
  }
}

// A paste whose end marker is lost ends at a pause of half a second; what is typed
// after that is typed again.
TEST_F(TtyInputTest, APasteWithoutItsEndEndsAtAPause) {
  TtyKeyReader reader(true, kEscapeDelayMs);
  Type("\033[200~abc");
  std::thread typist([this] {
    usleep(800000);
    Type("q");
  });
  std::optional<Key> key;
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Extended(kPaste));
  EXPECT_EQ(reader.TakePaste(), "abc");
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Char('q'));
  typist.join();
}

// Typed ahead during a pause, at most kMostWaiting bytes wait; the rest is dropped
// and said so once, and what comes after the pause is read again.
TEST_F(TtyInputTest, WhatWaitsIsBounded) {
  TtyKeyReader reader(true, kEscapeDelayMs);
  std::atomic<bool> written{false};
  std::thread typist([this, &written] {
    const std::string burst(64 * 1024, 'a');
    for (int i = 0; i < 16; ++i) Type(burst);
    written = true;
  });
  std::atomic<bool> given_up{false};
  {
    const test_support::Deadline deadline(std::chrono::seconds(10), "the burst to be read", [&] { given_up = true; });
    while (!written && !given_up) reader.WaitUntil(MonotonicNowNs() + 10'000'000);
  }
  typist.join();
  reader.WaitUntil(MonotonicNowNs() + 10'000'000);
  EXPECT_EQ(reader.Waiting(), TtyKeyReader::kMostWaiting);
  EXPECT_TRUE(reader.TakeOverflow());
  EXPECT_FALSE(reader.TakeOverflow());
  Type("\r");
  std::optional<Key> key;
  for (std::size_t i = 0; i < TtyKeyReader::kMostWaiting; ++i) {
    ASSERT_EQ(Read(reader, key), TtyRead::kKey);
    ASSERT_EQ(*key, Char('a')) << i;
  }
  ASSERT_EQ(Read(reader, key), TtyRead::kKey);
  EXPECT_EQ(*key, Char(kEnter));
  EXPECT_FALSE(reader.TakeOverflow());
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
