#include "platform/term/terminal_description.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

#include "platform/term/keys/described_keys.h"
#include "platform/term/keys/tty_input.h"

namespace vek::description {

namespace {

// Padding ($<5>) is for terminals on slow lines; sent as it stands it would be text.
std::string WithoutPadding(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "$<") == 0) {
      const std::size_t end = text.find('>', i);
      if (end != std::string::npos) {
        // Leaves i on the '>', which the loop's ++i then steps over: "ab$<5>c" becomes "abc". A
        // "$<" that is never closed stays as text.
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string RawParameterised(const char* name, int a, int b = 0) {
  const std::string cap = RawString(name);
  if (cap.empty()) return {};
  // tiparm returns a buffer the library uses again, so the result is copied before another call
  // can overwrite it.
  const char* text = tiparm(cap.c_str(), a, b);
  return text == nullptr ? std::string() : std::string(text);
}

bool SpeaksAnsi() { return RawParameterised("cup", 12, 44).rfind("\033[13;45H", 0) == 0; }

}  // namespace

std::string RawString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr gives null for a capability the entry lacks and -1 for a name that is no string
  // capability; both become empty.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string String(const char* name) { return WithoutPadding(RawString(name)); }

std::string Parameterised(const char* name, int a, int b) { return WithoutPadding(RawParameterised(name, a, b)); }

bool Flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

int Number(const char* name) {
  const int value = tigetnum(const_cast<char*>(name));
  // tigetnum's -2 (not a numeric capability) is folded into -1, so callers have one value for
  // absent.
  return value < 0 ? -1 : value;
}

std::optional<WriterCaps> DirectWriterCaps(const ColourCaps& colours, bool utf8) {
  if (!utf8) return std::nullopt;
  // Writing the last cell of the screen must not scroll it.
  if (Flag("am") && !Flag("xenl")) return std::nullopt;
  if (RawParameterised("cup", 12, 44) != "\033[13;45H") return std::nullopt;
  if (RawString("bold") != "\033[1m") return std::nullopt;
  if (!colours.colours && RawString("rev") != "\033[7m") return std::nullopt;
  if (colours.colours) {
    if (RawParameterised("setaf", 4) != "\033[34m" || RawParameterised("setab", 4) != "\033[44m") return std::nullopt;
    if (colours.colour_count >= 16 &&
        (RawParameterised("setaf", 9) != "\033[91m" || RawParameterised("setab", 9) != "\033[101m")) {
      return std::nullopt;
    }
  }
  const std::string reset = RawString("sgr0");
  if (reset.empty() || reset.find("$<") != std::string::npos) return std::nullopt;
  WriterCaps caps;
  caps.colours = colours;
  // ECH, not EL: it erases only the cells it names, never a wider terminal's right edge.
  caps.erase_fills_background = Flag("bce") && RawParameterised("ech", 5) == "\033[5X";
  caps.move_right = RawParameterised("cuf", 3) == "\033[3C";
  return caps;
}

bool NoColourWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

ColourCaps ColoursWithoutCurses() {
  ColourCaps caps;
  const int colours = Number("colors");
  const int pairs = Number("pairs");
  caps.colours = !NoColourWanted() && colours >= 8 && pairs >= 16 && !RawString("setaf").empty() &&
                 !RawString("setab").empty();
  if (caps.colours) {
    caps.colour_count = colours;
    caps.pair_count = pairs;
  }
  return caps;
}

std::string Clear() {
  const std::string wipe = String("clear");
  return wipe.empty() ? String("home") + String("ed") : wipe;
}

// The cleared screen takes the background colour on most terminals.
std::string RunScreenClear(const ColourCaps& caps) {
  std::string text = String("sgr0");
  // Colour 15 is bright white by itself; with fewer than 16 colours, bold and colour 7 stand in
  // for it. Bold has to follow sgr0, which would switch it off again.
  const bool sixteen = caps.colours && caps.colour_count >= 16;
  if (!sixteen) text += String("bold");
  if (caps.colours) text += Parameterised("setaf", sixteen ? 15 : 7) + Parameterised("setab", 0);
  return text + Clear();
}

// The description's own strings where it has them; the ANSI forms on a terminal
// that speaks ANSI. G1 shifted in (SI) and G0 set to ASCII cover either way a
// program may have left the line-drawing set.
std::string ModeReset(int height) {
  const bool ansi = SpeaksAnsi();
  std::string text = String("rmir");
  if (text.empty() && ansi) text = "\033[4l";
  if (ansi) text += "\033[?6l\033(B\017";
  text += Parameterised("csr", 0, height - 1);
  if (Flag("am")) {
    const std::string wrap = String("smam");
    text += !wrap.empty() ? wrap : ansi ? std::string("\033[?7h") : std::string();
  }
  return text + ProgramModesOff();
}

// One mode to a sequence: a terminal that knows only some of them still reads the
// others. 1000, 1002 and 1003 are the kinds of mouse report, 1005, 1006 and 1015
// their forms; 1004 focus, 2004 paste; 5 reverse video.
std::string ProgramModesOff() {
  if (!SpeaksAnsi()) return {};
  static constexpr int kModes[] = {1003, 1002, 1000, 1015, 1006, 1005, 1004, 2004, 5};
  std::string text;
  for (int mode : kModes) text += "\033[?" + std::to_string(mode) + "l";
  return text;
}

std::string CursorTo(int row, int column) { return Parameterised("cup", row - 1, column - 1); }

bool SetUp(const std::string& term) {
  int lookup = 0;
  return setupterm(term.c_str(), 1, &lookup) == OK;
}

void Release() { del_curterm(cur_term); }

void LearnKeyStrings(TtyKeyReader& reader) {
  for (const DescribedKey& described : kDescribedKeys) reader.AddKeyString(String(described.name), described.key);
}

}  // namespace vek::description
