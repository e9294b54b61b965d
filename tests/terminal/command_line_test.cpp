// The programs' options end to end: --help and --version answer on standard output
// without taking the screen; any other argument to the shell is noted and ignored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"
#include "version.h"

namespace vek::testing {
namespace {

struct OptionCase {
  const char* program;
  const char* option;
  std::vector<std::string> shown;  // each on the pane after the program ended
};

TEST(CommandLine, HelpAndVersionAnswerAndEndWithoutTheScreen) {
  const std::string shell_version = std::string("vekshell ") + VEKSHELL_VERSION;
  const std::string check_version = std::string("vekcheck ") + VEKSHELL_VERSION;
  const OptionCase cases[] = {
      {VEKSHELL_BINARY, "--help",
       {"Usage: vekshell", "GLOBAL.VEK", "VEKSHELL_DRIVES", "VEKSHELL_PORTS", "VEKSHELL_MOUSE", "NO_COLOR",
        "COMSPEC", "VEKSHELL_DOSBOX", "vekshell(1)"}},
      {VEKSHELL_BINARY, "--version", {shell_version}},
      {VEKCHECK_BINARY, "--help", {"Usage: vekcheck [-C DIR] [--screens OUT.html] [FOLDER]", "vekcheck(1)"}},
      {VEKCHECK_BINARY, "--version", {check_version}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.option);
    demo::DemoCopy folder;  // a catalogue is there: the shell would start if it could
    SessionOptions options = folder.Options();
    options.program = c.program;
    options.arguments = {c.option};
    TmuxSession session(options);
    ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    for (const std::string& text : c.shown) EXPECT_TRUE(session.WaitForText(text, 1s)) << text << "\n" << session.Screen();
    EXPECT_EQ(session.Screen().find("choose a language"), std::string::npos);
    EXPECT_TRUE(session.TerminalRestored());
  }
  // The version is one line, nothing after the number.
  TmuxSession version([] {
    SessionOptions options;
    options.arguments = {"--version"};
    return options;
  }());
  ASSERT_TRUE(version.WaitForExit(demo::kPatience));
  EXPECT_EQ(version.Line(1), shell_version + std::string(80 - shell_version.size(), ' '));
  EXPECT_EQ(version.Line(2), std::string(80, ' '));
}

// The shell reads no command line: it says so for each argument, before the screen
// is taken (so the note stands on the normal screen afterwards), and runs as usual.
TEST(CommandLine, OtherArgumentsAreNotedAndTheShellRuns) {
  demo::DemoCopy folder;
  SessionOptions options = folder.Options();
  options.arguments = {"GLOBAL.VEK", "-x"};
  TmuxSession session(options);
  demo::SetChoice(session);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(session.AlternateScreen());
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  const std::string screen = session.Screen();
  EXPECT_NE(screen.find("vekshell: ignoring the argument \"GLOBAL.VEK\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("vekshell: ignoring the argument \"-x\""), std::string::npos) << screen;
  EXPECT_TRUE(session.TerminalRestored());
}

}  // namespace
}  // namespace vek::testing
