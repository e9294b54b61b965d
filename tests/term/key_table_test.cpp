// Every key string of many terminal descriptions, as the system's terminfo has
// them, sent to both back ends over a pseudo-terminal: both give the same PC key,
// and the cursor, editing and function keys (with Shift, Ctrl and Alt in the
// description's own forms) give the key they name.
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/term/keys/key_decoding.h"
#include "platform/term/terminal_factory.h"
#include "tests/support/deadline.h"

namespace vek {
namespace {

using namespace keys;

// The walk's terminal types and those users reach the shell from.
const char* const kDescriptions[] = {
    "tmux-256color", "xterm-256color", "screen", "screen-256color", "linux", "xterm", "vt220",
    "rxvt", "rxvt-unicode-256color", "st-256color", "vt100", "vt320", "gnome-256color", "vte-256color",
    "konsole-256color", "kitty", "alacritty", "foot", "putty-256color", "mlterm", "Eterm", "wsvt25",
    "iTerm2.app", "mintty", "ms-terminal",
};

struct KeyString {
  std::string name;
  std::string bytes;
};

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      shown += "\\E";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string Shown(const std::vector<Key>& keys) {
  if (keys.empty()) return "no key";
  std::string shown;
  for (const Key& key : keys) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%02X %02X", shown.empty() ? "" : ", ", key.code, key.scan);
    shown += text;
  }
  return shown;
}

// Every key capability of the description, the extended ones (kUP5 ...) included.
std::vector<KeyString> KeyStringsOf(const char* term) {
  std::vector<KeyString> found;
  int error = 0;
  if (setupterm(term, 1, &error) != OK) return found;
  const TERMTYPE& type = cur_term->type;
  const int standard = type.num_Strings - type.ext_Strings;
  for (int i = 0; i < type.num_Strings; ++i) {
    const char* name = i < standard ? strnames[i] : type.ext_Names[type.ext_Booleans + type.ext_Numbers + (i - standard)];
    const char* value = type.Strings[i];
    if (name == nullptr || name[0] != 'k' || value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') {
      continue;
    }
    // The mouse report's start is no key; the whole report is tested elsewhere.
    if (std::string(name) == "kmous") continue;
    found.push_back({name, value});
  }
  del_curterm(cur_term);
  cur_term = nullptr;
  return found;
}

// The PC key a capability names; nullopt where the name says nothing the PC has a
// key for (F11 and beyond, keys of other keyboards), and only both back ends'
// agreement is checked.
std::optional<std::vector<Key>> ExpectedKeys(const std::string& name, const std::string& bytes) {
  // The keypad in application mode gives its characters, whatever it is called.
  if (bytes.size() == 3 && bytes[0] == 0x1B && bytes[1] == 'O') {
    if (bytes[2] == 'M') return std::vector<Key>{Char(kEnter)};
    if (bytes[2] >= 'j' && bytes[2] <= 'y') return std::vector<Key>{Char(static_cast<Byte>("*+,-./0123456789"[bytes[2] - 'j']))};
  }
  static const std::map<std::string, Key> kPlain = {
      {"kcuu1", Extended(kUp)},    {"kUP", Extended(kUp)},      {"kcud1", Extended(kDown)},
      {"kDN", Extended(kDown)},
      {"kcub1", Extended(kLeft)},  {"kLFT", Extended(kLeft)},   {"kcuf1", Extended(kRight)},
      {"kRIT", Extended(kRight)},  {"khome", Extended(kHome)},  {"kHOM", Extended(kHome)},
      {"kfnd", Extended(kHome)},   {"ka1", Extended(kHome)},    {"kend", Extended(kEnd)},
      {"kEND", Extended(kEnd)},    {"kslt", Extended(kEnd)},    {"kc1", Extended(kEnd)},
      {"kpp", Extended(kPgUp)},    {"kPRV", Extended(kPgUp)},   {"ka3", Extended(kPgUp)},
      {"knp", Extended(kPgDn)},    {"kNXT", Extended(kPgDn)},   {"kc3", Extended(kPgDn)},
      {"kich1", Extended(kIns)},   {"kIC", Extended(kIns)},     {"kdch1", Extended(kDel)},
      {"kDC", Extended(kDel)},     {"kcbt", Extended(kBackTab)}, {"kent", Char(kEnter)},
      {"kbs", Char(kBackspace)},
  };
  if (auto plain = kPlain.find(name); plain != kPlain.end()) return std::vector<Key>{plain->second};
  if (name.size() >= 3 && name.size() <= 4 && name[0] == 'k' && name[1] == 'f') {
    const int number = std::atoi(name.c_str() + 2);
    if (number >= 1 && number <= 10) return std::vector<Key>{Extended(static_cast<Byte>(kF1 + number - 1))};
    return std::nullopt;
  }
  // The extended names of keys with modifiers: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl,
  // 6 Shift+Ctrl, 7 Ctrl+Alt. Alt makes the PC's Alt key; Shift and Ctrl leave it.
  // (The scroll keys, kind and kri, are Shift+Down and Shift+Up on some terminals
  // and the other way round on others.)
  const char modifier = name.back();
  if (modifier >= '2' && modifier <= '7') {
    if (auto plain = kPlain.find(name.substr(0, name.size() - 1)); plain != kPlain.end() && name[1] != 'f') {
      const bool alt = modifier == '3' || modifier == '4' || modifier == '7';
      return std::vector<Key>{alt ? *WithAlt(plain->second) : plain->second};
    }
  }
  return std::nullopt;
}

// Standard input and output on a pseudo-terminal for as long as it lives; what the
// back end writes is read away.
class OnAPseudoTerminal {
 public:
  OnAPseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(slave, TIOCSWINSZ, &size);
    saved_in_ = dup(0);
    saved_out_ = dup(1);
    dup2(slave, 0);
    dup2(slave, 1);
    close(slave);
    reader_ = std::thread([this] {
      char buffer[4096];
      while (!stop_) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 20) > 0 && read(master_, buffer, sizeof buffer) <= 0) break;
      }
    });
  }
  ~OnAPseudoTerminal() {
    if (saved_in_ >= 0) dup2(saved_in_, 0), close(saved_in_);
    if (saved_out_ >= 0) dup2(saved_out_, 1), close(saved_out_);
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
  }
  bool Ready() const { return saved_out_ >= 0; }
  void Type(const std::string& bytes) const {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  }

 private:
  int master_ = -1;
  int saved_in_ = -1;
  int saved_out_ = -1;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

void SetEnvironment(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

// What one back end gives for each key string, each followed by "z" to end what it
// gives; empty when the back end cannot take this terminal.
std::optional<std::vector<std::vector<Key>>> KeysOf(const char* term, const char* back_end,
                                                    const std::vector<KeyString>& strings, std::string& error) {
  SetEnvironment("TERM", term);
  SetEnvironment("VEKSHELL_TERMINAL", back_end);
  OnAPseudoTerminal tty;
  if (!tty.Ready()) {
    error = "no pseudo-terminal";
    return std::nullopt;
  }
  std::unique_ptr<RealTerminal> terminal = StartTerminal(error);
  if (!terminal) return std::nullopt;
  std::vector<std::vector<Key>> given;
  for (const KeyString& string : strings) {
    tty.Type(string.bytes + "z");
    std::vector<Key> keys;
    // A key string that swallowed the "z" gets more of them.
    const test_support::Deadline deadline(std::chrono::seconds(3), "the key after " + Shown(string.bytes),
                                          [&tty] { tty.Type("zzz"); });
    for (;;) {
      const Key key = terminal->ReadKey();
      if (key == Char('z')) break;
      keys.push_back(key);
    }
    given.push_back(keys);
  }
  terminal->Stop({});
  return given;
}

TEST(KeyTable, BothBackEndsGiveTheKeyEveryDescriptionNames) {
  const std::vector<std::pair<const char*, const char*>> kEnvironment = {
      {"TERM", nullptr}, {"VEKSHELL_TERMINAL", nullptr}, {"LC_ALL", nullptr}, {"VEKSHELL_MOUSE", nullptr},
      {"ESCDELAY", nullptr}};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const auto& [name, unused] : kEnvironment) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  SetEnvironment("LC_ALL", "C.UTF-8");
  SetEnvironment("VEKSHELL_MOUSE", "0");
  SetEnvironment("ESCDELAY", nullptr);

  int descriptions_read = 0;
  for (const char* term : kDescriptions) {
    SCOPED_TRACE(term);
    const std::vector<KeyString> strings = KeyStringsOf(term);
    if (strings.empty()) {
      std::cout << "no description of " << term << " on this system\n";
      continue;
    }
    ++descriptions_read;
    std::string curses_error, direct_error;
    const auto curses = KeysOf(term, "curses", strings, curses_error);
    const auto direct = KeysOf(term, "direct", strings, direct_error);
    ASSERT_TRUE(curses.has_value()) << curses_error;
    for (std::size_t i = 0; i < strings.size(); ++i) {
      const KeyString& string = strings[i];
      SCOPED_TRACE(string.name + "=" + Shown(string.bytes));
      if (auto expected = ExpectedKeys(string.name, string.bytes)) {
        EXPECT_EQ(Shown((*curses)[i]), Shown(*expected)) << "curses";
      } else {
        // A key beyond the PC's is at most one key.
        EXPECT_LE((*curses)[i].size(), 1u) << Shown((*curses)[i]);
      }
      // The direct back end takes only terminals it can write exactly.
      if (direct) {
        EXPECT_EQ(Shown((*direct)[i]), Shown((*curses)[i])) << "direct";
      }
    }
  }
  EXPECT_GE(descriptions_read, 7);

  for (const auto& [name, value] : saved) SetEnvironment(name.c_str(), value ? value->c_str() : nullptr);
}

}  // namespace
}  // namespace vek
