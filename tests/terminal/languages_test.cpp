// Each language set of the demo, picked at the set choice, carries its own wording
// through the title, the introduction, the menu and the quit question.

#include <filesystem>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/shipped_demo.h"
#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;

struct Language {
  const char* name;
  std::vector<std::string> pick_keys;  // at the set choice
  std::string title_header;            // message 3
  std::string intro;                   // a line of its [INTRO] page
  std::string first_program;
  std::string quit_question;           // message 33
  std::string yes;                     // message 10: typed, it quits at once
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

class LanguageEndToEnd : public ::testing::TestWithParam<Language> {};

TEST_P(LanguageEndToEnd, TheChosenSetSpeaksItsOwnLanguageFromTitleToQuit) {
  const Language& language = GetParam();
  ShippedDemoFolder demo;
  SessionOptions options;
  options.folder = demo.Path();
  TmuxSession session(options);

  ASSERT_TRUE(session.WaitForText("choose a language")) << session.Screen();
  for (const std::string& key : language.pick_keys) session.SendKey(key);
  ASSERT_TRUE(session.WaitForText(language.title_header)) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText(language.intro)) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText(language.first_program)) << session.Screen();
  // The title window stays behind the menu with its header.
  EXPECT_NE(session.Line(2).find(language.title_header), std::string::npos) << session.Screen();

  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForText(language.quit_question)) << session.Screen();
  session.Type(language.yes.substr(0, 1));
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}

INSTANTIATE_TEST_SUITE_P(
    Demo, LanguageEndToEnd,
    ::testing::Values(Language{"English", {"Enter"}, "Demo catalogue - English", "Welcome to the Vekshell",
                               "Star Chart, Version 1.2", "Do you really want to quit the shell?", "Yes"},
                      Language{"German", {"Down", "Enter"}, "Demo-Katalog - Deutsch",
                               "Willkommen auf der Vekshell-Demonstrationsdiskette", "Sternkarte, Version 1.2",
                               "Möchten Sie die Oberfläche wirklich verlassen?", "Ja"}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

// Each language of the demo looks finished on every screen the first letters lead
// to: each program is reached by its own first letter, the actions window hides the
// menu's columns and header behind it, and the target line names where the program
// runs.
struct Walk {
  const char* name;
  std::vector<std::string> pick_keys;
  std::string intro;                                            // a line of its [INTRO] page
  std::vector<std::pair<std::string, std::string>> programs;  // letter typed, name shown
  std::string name_label;                                       // message 22
  std::string target_prompt;                                    // message 26
  std::string start_letter;                                     // of message 82
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.name; }

class DemoWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(DemoWalk, FirstLettersReachEveryProgramAndTheActionsWindowCoversTheMenu) {
  const Walk& walk = GetParam();
  ShippedDemoFolder demo;
  SessionOptions options;
  options.folder = demo.Path();
  TmuxSession session(options);
  ASSERT_TRUE(session.WaitForText("choose a language")) << session.Screen();
  for (const std::string& key : walk.pick_keys) session.SendKey(key);
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("<ESC>")) << "the title prompt\n" << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText(walk.intro)) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText(walk.programs.front().second + ",")) << session.Screen();

  for (const auto& [letter, name] : walk.programs) {
    SCOPED_TRACE(name);
    session.Type(letter);
    ASSERT_TRUE(session.WaitForText(walk.name_label + "  " + name)) << session.Screen();
    // Right of the actions window and in its shadow only frame lines of the menu
    // may show: no piece of its header, headings or lines.
    const std::vector<std::vector<PaneCell>> cells = session.Cells();
    int border = 0;
    for (int column = 80; column >= 1 && border == 0; --column)
      if (cells[3][static_cast<std::size_t>(column - 1)].text == "\u2555") border = column;
    ASSERT_GT(border, 40) << "the actions window's top right corner on row 4\n" << session.Screen();
    for (int row = 5; row <= 18; ++row) {
      for (int column = border + 1; column <= 76; ++column) {
        const std::string& text = cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].text;
        const bool frame_or_blank = text == " " || text == "\u2550" || text == "\u2502" || text == "\u2555" ||
                                    text == "\u255b";
        EXPECT_TRUE(frame_or_blank) << "row " << row << ", column " << column << ": " << text << "\n"
                                    << session.Screen();
      }
    }
    session.SendKey("Escape");
    ASSERT_TRUE(session.WaitForTextGone(walk.name_label + "  " + name)) << session.Screen();
  }

  session.Type(walk.programs.front().first);
  ASSERT_TRUE(session.WaitForText(walk.name_label + "  " + walk.programs.front().second)) << session.Screen();
  session.Type(walk.start_letter);
  ASSERT_TRUE(session.WaitForText(walk.target_prompt + " C:\\DEMO\\TARGET")) << session.Screen();
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoWalk,
    ::testing::Values(Walk{"English",
                           {},
                           "Welcome to the Vekshell",
                           {{"S", "Star Chart"}, {"W", "Word Trainer"}, {"L", "Ledger"}, {"C", "Chess Tutor"}},
                           "Program:",
                           "Working path:",
                           "S"},
                      Walk{"German",
                           {"Down"},
                           "Willkommen auf der Vekshell",
                           {{"S", "Sternkarte"},
                            {"V", "Vokabeltrainer"},
                            {"H", "Haushaltsbuch"},
                            {"L", "Lernprogramm Schach"}},
                           "Programm:",
                           "Ausführen in:",
                           "S"}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

// The lines the shell adds on its own speak the chosen set's language too: the
// run screen's line for a DOS program no one could see, and the notice of a
// terminal too small.
TEST(OwnLinesEndToEnd, TheGermanSetGivesTheShellsOwnLinesInGerman) {
  demo::DemoCopy demo;
  TmuxSession session(demo.Options({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}));
  demo::Await(session, "choose a language");
  if (HasFatalFailure()) return;
  session.SendKeys({"Down", "Enter"});
  demo::Await(session, "Bitte eine Taste drücken, oder");
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  demo::Await(session, "Willkommen auf der Vekshell");
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  demo::Await(session, "Lernprogramm Schach, in Arbeit");
  if (HasFatalFailure()) return;

  session.Resize(60, 20);
  demo::Await(session, "80 x 24: Das Terminal ist zu klein; Strg-C beendet");
  if (HasFatalFailure()) return;
  session.Resize(80, 25);
  demo::Await(session, "Lernprogramm Schach, in Arbeit");
  if (HasFatalFailure()) return;

  session.Type("D");
  demo::Await(session, "Programm:  DOS-Gruß");
  if (HasFatalFailure()) return;
  session.Type("S");
  demo::Await(session, "C:\\DEMO\\TARGET");
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  demo::Await(session, "Programm starten");
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  demo::Await(session, "DOS-Programme brauchen DOSBox mit Anzeige: Desktop, ssh -X oder SDL_VIDEODRIVER");
  if (HasFatalFailure()) return;
  EXPECT_EQ(session.Screen().find("This DOS program"), std::string::npos) << session.Screen();
  session.Type("x");
  demo::Await(session, "Das Programm konnte nicht gestartet werden.");
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  demo::Await(session, "Start des Programms");
  if (HasFatalFailure()) return;
  session.SendKeys({"Escape", "Escape"});
  demo::Await(session, "Möchten Sie die Oberfläche wirklich verlassen?");
  if (HasFatalFailure()) return;
  session.Type("J");
  ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}

}  // namespace
}  // namespace vek::testing
