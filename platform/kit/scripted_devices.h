#pragma once
// Back ends of devices.h that run the shell without a real terminal: keys from a
// script, a clock that records pauses instead of sleeping, and the grid as last
// presented. The tests use them, and vekcheck stages the shell on them.

#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/kit/devices.h"

namespace vek {

// Thrown when the key script runs dry, so a loop that waits for more keys than
// the script gave ends the run instead of hanging it (vekcheck reads it as the
// shell waiting for a key).
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("key script exhausted") {}
};

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(bool colours = true) : colours_(colours) {}

  void Present(const Grid& grid, const CursorState& cursor) override {
    shown = grid;
    cursor_shown = cursor;
    ++presents;
  }
  Key ReadKey() override {
    if (keys.empty()) throw KeysExhausted();
    Key key = keys.front();
    keys.pop_front();
    return key;
  }
  Text TakePaste() override {
    if (pastes.empty()) return {};
    Text text = pastes.front();
    pastes.pop_front();
    return text;
  }
  bool HasColours() const override { return colours_; }
  void Suspend(const std::vector<Text>& console_lines) override {
    suspended = true;
    ++suspends;
    for (const Text& line : console_lines) console_output += line + "\n";
  }
  void ConsoleWrite(const Text& text) override { console_output += text; }
  void Resume() override {
    suspended = false;
    ++resumes;
  }

  // Script helpers.
  void Type(const Text& text) {
    for (unsigned char c : text) keys.push_back(Key{c, 0});
  }
  void Press(Byte code) { keys.push_back(Key{code, 0}); }
  void PressExtended(Byte scan) { keys.push_back(Key{0, scan}); }
  // A bracketed paste of text (CP437).
  void Paste(const Text& text) {
    keys.push_back(keys::Extended(keys::kPaste));
    pastes.push_back(text);
  }

  std::deque<Key> keys;
  std::deque<Text> pastes;  // the text of each paste in keys, in order
  Grid shown;
  CursorState cursor_shown;
  int presents = 0;
  bool suspended = false;
  int suspends = 0;
  int resumes = 0;
  Text console_output;  // what reached the real terminal while suspended

 private:
  bool colours_;
};

// Keeps the screen as it stood at every key read, so a test can look at a screen
// while it waits for its key.
class RecordingTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  Key ReadKey() override {
    at_key.push_back(shown);
    cursor_at_key.push_back(cursor_shown);
    return ScriptedTerminal::ReadKey();
  }
  std::vector<Grid> at_key;
  std::vector<CursorState> cursor_at_key;
};

class RecordingClock : public Clock {
 public:
  void Pause(int milliseconds) override {
    pauses.push_back(milliseconds);
    paced.push_back(steps_open > 0);
    total_ms += milliseconds;
  }
  void BeginSteps() override { ++steps_open; }
  void EndSteps() override { --steps_open; }
  std::vector<int> pauses;
  std::vector<bool> paced;  // per pause: asked inside BeginSteps / EndSteps
  int steps_open = 0;
  long long total_ms = 0;
};

}  // namespace vek
