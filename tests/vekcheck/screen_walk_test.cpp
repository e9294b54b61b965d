// The screens vekcheck draws: every screen of every set, in the shell's order, each
// titled with what it is and showing what its title says.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/global_catalogue.h"
#include "catalogue/program_list.h"
#include "platform/text/cp437.h"
#include "screen_catalogue.h"
#include "screens/message_box.h"
#include "screens/message_uses.h"
#include "shell/startup.h"
#include "tools/vekcheck/screen_walk.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {
namespace {

std::vector<std::string> Titles(const std::vector<ScreenShot>& screens) {
  std::vector<std::string> titles;
  for (const ScreenShot& screen : screens) titles.push_back(screen.title);
  return titles;
}

TEST(ScreenWalk, EveryScreenOfASetInTheShellsOrder) {
  ScreenCatalogue catalogue;
  const ScreenAtlas atlas = catalogue.Walk();
  EXPECT_EQ(Titles(atlas.before_sets), std::vector<std::string>{"Set choice"});
  ASSERT_EQ(atlas.sets.size(), 2u);
  EXPECT_EQ(atlas.sets[0].heading, "Set 1: First");
  EXPECT_EQ(atlas.sets[1].heading, "Set 2: Second");
  const std::vector<std::string> expected = {
      "Title screen",
      "The notice of a terminal too small",
      "Introduction, page 1 of 1",
      "Message box 7 and 8, when the introduction cannot be loaded",
      "Main menu",
      "Chess: actions menu",
      "General notes, page 1 of 1",
      "Chess: notes, page 1 of 3",
      "Chess: notes, page 2 of 3",
      "Chess: notes, page 3 of 3",
      "Chess: message box 95 and 96, when its notes are not found",
      "Chess: target directory dialog",
      "Chess: message box 70 and 71, when the path has no drive",
      "Chess: start window",
      "Chess: message box 67 and 68, when the target cannot be searched",
      "Chess: message box 51 and 52, when the target drive has too little space",
      "Chess: message box 53 and 54, when the start file is not found",
      "Chess: message box 56 and 57, when the target cannot be made current",
      "The run screen, when DOSBox cannot be seen",
      "The run screen, when the display named does not answer",
      "The run screen, after DOSBox ran",
      "Chess: message box 65 and 66, when the program cannot be run",
      "Port choice",
      "Chess: message box 45 and 38, when the printer is not ready",
      "Chess: message box 37 and 38, when the serial port is not ready",
      "Chess: message box 95 and 96, when the document is not found",
      "Chess: message box 97 and 96, when the document cannot be opened",
      "Go <&>\"': actions menu",
      "Go <&>\"': notes, page 1 of 1",
      "Go <&>\"': stop page, page 1 of 1",
      "Upgrade page, page 1 of 1",
      "Message box 98 and 99, when the upgrade page cannot be loaded",
      "Quit question",
  };
  EXPECT_EQ(Titles(atlas.sets[0].screens), expected);
  EXPECT_EQ(Titles(atlas.sets[1].screens), expected);
}

struct ShownText {
  int set;
  const char* title;
  int row;  // 0: anywhere on the screen
  const char* text;
};

void PrintTo(const ShownText& shown, std::ostream* out) { *out << shown.title << " / " << shown.text; }

class ScreenShows : public ::testing::TestWithParam<ShownText> {};

// Each screen is the one its title names, drawn as the shell draws it: the text at
// its row, and below a box the screen the box stands over.
TEST_P(ScreenShows, TheTextItsTitleNames) {
  ScreenCatalogue catalogue;
  const ScreenAtlas atlas = catalogue.Walk();
  const ShownText& shown = GetParam();
  const Grid& grid = ScreenTitled(atlas, shown.set, shown.title).grid;
  const std::string text = shown.row == 0 ? ScreenText(grid) : Shown(grid.RowText(shown.row));
  EXPECT_NE(text.find(shown.text), std::string::npos) << ScreenText(grid);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShows,
    ::testing::Values(
        ShownText{0, "Set choice", 1, "Two sets"}, ShownText{0, "Set choice", 5, "Second label"},
        ShownText{1, "Title screen", 0, "M2"}, ShownText{2, "Title screen", 0, "Second set"},
        ShownText{1, "Introduction, page 1 of 1", 3, "M6"},
        ShownText{1, "Message box 7 and 8, when the introduction cannot be loaded", 6, "M7"},
        ShownText{1, "Main menu", 12, "Chess, Version 2"}, ShownText{1, "Main menu", 13, "Go <&>\"', soon"},
        ShownText{1, "Chess: actions menu", 6, "Chess"}, ShownText{1, "Go <&>\"': actions menu", 6, "Go <&>\"'"},
        ShownText{1, "General notes, page 1 of 1", 3, "General"},
        ShownText{1, "Chess: notes, page 1 of 3", 1, "M87 - Chess"},
        ShownText{1, "Chess: notes, page 2 of 3", 3, "Line 21"},
        ShownText{1, "Chess: notes, page 3 of 3", 7, "Line 45"},
        ShownText{1, "Chess: message box 95 and 96, when its notes are not found", 7, "M96"},
        ShownText{1, "Chess: target directory dialog", 14, "C:\\GAMES"},
        ShownText{1, "Chess: message box 70 and 71, when the path has no drive", 6, "M70"},
        ShownText{1, "Chess: start window", 13, "C:\\GAMES"},
        ShownText{1, "Chess: message box 67 and 68, when the target cannot be searched", 6, "M67"},
        ShownText{1, "Chess: message box 51 and 52, when the target drive has too little space", 15, "M50"},
        ShownText{1, "Chess: message box 53 and 54, when the start file is not found", 7, "M54"},
        ShownText{1, "Chess: message box 56 and 57, when the target cannot be made current", 15, "M55"},
        ShownText{1, "Chess: message box 65 and 66, when the program cannot be run", 6, "M65"},
        ShownText{1, "Port choice", 6, "M101"},
        ShownText{1, "Chess: message box 45 and 38, when the printer is not ready", 6, "M45"},
        ShownText{1, "Chess: message box 37 and 38, when the serial port is not ready", 6, "M37"},
        ShownText{1, "Chess: message box 37 and 38, when the serial port is not ready", 15, "M46"},
        ShownText{1, "Chess: message box 95 and 96, when the document is not found", 6, "M95"},
        ShownText{1, "Chess: message box 97 and 96, when the document cannot be opened", 6, "M97"},
        ShownText{1, "Go <&>\"': notes, page 1 of 1", 1, "M87 - Go <&>\"'"},
        ShownText{1, "Go <&>\"': stop page, page 1 of 1", 3, "Not yet"},
        ShownText{1, "Upgrade page, page 1 of 1", 3, "New"},
        ShownText{1, "Message box 98 and 99, when the upgrade page cannot be loaded", 6, "M98"},
        ShownText{1, "Quit question", 12, "M33"}));

// Drawing the screens starts nothing, prints nothing and writes nothing: the folder
// holds the same files with the same bytes afterwards.
TEST(ScreenWalk, LeavesTheFolderAsItWas) {
  ScreenCatalogue catalogue;
  catalogue.WriteBytes("CHESS.SH", "#!/bin/sh\necho ran > RAN\n");
  std::filesystem::permissions(catalogue.path() / "CHESS.SH", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  auto listing = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(catalogue.path())) {
      names.insert(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
    }
    return names;
  };
  const std::set<std::string> before = listing();
  catalogue.Walk();
  EXPECT_EQ(listing(), before);
}

// The demo: every program of every set has its actions menu, and each set its
// title, main menu and quit question.
TEST(ScreenWalk, DemoShowsEveryProgramOfEverySet) {
  std::vector<std::string> warnings;
  std::unique_ptr<Dos> dos = MakeHostDos(nullptr, VEKCHECK_DEMO_FOLDER, warnings);
  const ScreenAtlas atlas = WalkScreens(*dos);
  GlobalCatalogue global;
  ASSERT_TRUE(LoadGlobalCatalogue(*dos, global));
  ASSERT_EQ(atlas.sets.size(), static_cast<std::size_t>(global.UsableSetCount()));
  for (const SetScreens& set : atlas.sets) {
    global.ChosenSet = static_cast<std::int16_t>(set.set);
    ProgramList programs;
    ASSERT_TRUE(LoadProgramList(*dos, global, programs));
    std::vector<std::string> wanted = {"Title screen", "Main menu", "Quit question"};
    for (int p = 1; p <= programs.UsableProgramCount(); ++p) {
      wanted.push_back(Shown(programs.Program(p).Name) + ": actions menu");
    }
    for (const std::string& title : wanted) ScreenTitled(atlas, set.set, title);
  }
}

// What vekcheck says the shell cuts is what the shell's own screens show: the top
// line of each window holds the header less the characters reported as lost.
TEST(WindowFits, TheCutsReportedAreTheCutsTheScreensShow) {
  ScreenCatalogue catalogue;
  // Short instruction lines make the actions and port windows narrower than the key
  // hint; a long header of the message box is cut in the narrowest box.
  catalogue.Append("TEST.MSG", "084 Pick one:");
  catalogue.Append("TEST.MSG", "085 Then Enter.");
  catalogue.Append("TEST.MSG", "009 Something is wrong");
  MessageTable messages;
  for (int n : {12, 13, 14}) messages.Set(n, "M" + std::to_string(n));
  const Text hint = BuildKeyHint(messages);

  const std::vector<std::string> lines = catalogue.Check().Lines();
  // The characters the report says are lost from the header of `where`.
  const auto lost = [&](const std::string& what, const std::string& where) {
    for (const std::string& line : lines) {
      const std::size_t at = line.find(" too many for " + where);
      if (line.find(what) == std::string::npos || at == std::string::npos) continue;
      const std::size_t comma = line.rfind(", ", at);
      return std::stoi(line.substr(comma + 2, at - comma - 2));
    }
    ADD_FAILURE() << "no finding about " << what << " in " << where << ":\n" << testing::PrintToString(lines);
    return 0;
  };
  const ScreenAtlas atlas = catalogue.Walk();
  struct Case {
    const char* screen;
    int top_row;
    Text header;
    int lost;
  };
  for (const Case& c :
       {Case{"Chess: actions menu", 4, hint, lost("key hint", "the header of the actions window")},
        Case{"Port choice", 4, hint, lost("key hint", "the header of the port choice")},
        Case{"Message box 7 and 8, when the introduction cannot be loaded", 4, "Something is wrong",
             lost("message 9 ", "the header of the message box of messages 7 and 8")}}) {
    ASSERT_GT(c.lost, 0) << c.screen;
    const std::string top = Cp437ToUtf8(ScreenTitled(atlas, 1, c.screen).grid.RowText(c.top_row));
    const std::size_t kept = c.header.size() - static_cast<std::size_t>(c.lost);
    EXPECT_NE(top.find(Cp437ToUtf8(c.header.substr(0, kept))), std::string::npos) << c.screen << ": " << top;
    EXPECT_EQ(top.find(Cp437ToUtf8(c.header.substr(0, kept + 1))), std::string::npos) << c.screen << ": " << top;
  }
}

// The screens vekcheck draws name the messages they show; together they are the
// messages the shell's table of uses lists, no more and no fewer, but for those
// shown only in passing.
TEST(ScreenWalk, TheScreensShowTheMessagesOfTheTableOfUses) {
  ScreenCatalogue catalogue;
  const ScreenAtlas atlas = catalogue.Walk();
  std::set<int> shown;
  const auto take = [&](const std::vector<ScreenShot>& screens) {
    for (const ScreenShot& screen : screens) shown.insert(screen.sources.messages.begin(), screen.sources.messages.end());
  };
  take(atlas.before_sets);
  for (const SetScreens& set : atlas.sets) take(set.screens);
  std::set<int> listed;
  for (const MessageUse& use : kMessageUses) {
    for (int n = use.first; n <= use.last && !use.in_passing; ++n) listed.insert(n);
  }
  for (const OwnLine& own : kOwnLines) listed.insert(own.number);
  std::vector<int> only_shown, only_listed;
  std::set_difference(shown.begin(), shown.end(), listed.begin(), listed.end(), std::back_inserter(only_shown));
  std::set_difference(listed.begin(), listed.end(), shown.begin(), shown.end(), std::back_inserter(only_listed));
  EXPECT_EQ(only_shown, std::vector<int>{}) << "shown on a screen, missing from the table of uses";
  EXPECT_EQ(only_listed, std::vector<int>{}) << "in the table of uses, on no screen drawn";
}

// The pairs of messages the shell shows in a message box, by which vekcheck finds
// the narrowest box, are the boxes its screens show.
TEST(ScreenWalk, TheMessageBoxesShownAreThePairsOfTheTable) {
  ScreenCatalogue catalogue;
  const ScreenAtlas atlas = catalogue.Walk();
  const std::regex box("[Mm]essage box ([0-9]+) and ([0-9]+)");
  std::set<std::pair<int, int>> shown;
  for (const SetScreens& set : atlas.sets) {
    for (const ScreenShot& screen : set.screens) {
      std::smatch match;
      if (std::regex_search(screen.title, match, box)) shown.insert({std::stoi(match[1]), std::stoi(match[2])});
    }
  }
  std::set<std::pair<int, int>> listed;
  for (const MessageBoxPair& pair : kMessageBoxPairs) listed.insert({pair.first, pair.second});
  EXPECT_EQ(shown, listed);
}

}  // namespace
}  // namespace vek
