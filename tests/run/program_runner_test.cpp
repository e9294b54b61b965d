/*
 * Runs small shell scripts as start files through the real runner, on a drive C: laid over a
 * temporary folder, and judges them by the number Run returns and by what the script wrote to the
 * record file. SetUp takes COMSPEC out of the environment; a test then writes a script, may change
 * the directory or set COMSPEC, and calls Run with a DOS path. Two tests let the script signal its
 * parent, which is this process, to see how the waiting runner deals with it. TearDown puts
 * COMSPEC and the working directory back.
 */
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "platform/run/run.h"
#include "tests/dosbox/fake_display.h"
#include "tests/support/deadline.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Drive C: over a temporary folder; start files are written into it and named to
// the runner by their DOS path, as the program start does.
class ProgramRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* comspec = std::getenv("COMSPEC");
    // Stays without a value when COMSPEC is unset, so that TearDown removes the variable instead
    // of setting it empty.
    if (comspec) saved_comspec_ = comspec;
    unsetenv("COMSPEC");
    saved_cwd_ = fs::current_path();
    // Process number and test name keep tests that run at the same time out of each other's
    // folders.
    tmp_ = fs::temp_directory_path() / ("vek-run-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same number may have left its folder behind.
    fs::remove_all(tmp_);
    fs::create_directories(tmp_ / "GAMES");
    std::vector<std::string> warnings;
    dos_ = MakeHostDos(nullptr, tmp_.string(), warnings);
    catalogue_folder_ = dos_->CurrentDirectory();
    runner_ = MakeProgramRunner(*dos_, display_);
  }
  void TearDown() override {
    if (saved_comspec_) {
      setenv("COMSPEC", saved_comspec_->c_str(), 1);
    } else {
      unsetenv("COMSPEC");
    }
    fs::current_path(saved_cwd_);
    fs::remove_all(tmp_);
  }

  // Writes a script; its host path.
  fs::path Script(const fs::path& relative, const std::string& body, bool executable) {
    const fs::path path = tmp_ / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement. That matters because
    // Linux refuses to execute a file still open for writing.
    std::ofstream(path) << body;
    fs::permissions(path, executable ? fs::perms::owner_all : (fs::perms::owner_read | fs::perms::owner_write));
    return path;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Record() const { return (tmp_ / "record").string(); }
  // As the program start asks: the start file by its DOS path, the catalogue's
  // folder, the directory made current.
  int Run(const Text& start_file, RunScreen* run_screen = nullptr) {
    return runner_->Run({start_file, catalogue_folder_, dos_->CurrentDirectory()}, run_screen);
  }

  std::optional<std::string> saved_comspec_;
  fs::path saved_cwd_, tmp_;
  FakeDisplay display_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<ProgramRunner> runner_;
  Text catalogue_folder_;
  // Each run waits for its start file, which ends by itself in moments.
  test_support::Deadline deadline_{std::chrono::seconds(10), "the test's runs to end", test_support::EndChildren};
};

// Writes its argument count, its arguments and its working directory.
std::string Recorder(const std::string& record) {
  // The braces put all the output under one redirection. The record's path stands between single
  // quotes in the script, so it must not contain one itself.
  return "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > '" + record + "'\n";
}

TEST_F(ProgramRunnerTest, AnExecutableStartFileRunsInTheCurrentDirectory) {
  Script("START.SH", Recorder(Record()), true);
  ASSERT_EQ(dos_->ChangeDirectory("C:\\GAMES"), kDosOk);
  // Asked for in lower case while the file is START.SH: the name is matched without regard to
  // case, as on DOS.
  EXPECT_EQ(Run("C:\\start.sh"), 0);
  EXPECT_EQ(Read(Record()), "0\n" + (tmp_ / "GAMES").string() + "\n");
}

TEST_F(ProgramRunnerTest, StartFilesThatAreNoProgramAreReadByTheShell) {
  struct Case {
    const char* name;
    std::string body;
    bool executable;
  };
  // Neither file can be executed directly: the first lacks the permission, the second has no line
  // naming its interpreter, so the kernel refuses it. The record appears only if a shell is given
  // the file to read.
  const Case cases[] = {
      {"PLAIN.SH", "echo plain > '" + Record() + "'\n", false},
      {"NOHASH.SH", "echo nohash > '" + Record() + "'\n", true},  // executable, but no "#!"
  };
  for (const Case& c : cases) {
    fs::remove(Record());
    Script(c.name, c.body, c.executable);
    EXPECT_EQ(Run(std::string("C:\\") + c.name), 0) << c.name;
    EXPECT_FALSE(Read(Record()).empty()) << c.name;
  }
}

TEST_F(ProgramRunnerTest, NoCharacterOfTheStartFilePathIsObeyed) {
  // Each part would leave a trace if obeyed: the substitutions PWNED and PWNED2, the redirection
  // at the end a file x.
  const std::string folder = "sp ace 'q' \"dq\" ; $(touch PWNED) `touch PWNED2` & | > x";
  Script(fs::path(folder) / "go.sh", Recorder(Record()), true);
  // Not executable, so this one takes the other way, through a shell that reads it. It appends,
  // and the record of GO.SH stays in front of it.
  Script(fs::path(folder) / "plain.sh", "echo plain >> '" + Record() + "'\n", false);
  // Makes the place where traces would appear, and the directory the script reports, a known one.
  fs::current_path(tmp_);
  ASSERT_EQ(dos_->ChangeDirectory("C:\\"), kDosOk);

  EXPECT_EQ(Run("C:\\" + folder + "\\GO.SH"), 0);
  EXPECT_EQ(Read(Record()), "0\n" + tmp_.string() + "\n");
  EXPECT_EQ(Run("C:\\" + folder + "\\PLAIN.SH"), 0);
  EXPECT_NE(Read(Record()).find("plain"), std::string::npos);
  for (const char* trace : {"PWNED", "PWNED2", "x"}) {
    EXPECT_FALSE(fs::exists(tmp_ / trace)) << trace;
    EXPECT_FALSE(fs::exists(tmp_ / folder / trace)) << trace;
  }
}

TEST_F(ProgramRunnerTest, WhatBecomesOfAStartedProgramIsNotLookedAt) {
  // 127 is what a shell returns for a command it did not find; coming from the started program
  // itself it must not be taken for a failed start. An end by a signal counts as a run made, too.
  const char* bodies[] = {"#!/bin/sh\nexit 3\n", "#!/bin/sh\nexit 127\n", "#!/bin/sh\nkill -KILL $$\n",
                          "#!/bin/sh\nkill -INT $$\nsleep 5\n"};
  for (const char* body : bodies) {
    Script("END.SH", body, true);
    EXPECT_EQ(Run("C:\\END.SH"), 0) << body;
  }
}

TEST_F(ProgramRunnerTest, AStartFileThatCannotStartGivesNonZero) {
  fs::create_directories(tmp_ / "FOLDER");
  // A missing file, a folder, and a drive that is not there: in none of them does a program start,
  // and that alone makes the result non-zero.
  EXPECT_NE(Run("C:\\MISSING.SH"), 0);
  EXPECT_NE(Run("C:\\FOLDER"), 0);
  EXPECT_NE(Run("Q:\\X.SH"), 0);
}

TEST_F(ProgramRunnerTest, TheShellIgnoresInterruptsWhileItWaitsAndKeepsItsOwnHandling) {
  struct sigaction before {};
  // Without a new action, sigaction only reads the present one.
  sigaction(SIGINT, nullptr, &before);
  // $PPID is the process that started the script. The record is written after both signals, so it
  // also shows that the script itself was not stopped by them.
  Script("INT.SH", "#!/bin/sh\nkill -INT $PPID\nkill -QUIT $PPID\necho survived > '" + Record() + "'\n", true);
  EXPECT_EQ(Run("C:\\INT.SH"), 0);  // this test process would have died otherwise
  EXPECT_EQ(Read(Record()), "survived\n");
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The type a signal handler may safely write and the interrupted code may read.
volatile sig_atomic_t interrupts_caught = 0;
extern "C" void CountInterrupt(int) { interrupts_caught = interrupts_caught + 1; }

// The terminal back end catches SIGINT to tell the keyboard's from one sent to the
// shell; waiting for a child must not take that away.
TEST_F(ProgramRunnerTest, ACallersOwnInterruptHandlerStaysWhileItWaits) {
  struct sigaction mine {};
  mine.sa_handler = CountInterrupt;
  sigemptyset(&mine.sa_mask);
  // With SA_RESTART, system calls that can be restarted go on after the handler instead of failing
  // with EINTR.
  mine.sa_flags = SA_RESTART;
  struct sigaction before {};
  sigaction(SIGINT, &mine, &before);
  interrupts_caught = 0;
  // The sleep keeps the child alive after its signal, so the wait has to outlast the handler for
  // "done" to be in the record.
  Script("INT.SH", "#!/bin/sh\nkill -INT $PPID\nsleep 0.2\necho done > '" + Record() + "'\n", true);
  EXPECT_EQ(Run("C:\\INT.SH"), 0);
  // Had the runner ignored SIGINT during the wait, as it does for the default handling, the count
  // would be 0.
  EXPECT_EQ(interrupts_caught, 1);
  EXPECT_EQ(Read(Record()), "done\n") << "the wait went on after the handler";
  struct sigaction after {};
  // One call puts the former action back and fetches the one the run left in force.
  sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, &CountInterrupt);
}

TEST_F(ProgramRunnerTest, ComspecGetsSlashCAndTheCommandLineAsTwoArguments) {
  const fs::path comspec = Script("interp/command.sh", Recorder(Record()), true);
  setenv("COMSPEC", comspec.c_str(), 1);
  // Blanks, quotes and a substitution in one line: it must arrive whole, so the script counts 2
  // arguments, /C and the line.
  const std::string line = "C:\\GAMES\\CHESS.BAT; $(touch PWNED) \"x y\"";
  EXPECT_EQ(Run(line), 0);  // the start file need not exist: the interpreter decides
  EXPECT_EQ(Read(Record()), "2\n/C\n" + line + "\n" + fs::current_path().string() + "\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "PWNED"));
}

TEST_F(ProgramRunnerTest, AComspecThatNamesNoProgramGivesNonZero) {
  Script("NOTEXEC.SH", "#!/bin/sh\n", false);
  Script("START.SH", Recorder(Record()), true);
  // A path with nothing there, a file without execute permission, a folder, and a bare name that
  // is not on the PATH.
  for (const std::string& comspec :
       {(tmp_ / "no-such-interpreter").string(), (tmp_ / "NOTEXEC.SH").string(), tmp_.string(),
        std::string("no-such-interpreter-on-the-path")}) {
    setenv("COMSPEC", comspec.c_str(), 1);
    EXPECT_NE(Run("C:\\START.SH"), 0) << comspec;
  }
  // START.SH could run by itself; without a record it is clear that the runner does not fall back
  // to that when COMSPEC fails.
  EXPECT_FALSE(fs::exists(Record()));
}

TEST_F(ProgramRunnerTest, AnEmptyComspecCountsAsUnset) {
  Script("START.SH", Recorder(Record()), true);
  setenv("COMSPEC", "", 1);
  EXPECT_EQ(Run("C:\\START.SH"), 0);
  // A count of 0 means the file was started directly; by way of an interpreter there would be /C
  // and the line.
  EXPECT_EQ(Read(Record()).substr(0, 2), "0\n");
}

}  // namespace
}  // namespace vek
