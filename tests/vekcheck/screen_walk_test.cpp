// The screens vekcheck draws: every screen of every set, in the shell's order, each
// titled with what it is and showing what its title says.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/global_catalogue.h"
#include "catalogue/program_list.h"
#include "screen_catalogue.h"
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

}  // namespace
}  // namespace vek
