/*
 * Writes a catalogue of two sets over the clean one of the base class and gives tests access to
 * its screens. The constructor leaves the files in place, dos() opens the folder on first use and
 * keeps it open, and Walk collects the screens through it. ScreenTitled and ScreenText then pick
 * out one screen and turn its grid into text.
 */
#include "screen_catalogue.h"

#include <gtest/gtest.h>

#include "platform/term/cp437.h"

namespace vek {

// The base constructor has already run, so TEST.MSG is still the clean one and serves set 1. Both
// sets share TEST.PRG and TEST.SEC; only the message file differs.
ScreenCatalogue::ScreenCatalogue() {
  Write("GLOBAL.VEK", {"001 Two sets", "002 2", "010 First label", "011 First", "012 First description",
                       "014 TEST.SEC", "015 TEST.MSG", "016 TEST.PRG", "020 Second label", "021 Second",
                       "022 Second description", "024 TEST.SEC", "025 SECOND.MSG", "026 TEST.PRG"});
  Write("TEST.PRG", {"001 2", "010 Chess", "011 Version 2", "012 NEW", "013 CHESS.SH", "014 [CHESS]",
                     "015 CHESS.DOC", "018 C:\\GAMES", "019 1000", "020 Go <&>\"'", "021 soon", "022 SOON",
                     "024 [GO]", "025 GO.DOC", "028 C:\\GAMES", "029 0"});
  std::vector<std::string> sections = {"[INTRO]", "Hello", "[ENDE]", "[ANOTE]", "General", "[ENDE]",
                                       "[UPGRADE]", "New", "[ENDE]", "[GO]", "Go notes", "[ENDE]",
                                       "[STOP[GO]", "Not yet", "[ENDE]", "[CHESS]"};
  // At 20 lines a page, 45 lines make pages of 20, 20 and 5.
  for (int line = 1; line <= kNotesLines; ++line) sections.push_back("Line " + std::to_string(line));
  sections.push_back("[ENDE]");
  Write("TEST.SEC", sections);
  std::vector<std::string> second = MessageLines();
  second.push_back("001 Second set");
  Write("SECOND.MSG", second);
}

Dos& ScreenCatalogue::dos() {
  if (dos_ == nullptr) {
    std::vector<std::string> warnings;
    dos_ = MakeHostDos(nullptr, path().string(), warnings);
  }
  return *dos_;
}

ScreenAtlas ScreenCatalogue::Walk() { return WalkScreens(dos()); }

const ScreenShot& ScreenTitled(const ScreenAtlas& atlas, int set, const std::string& title) {
  // Set 0 stands for the screens before a set is chosen; sets count from 1, and at() throws for a
  // number beyond the last.
  const std::vector<ScreenShot>& screens = set == 0 ? atlas.before_sets : atlas.sets.at(set - 1).screens;
  for (const ScreenShot& screen : screens) {
    if (screen.title == title) return screen;
  }
  ADD_FAILURE() << "no screen \"" << title << "\" in set " << set;
  // ADD_FAILURE does not stop the test, so a reference is still needed; a static outlives the
  // call.
  static const ScreenShot kNone;
  return kNone;
}

std::string ScreenText(const Grid& grid) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += Cp437ToUtf8(grid.RowText(row)) + "\n";
  return text;
}

}  // namespace vek
