// The programs' options end to end: --help and --version answer on standard output
// without taking the screen; -C starts the shell elsewhere; anything else is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
        "COMSPEC", "VEKSHELL_DOSBOX", "VEKSHELL_MOTION", "--no-motion", "-C DIR, --directory DIR", "man vekshell", "man ./man/vekshell.1"}},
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

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shell run with these arguments from `folder`, its standard error in the file
// `errors` there, its standard output on the pane.
SessionOptions WithErrorsIn(SessionOptions options, const std::vector<std::string>& arguments) {
  options.program = "/bin/sh";
  options.arguments = {"-c", "exec \"$0\" \"$@\" 2>errors", VEKSHELL_BINARY};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  return options;
}

const char kUsage[] = "Usage: vekshell [-C DIR] [--no-motion] [--help | --version]\n";

// Refused before the screen is taken: nothing but the lines on standard error, the
// first naming what is wrong, and exit status 2.
TEST(CommandLine, ArgumentsTheShellDoesNotTakeAreRefusedBeforeTheScreen) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  const Case cases[] = {
      {{"--hlep"}, "vekshell: unknown option \"--hlep\"\n" + std::string(kUsage)},
      {{"-x", "GLOBAL.VEK"}, "vekshell: unknown option \"-x\"\n" + std::string(kUsage)},
      {{"GLOBAL.VEK"},
       "vekshell: unexpected argument \"GLOBAL.VEK\" (a folder to start in is given with -C)\n" +
           std::string(kUsage)},
      {{"--", "-C"},
       "vekshell: unexpected argument \"-C\" (a folder to start in is given with -C)\n" + std::string(kUsage)},
      {{"-C"}, "vekshell: the option -C needs a folder\n" + std::string(kUsage)},
      {{"--directory"}, "vekshell: the option --directory needs a folder\n" + std::string(kUsage)},
      {{"-C", "no-such-folder"},
       "vekshell: cannot change to the folder \"no-such-folder\": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    demo::DemoCopy folder;  // a catalogue is there: the shell would start if it could
    TmuxSession session(WithErrorsIn(folder.Options(), c.arguments));
    ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 2);
    EXPECT_EQ(Contents(session.Folder() / "errors"), c.errors);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Line(row), std::string(80, ' ')) << session.Screen();
    EXPECT_TRUE(session.TerminalRestored());
  }
}

// -C and --directory start the shell in that folder, as make -C does; a second -C
// is taken from the first.
TEST(CommandLine, DirectoryOptionStartsTheShellThere) {
  demo::DemoCopy demo;
  const std::string folder = (demo.Base() / "demo").string();
  const std::vector<std::string> cases[] = {
      {"-C", folder},
      {"--directory", folder},
      {"--directory=" + folder},
      {"-C", demo.Base().string(), "-C", "demo"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments.front());
    SessionOptions options = demo.Options();
    options.folder.clear();  // an empty folder of the session's own
    TmuxSession session(WithErrorsIn(options, arguments));
    demo::SetChoice(session);
    if (HasFatalFailure()) return;
    session.SendKey("Escape");
    ASSERT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    EXPECT_EQ(Contents(session.Folder() / "errors"), "");
    EXPECT_TRUE(session.TerminalRestored());
  }
}

}  // namespace
}  // namespace vek::testing
