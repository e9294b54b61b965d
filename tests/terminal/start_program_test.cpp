// The program start end to end: the demo catalogue in a folder of its own, its Star
// Chart start file replaced by a script that records how it was run.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "tests/support/shipped_demo.h"
#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;

// Drives the shell through a tmux session by keys and judges a start by what it leaves on disk as
// well as by what the screen shows. MakeFolder has to come first, since it sets the base_ that
// Record, the path checks and TearDown rely on. Options then points a session at that folder,
// OpenStartWindow walks to the start window, and RunAndReturn starts the program and comes back to
// the actions menu. A start that is refused never prints RECORDED, so such tests press the keys
// themselves.
class StartProgramEndToEnd : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(base_); }

  // The demo copied into base/name, STARS.SH writing its arguments and working
  // directory to base/record.
  fs::path MakeFolder(const std::string& name) {
    // The process id and test name keep test processes running side by side out of each other's
    // trees. A second call within one test yields the same path, so the removal below wipes the
    // earlier tree, record included.
    base_ = fs::temp_directory_path() /
            ("vek-start-e2e-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    const fs::path folder = base_ / name;
    fs::create_directories(folder);
    CopyShippedDemo(folder);
    fs::create_directories(folder / "DEMO/TARGET");
    // The record path is absolute, so the file lands in base_ whatever directory the script runs
    // in. The script writes it before echoing RECORDED, so once that word shows the record is
    // complete.
    std::ofstream(folder / "STARS.SH", std::ios::trunc)
        << "#!/bin/sh\n{ echo \"$#\"; pwd; } > '" << (base_ / "record").string() << "'\necho RECORDED\n";
    return folder;
  }
  // Gives the argument count and the working directory, each on its own line, or an empty string
  // when there is no record.
  std::string Record() const {
    std::ifstream in(base_ / "record");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // From the set choice to the start window of Star Chart, the target edited by keys.
  void OpenStartWindow(TmuxSession& session, std::initializer_list<std::string> edit_keys = {}) {
    demo::ActionsMenu(session);
    // A fatal failure inside a helper returns from that helper alone, so it is checked here before
    // more keys are sent.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(session.WaitForText("Start the program")) << session.Screen();
    session.Type("S");
    ASSERT_TRUE(session.WaitForText("C:\\DEMO\\TARGET")) << session.Screen();
    if (edit_keys.size() > 0) session.SendKeys(edit_keys);
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Press any key to start")) << session.Screen();
  }

  // Starts, waits for the run to end, and comes back to the actions menu.
  void RunAndReturn(TmuxSession& session) {
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("RECORDED")) << session.Screen();
    ASSERT_TRUE(session.WaitForText("Press any key to continue.")) << session.Screen();
    session.Type("x");
    ASSERT_TRUE(session.WaitForText("What's new")) << session.Screen();
    EXPECT_FALSE(session.WaitForText("RECORDED", 200ms)) << "the shell's screen is back whole";
  }

  static SessionOptions Options(const fs::path& folder) {
    SessionOptions options;
    options.folder = folder;
    options.environment = {{"COMSPEC", ""}};  // an empty COMSPEC counts as unset
    return options;
  }

  fs::path base_;
};

TEST_F(StartProgramEndToEnd, TheStartFileRunsInTheEditedTargetAndTheShellComesBack) {
  const fs::path folder = MakeFolder("demo");
  TmuxSession session(Options(folder));
  // "C:\DEMO\TARGET" becomes "C:\DEMO".
  OpenStartWindow(session, {"BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace"});
  // The trailing space matters: "C:\DEMO" alone would also match the unedited "C:\DEMO\TARGET".
  // Seven backspaces remove the backslash and the six letters of TARGET.
  ASSERT_TRUE(session.WaitForText("C:\\DEMO ")) << session.Screen();
  RunAndReturn(session);
  EXPECT_EQ(Record(), "0\n" + (folder / "DEMO").string() + "\n");
}

TEST_F(StartProgramEndToEnd, AStartFolderWithShellCharactersRunsOnlyTheStartFile) {
  // A shell that parsed this path as command text would run touch. The leading 0 expected in the
  // record also shows that the spaces did not turn into arguments.
  const fs::path folder = MakeFolder("my demo $(touch PWNED) `touch PWNED`; touch PWNED");
  TmuxSession session(Options(folder));
  OpenStartWindow(session);
  RunAndReturn(session);
  EXPECT_EQ(Record(), "0\n" + (folder / "DEMO/TARGET").string() + "\n");
  // touch is given a relative name, so PWNED would appear in the working directory of whichever
  // shell ran it; hence several candidates.
  for (const fs::path& place : {base_, folder, folder / "DEMO/TARGET", session.Folder(), session.WorkDirectory()}) {
    EXPECT_FALSE(fs::exists(place / "PWNED")) << place;
  }
}

TEST_F(StartProgramEndToEnd, AMissingTargetIsRefusedAndNothingRuns) {
  const fs::path folder = MakeFolder("demo");
  // The start window still opens without the directory; the refusal comes only after the Enter
  // that would start the program.
  fs::remove_all(folder / "DEMO/TARGET");
  TmuxSession session(Options(folder));
  OpenStartWindow(session);
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("Press any key to continue.")) << session.Screen();
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("What's new")) << session.Screen();
  EXPECT_FALSE(fs::exists(base_ / "record"));
}

// The demo's DOS program, in a headless DOSBox and with no DOSBox at all.
TEST_F(StartProgramEndToEnd, TheDemosDosProgramRunsInDosboxOrReportsThatItCouldNotStart) {
  const struct {
    const char* dosbox;
    bool runs;
  } cases[] = {{"", true}, {"no-such-dosbox", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosbox);
    // Rebuilt for each case, so a HELLO.LOG from the first run cannot be found in the second. The
    // home directory lies under base_ and must therefore be created after this call.
    const fs::path folder = MakeFolder("demo");
    fs::create_directories(base_ / "home");
    SessionOptions options = Options(folder);
    options.environment.insert(options.environment.end(), {{"SDL_VIDEODRIVER", "dummy"},
                                                           {"SDL_AUDIODRIVER", "dummy"},
                                                           {"HOME", (base_ / "home").string()},
                                                           {"VEKSHELL_DOSBOX", c.dosbox}});
    TmuxSession session(options);
    demo::MainMenu(session);
    if (HasFatalFailure()) return;
    session.Type("D");
    ASSERT_TRUE(session.WaitForText("Program:  DOS Greeting")) << session.Screen();
    session.Type("S");
    ASSERT_TRUE(session.WaitForText("C:\\DEMO\\TARGET")) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Press any key to start")) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Press any key to continue.", demo::kPatience)) << session.Screen();
    session.Type("x");
    // Both cases stop at the same key prompt; they part only after that key, into the menu or the
    // message.
    if (c.runs) {
      ASSERT_TRUE(session.WaitForText("What's new")) << session.Screen();
      std::ifstream log(folder / "DEMO/TARGET/HELLO.LOG", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "HELLO.COM was here.\r\n");
    } else {
      ASSERT_TRUE(session.WaitForText("The program could not be started.")) << session.Screen();
      // Message 66 of the demo: what a user of Linux can do about it.
      EXPECT_TRUE(session.WaitForText("DOS programs need DOSBox installed and a display to show it on."))
          << session.Screen();
      EXPECT_EQ(session.Screen().find("COMSPEC"), std::string::npos) << session.Screen();
      EXPECT_FALSE(fs::exists(folder / "DEMO/TARGET/HELLO.LOG"));
    }
    // HOME pointed here for the session, so an empty directory shows that neither case left files
    // in the user's home.
    EXPECT_TRUE(fs::is_empty(base_ / "home"));
  }
}

}  // namespace
}  // namespace vek::testing
