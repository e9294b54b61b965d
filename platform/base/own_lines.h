#pragma once
// The lines the shell writes on its own, which no screen's message gives: the run
// screen's lines about DOSBox, the notice of a terminal too small. Each has a
// message number the screens leave unused, so a set's message file may give it in
// the set's words; where it gives none, the English text stands. One table for
// the shell, vekcheck and vekshell(1)'s table of messages.

#include <map>

#include "platform/base/types.h"

namespace vek {

struct OwnLine {
  int number;
  const char* english;
  const char* role;   // as vekshell(1) names it
  const char* where;  // where it stands, as vekshell(1) says
  int room;           // the most characters shown whole
};

inline constexpr int kNoDisplayLine = 125;
inline constexpr int kDisplayNotAnsweringLine = 126;
inline constexpr int kDosboxEndsWithCtrlCLine = 127;
inline constexpr int kSizeNoticeLine = 128;

inline constexpr OwnLine kOwnLines[] = {
    {kNoDisplayLine, "This DOS program needs DOSBox on a display: desktop, ssh -X or SDL_VIDEODRIVER",
     "the run screen's line for a DOS program without a display",
     "below the run screen's lines, when DOSBox could not be seen", 80},
    {kDisplayNotAnsweringLine, "This DOS program needs DOSBox on a display: the display named does not answer",
     "the run screen's line for a DOS program whose display does not answer",
     "below the run screen's lines, when the display named did not answer", 80},
    {kDosboxEndsWithCtrlCLine, "DOSBox shows the program in a window of its own; Ctrl-C here ends it",
     "the run screen's line at the start of every DOS run", "below the run screen's lines, as DOSBox starts", 80},
    // In English the notice names both sizes, in forms that shorten with the width
    // (this is the one without the terminal's size); a set's text follows the size
    // needed and a colon.
    {kSizeNoticeLine, "vekshell needs 80 x 24 characters; Ctrl-C quits", "the notice of a terminal too small",
     "top-left on a terminal too small, after the size needed (\"80 x 24: \")", 71},
};

inline const OwnLine* FindOwnLine(int number) {
  for (const OwnLine& line : kOwnLines) {
    if (line.number == number) return &line;
  }
  return nullptr;
}

inline const char* OwnLineEnglish(int number) {
  const OwnLine* line = FindOwnLine(number);
  return line != nullptr ? line->english : "";
}

// The chosen set's words for the lines of kOwnLines (CP437), as its message file
// gives them.
class OwnWords {
 public:
  // An empty text gives nothing: the English stands.
  void Give(int number, const Text& text) {
    if (text.empty()) {
      given_.erase(number);
    } else {
      given_[number] = text;
    }
  }
  // The set's text; empty where it gives none.
  Text Given(int number) const {
    const auto found = given_.find(number);
    return found != given_.end() ? found->second : Text();
  }
  // The set's text, or the English.
  Text Line(int number) const {
    const Text given = Given(number);
    return given.empty() ? Text(OwnLineEnglish(number)) : given;
  }

 private:
  std::map<int, Text> given_;
};

}  // namespace vek
