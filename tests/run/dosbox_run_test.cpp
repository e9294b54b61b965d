// The runner's side of a DOSBox run, with a stand-in for DOSBox that records what
// it was given: the configuration, the links it mounts, where it runs.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "platform/base/own_lines.h"
#include "platform/run/run.h"
#include "tests/dosbox/fake_display.h"
#include "tests/support/deadline.h"
#include "tests/support/temporary_root.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string, so tests for a run not made ask fs::exists
// about the record instead.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The order matters: fs::is_empty throws on a path that does not exist, whereas here a missing
// folder simply counts as false.
bool IsEmptyFolder(const fs::path& folder) { return fs::is_directory(folder) && fs::is_empty(folder); }

// Standard output and error of this process go to a file while it lives.
class CapturedOutput {
 public:
  // Redirects the descriptors, not the C++ streams, so that what child processes write is caught
  // as well: they inherit 1 and 2.
  explicit CapturedOutput(const fs::path& file) : file_(file) {
    // What is still buffered was written before the capture and would otherwise land in the file.
    std::fflush(stdout);
    std::cerr.flush();
    saved_out_ = dup(STDOUT_FILENO);
    saved_err_ = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Both descriptors share one open file and so one offset; standard output and error follow
    // each other in the file instead of overwriting each other.
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  // Gives the outputs back even when an ASSERT leaves the test before its own call of Stop.
  ~CapturedOutput() { Stop(); }
  // Restores the outputs and returns what was caught. It may be called again, as the destructor
  // does: saved_out_ is -1 after the first time, and then the file is merely read.
  std::string Stop() {
    if (saved_out_ >= 0) {
      // Has to come before dup2, or text still buffered would go to the real output and be missing
      // from the file.
      std::fflush(stdout);
      std::cerr.flush();
      dup2(saved_out_, STDOUT_FILENO);
      dup2(saved_err_, STDERR_FILENO);
      close(saved_out_);
      close(saved_err_);
      saved_out_ = saved_err_ = -1;
    }
    return Read(file_);
  }

 private:
  fs::path file_;
  int saved_out_ = -1;
  int saved_err_ = -1;
};

// C: is the shell's folder, its name full of what a command line would obey; D: is
// a plain folder holding the target WORK.
class DosboxRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Environment and working directory are recorded before anything is changed, because TearDown
    // runs after a skip as well and puts back whatever stands here.
    for (const char* name : {"COMSPEC", "VEKSHELL_DOSBOX", "TMPDIR", "HOME", "PATH"}) {
      const char* value = std::getenv(name);
      // No value means the variable was unset, which TearDown keeps apart from one set to an empty
      // string.
      saved_env_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    saved_cwd_ = fs::current_path();
    // Short and plain, so that DOSBox's links can be made in base/tmp.
    test_support::FolderNeeds needs;
    needs.plain_path = true;
    base_ = test_support::MakeTemporaryRoot("vek-dosbox-", needs);
    if (base_.empty()) GTEST_SKIP() << "neither TMPDIR nor /tmp gives a folder of a path DOSBox can mount";
    // If any step handed this name to a shell, touch would leave a file PWNED; the first test
    // looks for it.
    c_ = base_ / "c sp \"q\" ;x $(touch PWNED) `touch PWNED`";
    d_ = base_ / "d";
    for (const fs::path& folder : {c_, d_ / "WORK", d_ / "my work", base_ / "tmp", base_ / "home", base_ / "bin"}) {
      fs::create_directories(folder);
    }
    std::ofstream(c_ / "START.COM") << "not run";
    // With COMSPEC set, the start files would go there instead of to DOSBox, as the last test
    // shows.
    unsetenv("COMSPEC");
    // TMPDIR and HOME point at fresh empty folders, so that whatever a run leaves behind can be
    // seen.
    setenv("TMPDIR", (base_ / "tmp").c_str(), 1);
    setenv("HOME", (base_ / "home").c_str(), 1);
    WriteFakeDosbox(base_ / "bin/fake-dosbox");
    setenv("VEKSHELL_DOSBOX", (base_ / "bin/fake-dosbox").c_str(), 1);

    std::vector<std::string> warnings;
    dos_ = MakeHostDos(("D=" + d_.string()).c_str(), c_.string(), warnings);
    // This variable lets the runs start without a real display; tests of a missing one clear or
    // replace it.
    display_.variables["SDL_VIDEODRIVER"] = "dummy";
    // Taken while the shell's folder is still current. EnterTarget moves the current directory to
    // D: later, and Run passes on both.
    catalogue_folder_ = dos_->CurrentDirectory();
    runner_ = MakeProgramRunner(*dos_, display_);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_env_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // The working directory goes back before the folder is removed, so that the process cannot be
    // left standing in a deleted one.
    fs::current_path(saved_cwd_);
    // After a skip there is no temporary folder and base_ is empty.
    if (!base_.empty()) fs::remove_all(base_);
  }

  // Writes its arguments, the links beside its configuration and its working
  // directory to base/record, copies the configuration, and chatters.
  void WriteFakeDosbox(const fs::path& path) {
    // $2 is the configuration's path, the word after -conf. The pattern /? matches names of one
    // character, so it finds the drive links and not dosbox.conf. Links are read and the
    // configuration is copied during the run, because the folder is gone once Run returns.
    std::ofstream(path) << "#!/bin/sh\n"
                           "dir=$(dirname \"$2\")\n"
                           "{ echo \"$#\"; printf '%s\\n' \"$@\"; ls \"$dir\";\n"
                           "  for l in \"$dir\"/?; do printf '%s -> %s\\n' \"${l##*/}\" \"$(readlink \"$l\")\"; done;\n"
                           "  pwd; } > '" +
                               Record().string() +
                               "'\n"
                               "cp \"$2\" '" +
                               Record().string() +
                               ".conf'\n"
                               "echo DOSBOX NOISE; echo DOSBOX NOISE >&2\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  fs::path Record() const { return base_ / "record"; }
  // As the program start asks: the start file by its DOS path, the catalogue's
  // folder, the directory made current.
  int Run(const Text& start_file, RunScreen* run_screen = nullptr) {
    // The current directory is read at the moment of the call, so EnterTarget has to come first.
    return runner_->Run({start_file, catalogue_folder_, dos_->CurrentDirectory()}, run_screen);
  }

  // As the program start leaves it: the target D:\<target> current, the shell's
  // folder C:\ saved in the command line.
  void EnterTarget(const std::string& target) { ASSERT_EQ(dos_->ChangeDirectory("D:\\" + target), kDosOk); }

  std::map<std::string, std::optional<std::string>> saved_env_;
  fs::path saved_cwd_, base_, c_, d_;
  // Members are destroyed in reverse order: runner_ goes before dos_ and display_, from which it
  // was made.
  FakeDisplay display_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<ProgramRunner> runner_;
  Text catalogue_folder_;
  test_support::Deadline deadline_{std::chrono::seconds(10), "the test's runs to end", test_support::EndChildren};
};

TEST_F(DosboxRunTest, DosboxGetsOnlyItsConfigurationWithADriveLinkPerDriveAndRunsInTheTarget) {
  EnterTarget("WORK");
  // The capture file lies beside tmp and not in it, or the check for an empty tmp at the end would
  // fail.
  CapturedOutput output(base_ / "output");
  // Asked for in lower case; the configuration checked below has START.COM in upper case.
  EXPECT_EQ(Run("C:\\start.com"), 0);
  EXPECT_EQ(output.Stop(), std::string(OwnLineEnglish(kDosboxEndsWithCtrlCLine)) + "\n")
      << "DOSBox's console log reached the terminal, or the way to end it was not shown";

  const std::string record = Read(Record());
  // Only the beginning of the private folder's name is known beforehand. The rest is cut out of
  // the record, up to the next slash, and used in the expected texts.
  const std::string folder_prefix = (base_ / "tmp/vekshell-dosbox-").string();
  const std::size_t at = record.find(folder_prefix);
  ASSERT_NE(at, std::string::npos) << record;
  const std::string folder = record.substr(at, record.find('/', at + folder_prefix.size()) - at);
  // In order: the argument count, the two arguments, the folder's listing, the links' targets, the
  // working directory. The awkward name of C: appears only as a link's target, while the
  // configuration mounts the link's plain path.
  EXPECT_EQ(record, "2\n-conf\n" + folder + "/dosbox.conf\nC\nD\ndosbox.conf\n" + "C -> " + c_.string() + "\n" +
                        "D -> " + d_.string() + "\n" + (d_ / "WORK").string() + "\n");
  EXPECT_EQ(Read(base_ / "record.conf"), "[autoexec]\n@echo off\n"
                                         "mount C " + folder + "/C > NUL\n"
                                         "mount D " + folder + "/D > NUL\n"
                                         "D:\ncd \\WORK\n"
                                         "C:\\START.COM\nexit\n");

  EXPECT_TRUE(IsEmptyFolder(base_ / "tmp")) << "the private folder stays behind";
  EXPECT_TRUE(IsEmptyFolder(base_ / "home"));
  EXPECT_TRUE(fs::exists(c_ / "START.COM")) << "removing the links removed what they name";
  // An obeyed touch would leave its file in the working directory of whichever process obeyed it,
  // so each likely one is looked at.
  for (const fs::path& place : {base_, c_, d_ / "WORK", saved_cwd_}) EXPECT_FALSE(fs::exists(place / "PWNED"));
}

TEST_F(DosboxRunTest, WhereNoOneCouldSeeDosboxNothingStartsAndTheLineSaysWhy) {
  display_.variables.clear();
  std::ofstream(c_ / "DOSBOX.DBX") << "[cpu]\ncycles=3000 oops\nnot a line\n";
  EnterTarget("WORK");
  CapturedOutput output(base_ / "output");
  EXPECT_NE(Run("C:\\START.COM"), 0);
  EXPECT_EQ(output.Stop(), std::string(OwnLineEnglish(kNoDisplayLine)) + "\n")
      << "one line, and no file read for a run not made";
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_TRUE(IsEmptyFolder(base_ / "tmp"));
}

// Given the kit's run screen, the runner names the line by its number, for the kit
// to write in the set's words; nothing goes to standard output then.
TEST_F(DosboxRunTest, GivenTheRunScreenTheLineGoesThereByItsNumber) {
  display_.variables.clear();
  EnterTarget("WORK");
  // Keeps the numbers it is given instead of drawing anything.
  struct Lines : RunScreen {
    void WriteLine(int own_line) override { written.push_back(own_line); }
    std::vector<int> written;
  } lines;
  CapturedOutput output(base_ / "output");
  EXPECT_NE(Run("C:\\START.COM", &lines), 0);
  EXPECT_EQ(output.Stop(), "");
  EXPECT_EQ(lines.written, std::vector<int>{kNoDisplayLine});
  EXPECT_FALSE(fs::exists(Record()));
}

TEST_F(DosboxRunTest, WhereTheDisplayNamedDoesNotAnswerNothingStartsAndTheLineSaysSo) {
  // A display is named here, so the line has to differ from the one for no display at all:
  // kDisplayNotAnsweringLine, not kNoDisplayLine.
  display_.variables = {{"DISPLAY", ":64"}};
  EnterTarget("WORK");
  CapturedOutput output(base_ / "output");
  EXPECT_NE(Run("C:\\START.COM"), 0);
  EXPECT_EQ(output.Stop(), std::string(OwnLineEnglish(kDisplayNotAnsweringLine)) + "\n");
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_TRUE(IsEmptyFolder(base_ / "tmp"));
}

// The shell's folder C: is the catalogue's; DOSBox gets its settings with the
// program's holding, and the shell's mounts and target around their commands.
TEST_F(DosboxRunTest, TheCataloguesSettingsReachDosboxAndABrokenFileIsLeftOutWithAWarning) {
  // Name in mixed case and lines ending in CR LF: the file has to be found all the same, and the
  // expected configuration has plain line ends.
  std::ofstream(c_ / "DosBox.dbx") << "[cpu]\r\ncycles=max\r\n[autoexec]\r\necho COLLECTION\r\n";
  std::ofstream(c_ / "start.dbx") << "[cpu]\ncycles=3000\n[autoexec]\necho PROGRAM\n";
  std::ofstream(c_ / "OTHER.DBX") << "[cpu]\ncycles 3000\n";
  std::ofstream(c_ / "OTHER.COM") << "not run";
  EnterTarget("WORK");
  ASSERT_EQ(Run("C:\\START.COM"), 0);
  const std::string configuration = Read(base_ / "record.conf");
  const std::size_t mounts_end = configuration.find("/D > NUL\n");
  ASSERT_NE(mounts_end, std::string::npos) << configuration;
  // Both files set cycles. The program's 3000 takes the place of the collection's max; it is not
  // added as a second line.
  EXPECT_EQ(configuration.substr(0, configuration.find("mount C ")), "[cpu]\ncycles=3000\n[autoexec]\n@echo off\n");
  // 9 is the length of "/D > NUL\n", so this is everything behind the last mount: the collection's
  // commands, then the program's, then the change to the target and the start.
  EXPECT_EQ(configuration.substr(mounts_end + 9),
            "echo COLLECTION\necho PROGRAM\nD:\ncd \\WORK\nC:\\START.COM\nexit\n");

  CapturedOutput output(base_ / "output");
  ASSERT_EQ(Run("C:\\OTHER.COM"), 0);
  // The warning comes before the usual line, and the run is still made, with the collection's
  // cycles=max in force.
  EXPECT_EQ(output.Stop(), "vekshell: C:\\OTHER.DBX line 2 is no section, setting or comment: not used\n" +
                               std::string(OwnLineEnglish(kDosboxEndsWithCtrlCLine)) + "\n");
  EXPECT_NE(Read(base_ / "record.conf").find("[cpu]\ncycles=max\n[autoexec]\n"), std::string::npos)
      << "the collection's settings stay";
  EXPECT_TRUE(IsEmptyFolder(base_ / "tmp"));
}

TEST_F(DosboxRunTest, ATargetDosboxCannotBeToldStartsNothing) {
  // SetUp made this folder, so entering it succeeds and the refusal comes from the runner. What
  // cannot be passed on is the blank in the name.
  EnterTarget("my work");
  CapturedOutput output(base_ / "output");
  EXPECT_NE(Run("C:\\START.COM"), 0);
  EXPECT_NE(output.Stop().find("vekshell: DOSBox: D:\\my work cannot be named in DOSBox"), std::string::npos)
      << Read(base_ / "output");
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_TRUE(IsEmptyFolder(base_ / "tmp"));
}

// A folder name is bytes: one that a terminal could take for a control (9Bh is CSI
// to some) reaches standard error escaped.
TEST_F(DosboxRunTest, AWarningShowsControlBytesEscaped) {
  // The escape ends at the w, which is no hex digit, so the name holds the single byte 9Bh
  // followed by "work".
  fs::create_directories(d_ / "my\x9Bwork");
  EnterTarget("my\x9Bwork");
  CapturedOutput output(base_ / "output");
  EXPECT_NE(Run("C:\\START.COM"), 0);
  const std::string said = output.Stop();
  // The escaped form must be there and the raw byte must not; either check alone would accept a
  // message holding both.
  EXPECT_NE(said.find("D:\\my\\x9bwork cannot be named in DOSBox"), std::string::npos) << said;
  EXPECT_EQ(said.find('\x9B'), std::string::npos) << said;
}

TEST_F(DosboxRunTest, DosboxIsTakenFromThePathUnlessVekshellDosboxNamesIt) {
  // The copy keeps the execute permission, and the record's full path is written inside the
  // script, so both names write to the same file.
  fs::copy_file(base_ / "bin/fake-dosbox", base_ / "bin/dosbox");
  setenv("PATH", (base_ / "bin").c_str(), 1);
  EnterTarget("WORK");
  // Unset and empty both have to lead to dosbox on the PATH; a bare name is looked up there as
  // well. The cast gives the list a single type, as nullptr has its own.
  for (const char* dosbox : {static_cast<const char*>(nullptr), "", "fake-dosbox"}) {
    if (dosbox) {
      setenv("VEKSHELL_DOSBOX", dosbox, 1);
    } else {
      unsetenv("VEKSHELL_DOSBOX");
    }
    // Otherwise the record of the round before could pass for this one's.
    fs::remove(Record());
    EXPECT_EQ(Run("C:\\START.EXE"), 0) << (dosbox ? dosbox : "unset");
    // 8 is the length of "2\n-conf\n".
    EXPECT_EQ(Read(Record()).substr(0, 8), "2\n-conf\n") << (dosbox ? dosbox : "unset");
  }
}

TEST_F(DosboxRunTest, ADosboxThatCannotStartGivesNonZeroAndLeavesNothingBehind) {
  EnterTarget("WORK");
  // A full path with nothing there, a bare name not on the PATH, and a folder, which exists but
  // cannot be executed.
  for (const std::string& dosbox : {(base_ / "no-such-dosbox").string(), std::string("no-such-dosbox-on-the-path"),
                                    (base_ / "tmp").string()}) {
    setenv("VEKSHELL_DOSBOX", dosbox.c_str(), 1);
    EXPECT_NE(Run("C:\\START.COM"), 0) << dosbox;
    EXPECT_TRUE(IsEmptyFolder(base_ / "tmp")) << dosbox;
  }
}

TEST_F(DosboxRunTest, WithComspecSetADosStartFileGoesToComspec) {
  const fs::path comspec = base_ / "bin/command.sh";
  // Writes each argument on its own line, so the expected record shows that /C and the DOS path
  // arrive as two.
  std::ofstream(comspec) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (base_ / "comspec-record").string() << "'\n";
  fs::permissions(comspec, fs::perms::owner_all);
  setenv("COMSPEC", comspec.c_str(), 1);
  EnterTarget("WORK");
  EXPECT_EQ(Run("C:\\START.COM"), 0);
  EXPECT_EQ(Read(base_ / "comspec-record"), "/C\nC:\\START.COM\n");
  EXPECT_FALSE(fs::exists(Record()));
}

}  // namespace
}  // namespace vek
