// Each language set of the demo, picked at the set choice, carries its own wording
// through the title, the introduction, the menu and the quit question.

#include <filesystem>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
  SessionOptions options;
  options.folder = fs::path(VEKSHELL_SOURCE_DIR) / "examples/demo";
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

}  // namespace
}  // namespace vek::testing
