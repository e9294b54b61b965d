// DOS start files end to end: the shell in tmux, DOSBox headless (SDL's dummy
// drivers), small DOS programs written here byte by byte. Each test's HOME and
// TMPDIR are folders of its own, so what DOSBox or the shell leaves there shows.

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/processes.h"
#include "tests/support/temporary_root.h"
#include "tests/terminal/catalogue_folder.h"
#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;
using demo::kPatience;

// Creates OUT.TXT in the current directory, writes "DOS WAS HERE" and a CR LF into
// it and ends (8086, loaded at 100h).
const unsigned char kWriteCom[] = {
    0xB4, 0x3C,              // 0100  mov  ah, 3Ch        ; create a file
    0x31, 0xC9,              // 0102  xor  cx, cx         ; no attributes
    0xBA, 0x20, 0x01,        // 0104  mov  dx, 0120h      ; its name
    0xCD, 0x21,              // 0107  int  21h
    0x72, 0x10,              // 0109  jc   011Bh          ; not created: end
    0x89, 0xC3,              // 010B  mov  bx, ax         ; the handle
    0xB4, 0x40,              // 010D  mov  ah, 40h        ; write
    0xB9, 0x0E, 0x00,        // 010F  mov  cx, 14
    0xBA, 0x28, 0x01,        // 0112  mov  dx, 0128h      ; the text
    0xCD, 0x21,              // 0115  int  21h
    0xB4, 0x3E,              // 0117  mov  ah, 3Eh        ; close
    0xCD, 0x21,              // 0119  int  21h
    0xB8, 0x00, 0x4C,        // 011B  mov  ax, 4C00h      ; end, exit code 0
    0xCD, 0x21,              // 011E  int  21h
    'O', 'U', 'T', '.', 'T', 'X', 'T', 0,                                    // 0120
    'D', 'O', 'S', ' ', 'W', 'A', 'S', ' ', 'H', 'E', 'R', 'E', '\r', '\n',  // 0128
};
constexpr const char* kWritten = "DOS WAS HERE\r\n";

// Never ends: sleeps from one timer tick to the next.
const unsigned char kEndlessCom[] = {
    0xFB,        // 0100  sti
    0xF4,        // 0101  hlt
    0xEB, 0xFD,  // 0102  jmp  0101h
};

// The processes whose command line holds the text.
std::vector<int> ProcessesNaming(const std::string& text) {
  std::vector<int> found;
  for (const pid_t pid : test_support::ProcessIds()) {
    if (test_support::ProcFile(pid, "cmdline").find(text) != std::string::npos) found.push_back(pid);
  }
  return found;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below a folder, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class DosboxEndToEnd : public ::testing::Test {
 protected:
  // Short and plain, so that the shell's private folder for DOSBox can be made in
  // base/tmp and a settings file can mount a folder of base; as root, reachable by
  // the user the shell then runs as.
  DosboxEndToEnd() {
    test_support::FolderNeeds needs;
    needs.plain_path = true;
    if (geteuid() == 0) needs.reachable_by = test_support::Nobody();
    base_ = test_support::MakeTemporaryRoot("vek-dbx-", needs);
    if (base_.empty()) return;
    for (const char* folder : {"home", "tmp"}) fs::create_directories(base_ / folder);
  }
  ~DosboxEndToEnd() override {
    std::error_code ignored;
    if (!base_.empty()) fs::remove_all(base_, ignored);
  }
  void SetUp() override {
    if (base_.empty()) GTEST_SKIP() << "neither TMPDIR nor /tmp gives a folder of a path DOSBox can mount";
  }

  // A catalogue of one set and one program, "Alpha", with its start file and the
  // target it offers; the folder becomes C: when the shell starts in it.
  fs::path Catalogue(const std::string& folder_name, const std::string& start_file, const std::string& target) {
    const fs::path folder = base_ / folder_name;
    fs::create_directories(folder);
    WriteDosFile(folder / "GLOBAL.VEK",
                 {"001 Fixture", "002 1", "010 One", "011 One", "014 ONE.SEC", "015 ONE.MSG", "016 ONE.PRG"});
    WriteDosFile(folder / "ONE.MSG",
                 {"001 Fixture title", "005 Press a key", "012 Select", "013 Open", "014 Quit", "015 The menu",
                  "016 Pick one", "018 Press any key to continue.", "022 Program:", "026 Install into:",
                  "032 Press any key to start", "033 Leave?", "010 Yes", "011 No", "050 Examining",
                  "051 No space", "052 on the drive", "053 No start file", "054 in the folder", "055 Starting",
                  "056 Cannot enter", "057 the target", "060 Running the program", "061 -", "062 -", "063 -",
                  "064 -", "065 The program could not be started.", "066 The interpreter did not run.",
                  "067 No target", "068 directory", "080 Read the notes", "081 Print", "082 Start the program",
                  "083 Upgrade", "084 Move the bar with the arrow keys and",
                  "085 press <ENTER>, or type the first letter.", "120 Target:", "121 Start", "122 Target directory"});
    WriteDosFile(folder / "ONE.PRG", {"001 1", "010 Alpha", "011 first", "013 " + start_file, "018 " + target,
                                      "019 0"});
    WriteDosFile(folder / "ONE.SEC", {"[INTRO]", "Introduction", "[ENDE]"});
    return folder;
  }
  static void WriteCom(const fs::path& path) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kWriteCom), sizeof kWriteCom);
  }

  SessionOptions Options(const fs::path& folder, std::vector<std::pair<std::string, std::string>> extra = {}) const {
    SessionOptions options;
    options.folder = folder;
    options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
                           {"HOME", (base_ / "home").string()}, {"TMPDIR", (base_ / "tmp").string()},
                           {"COMSPEC", ""}, {"VEKSHELL_DOSBOX", ""}};
    options.environment.insert(options.environment.end(), extra.begin(), extra.end());
    return options;
  }

  // From the title to the run screen.
  static void ToTheRunScreen(TmuxSession& session) {
    ASSERT_TRUE(session.WaitForText("Press a key", kPatience)) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Introduction", kPatience)) << session.Screen();
    session.SendKey("Escape");
    ASSERT_TRUE(session.WaitForText("Alpha, first", kPatience)) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Start the program", kPatience)) << session.Screen();
    session.Type("S");
    ASSERT_TRUE(session.WaitForText("Install into:", kPatience)) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Press any key to start", kPatience)) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Running the program", kPatience)) << session.Screen();
  }
  // On to the end of the run, message 18 and its key wait.
  static void StartAlpha(TmuxSession& session) {
    ToTheRunScreen(session);
    if (::testing::Test::HasFatalFailure()) return;
    // Message 18 comes only once DOSBox has ended.
    ASSERT_TRUE(session.WaitForText("Press any key to continue.", kPatience)) << session.Screen();
  }
  static void BackToTheMenu(TmuxSession& session) {
    session.Type("x");
    ASSERT_TRUE(session.WaitForText("Start the program", kPatience)) << session.Screen();
    EXPECT_FALSE(session.WaitForText("Press any key to continue.", 200ms)) << session.Screen();
  }

  // A stand-in for DOSBox that keeps the configuration it was given, as kept.conf.
  std::pair<std::string, std::string> KeepingDosbox() const {
    const fs::path program = base_ / "keeping-dosbox";
    std::ofstream(program) << "#!/bin/sh\ncp \"$2\" '" << Kept().string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    return {"VEKSHELL_DOSBOX", program.string()};
  }
  fs::path Kept() const { return base_ / "kept.conf"; }
  // The kept configuration with the private folder's changing name as "<folder>".
  std::string KeptConfiguration() const {
    std::string text = Read(Kept());
    const std::string prefix = (base_ / "tmp/vekshell-dosbox-").string();
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
      text.replace(at, prefix.size() + 6, "<folder>");
    }
    return text;
  }

  // Nothing of DOSBox's left in the test's home or temporary folder.
  void ExpectNothingLeftBehind() const {
    EXPECT_TRUE(fs::is_empty(base_ / "home")) << "written into HOME";
    EXPECT_TRUE(fs::is_empty(base_ / "tmp")) << "the private folder stays behind";
  }

  // Not started for want of a display: the run screen's line, message 18, and the
  // box of a start that failed; DOSBox never ran.
  void ExpectRefusedWithTheLine(std::vector<std::pair<std::string, std::string>> display, const std::string& line) {
    const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\WORK");
    WriteCom(shell / "WRITE.COM");
    fs::create_directories(shell / "WORK");
    display.push_back(KeepingDosbox());
    TmuxSession session(Options(shell, display));
    StartAlpha(session);
    if (HasFatalFailure()) return;
    // Messages 60 to 64 with their empty lines, the line, then message 18.
    EXPECT_EQ(session.Line(6).substr(0, 1), "-") << session.Screen();
    EXPECT_EQ(session.Line(7).find_first_not_of(' '), std::string::npos) << session.Screen();
    EXPECT_EQ(session.Line(8), line + std::string(80 - line.size(), ' ')) << session.Screen();
    EXPECT_EQ(session.Line(9).substr(0, 26), "Press any key to continue.") << session.Screen();
    session.Type("x");
    ASSERT_TRUE(session.WaitForText("The program could not be started.", kPatience)) << session.Screen();
    EXPECT_TRUE(session.WaitForText("The interpreter did not run.")) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Start the program", kPatience)) << session.Screen();
    EXPECT_FALSE(fs::exists(Kept())) << "DOSBox was started";
    EXPECT_FALSE(fs::exists(shell / "WORK/OUT.TXT"));
    ExpectNothingLeftBehind();
  }

  fs::path base_;
};

TEST_F(DosboxEndToEnd, AComProgramRunsInItsTargetOnAMappedDrive) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "D:\\WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(base_ / "d/WORK");
  TmuxSession session(Options(shell, {{"VEKSHELL_DRIVES", "D=" + (base_ / "d").string()}}));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  EXPECT_EQ(session.Screen().find("DOSBox version"), std::string::npos) << "DOSBox's log on the run screen";
  EXPECT_NE(session.Screen().find("DOSBox shows the program in a window of its own; Ctrl-C here ends it"),
            std::string::npos)
      << session.Screen();
  BackToTheMenu(session);
  EXPECT_EQ(Read(base_ / "d/WORK/OUT.TXT"), kWritten);
  EXPECT_FALSE(fs::exists(shell / "OUT.TXT")) << "ran in the shell's folder";
  ExpectNothingLeftBehind();
}

// An installed catalogue sits in a folder its users cannot write. A program that
// cannot write its target finds that out for itself: it runs and ends, and the shell
// goes on. Root writes any folder, so as root the shell runs as nobody.
TEST_F(DosboxEndToEnd, AProgramThatCannotWriteItsTargetEndsAndTheShellGoesOn) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(shell / "WORK");
  constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  struct WritableAgain {
    std::vector<fs::path> folders;
    ~WritableAgain() {
      std::error_code ignored;
      for (const fs::path& folder : folders) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  } writable_again{{shell / "WORK", shell}};
  fs::permissions(shell / "WORK", kReadOnly);
  fs::permissions(shell, kReadOnly);
  SessionOptions options = Options(shell);
  if (geteuid() == 0) {
    // The build tree may lie in a folder only root can enter: the shell runs from a
    // copy in base, which that user reaches.
    const test_support::OtherUser nobody = test_support::Nobody();
    fs::create_directories(base_ / "bin");
    const fs::path program = test_support::CopyProgram(options.program, base_ / "bin");
    ASSERT_FALSE(program.empty()) << "cannot copy " << options.program;
    fs::permissions(base_, kReadOnly | fs::perms::owner_write);
    for (const char* folder : {"home", "tmp"}) {
      ASSERT_EQ(chown((base_ / folder).c_str(), nobody.uid, nobody.gid), 0) << folder;
    }
    options.arguments = {"--reuid=" + std::to_string(nobody.uid), "--regid=" + std::to_string(nobody.gid),
                         "--clear-groups", "--", program.string()};
    options.program = "setpriv";
  }
  TmuxSession session(options);
  StartAlpha(session);
  if (HasFatalFailure()) return;
  BackToTheMenu(session);
  EXPECT_FALSE(session.WaitForText("could not be started", 200ms)) << session.Screen();
  EXPECT_FALSE(fs::exists(shell / "WORK/OUT.TXT")) << "the target was writable after all";
  EXPECT_FALSE(session.ExitStatus().has_value()) << session.Screen();
  ExpectNothingLeftBehind();
}

TEST_F(DosboxEndToEnd, ABatchFileWithARedirectionRunsInItsTargetAndDosboxEnds) {
  const fs::path shell = Catalogue("shell", "GO.BAT", "D:\\WORK");
  WriteDosFile(shell / "GO.BAT", {"@echo off", "echo BATCH WAS HERE> OUT.TXT"});
  fs::create_directories(base_ / "d/WORK");
  TmuxSession session(Options(shell, {{"VEKSHELL_DRIVES", "D=" + (base_ / "d").string()}}));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  BackToTheMenu(session);
  EXPECT_EQ(Read(base_ / "d/WORK/OUT.TXT"), "BATCH WAS HERE\r\n");
  EXPECT_FALSE(fs::exists(shell / "OUT.TXT"));
  ExpectNothingLeftBehind();
}

TEST_F(DosboxEndToEnd, AStartFileAndTargetInLowerCaseOnDiskAreFound) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\TARGET");
  WriteCom(shell / "write.com");
  fs::create_directories(shell / "target");
  TmuxSession session(Options(shell));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  BackToTheMenu(session);
  EXPECT_EQ(Read(shell / "target/OUT.TXT"), kWritten);
}

// The shell's folder is C:; its path would break a DOSBox command line three ways.
TEST_F(DosboxEndToEnd, ADriveFolderWithBlanksQuotesAndSemicolonsIsMountedAndNothingElseRuns) {
  const fs::path shell = Catalogue("my \"dos\" disk; echo PWNED > PWNED.TXT", "WRITE.COM", "C:\\WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(shell / "WORK");
  const std::vector<std::string> before = FilesBelow(base_);
  TmuxSession session(Options(shell));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  BackToTheMenu(session);
  EXPECT_EQ(Read(shell / "WORK/OUT.TXT"), kWritten);
  std::vector<std::string> expected = before;
  expected.push_back((fs::path(shell.filename()) / "WORK/OUT.TXT").string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(base_), expected);
}

// A target DOSBox cannot be told is refused with a warning on the run screen:
// the program never runs anywhere else.
TEST_F(DosboxEndToEnd, ATargetDosboxCannotBeToldIsRefusedAndNothingRuns) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\MY WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(shell / "my work");
  TmuxSession session(Options(shell));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  EXPECT_NE(session.Screen().find("C:\\my work cannot be named in DOSBox"), std::string::npos) << session.Screen();
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("The program could not be started.", kPatience)) << session.Screen();
  EXPECT_TRUE(session.WaitForText("The interpreter did not run.")) << session.Screen();
  EXPECT_FALSE(fs::exists(shell / "my work/OUT.TXT"));
  EXPECT_FALSE(fs::exists(shell / "OUT.TXT"));
  ExpectNothingLeftBehind();
}

TEST_F(DosboxEndToEnd, AMissingDosboxGivesTheFailedStartMessages) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(shell / "WORK");
  TmuxSession session(Options(shell, {{"VEKSHELL_DOSBOX", "no-such-dosbox"}}));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("The program could not be started.", kPatience)) << session.Screen();
  EXPECT_TRUE(session.WaitForText("The interpreter did not run.")) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("Start the program", kPatience)) << session.Screen();
  EXPECT_FALSE(fs::exists(shell / "WORK/OUT.TXT"));
  ExpectNothingLeftBehind();
}

// The collection's settings and the program's, found without regard to case: the
// program's key holds, each file's commands run after the shell's mounts and before
// the target is entered, the collection's first.
TEST_F(DosboxEndToEnd, TheCollectionsAndTheProgramsSettingsReachDosboxMergedWithTheProgramsHolding) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(shell / "WORK");
  WriteDosFile(shell / "DOSBOX.DBX", {"# every program", "[cpu]", "cycles=max", "[dosbox]", "machine=vga",
                                      "[autoexec]", "echo COLLECTION"});
  std::ofstream(shell / "write.dbx") << "[CPU]\ncycles = 3000\n[autoexec]\necho PROGRAM\n";
  TmuxSession session(Options(shell, {KeepingDosbox()}));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  BackToTheMenu(session);
  EXPECT_EQ(KeptConfiguration(),
            "[cpu]\ncycles=3000\n"
            "[dosbox]\nmachine=vga\n"
            "[autoexec]\n"
            "@echo off\n"
            "mount C <folder>/C > NUL\n"
            "echo COLLECTION\n"
            "echo PROGRAM\n"
            "C:\ncd \\WORK\n"
            "C:\\WRITE.COM\n"
            "exit\n");
  ExpectNothingLeftBehind();
}

// As in a plain SSH session or tmux: DOSBox would draw where no one sees it.
TEST_F(DosboxEndToEnd, WithoutADisplayDosboxIsNotStartedAndTheRunScreenSaysWhy) {
  ExpectRefusedWithTheLine({{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                           "This DOS program needs DOSBox on a display: desktop, ssh -X or SDL_VIDEODRIVER");
}

// A display left in the environment whose server is gone: DOSBox would start, show
// nothing, and leave a waiting program on an empty run screen.
TEST_F(DosboxEndToEnd, ADisplayThatDoesNotAnswerIsNoDisplay) {
  int number = 64;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && number < 1000) ++number;
  ExpectRefusedWithTheLine({{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ":" + std::to_string(number)},
                            {"WAYLAND_DISPLAY", ""}},
                           "This DOS program needs DOSBox on a display: the display named does not answer");
}

TEST_F(DosboxEndToEnd, ABrokenSettingsFileIsNamedWithItsLineOnTheRunScreenAndLeftOut) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(shell / "WORK");
  WriteDosFile(shell / "DOSBOX.DBX", {"[cpu]", "cycles=max"});
  WriteDosFile(shell / "WRITE.DBX", {"[cpu]", "cycles 3000", "[autoexec]", "echo PROGRAM"});
  TmuxSession session(Options(shell, {KeepingDosbox()}));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  EXPECT_NE(session.Screen().find("C:\\WRITE.DBX line 2 is no section, setting or comment: not used"),
            std::string::npos)
      << session.Screen();
  BackToTheMenu(session);  // started, so no failed-start box
  EXPECT_EQ(KeptConfiguration(),
            "[cpu]\ncycles=max\n[autoexec]\n@echo off\nmount C <folder>/C > NUL\nC:\ncd \\WORK\n"
            "C:\\WRITE.COM\nexit\n");
}


// The real DOSBox: a drive the program's settings mount is there for the program.
TEST_F(DosboxEndToEnd, ADriveMountedByTheProgramsSettingsIsThereForTheProgram) {
  const fs::path shell = Catalogue("shell", "GO.BAT", "C:\\WORK");
  WriteDosFile(shell / "GO.BAT", {"@echo off", "echo SETTINGS WERE HERE> E:\\OUT.TXT"});
  fs::create_directories(shell / "WORK");
  fs::create_directories(base_ / "e");
  WriteDosFile(shell / "GO.DBX", {"[dos]", "ems=false", "[autoexec]", "mount E " + (base_ / "e").string()});
  TmuxSession session(Options(shell));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  BackToTheMenu(session);
  EXPECT_EQ(Read(base_ / "e/OUT.TXT"), "SETTINGS WERE HERE\r\n");
  EXPECT_FALSE(fs::exists(shell / "WORK/OUT.TXT"));
  ExpectNothingLeftBehind();
}

TEST_F(DosboxEndToEnd, WithComspecSetTheComProgramGoesToComspec) {
  const fs::path shell = Catalogue("shell", "WRITE.COM", "C:\\WORK");
  WriteCom(shell / "WRITE.COM");
  fs::create_directories(shell / "WORK");
  const fs::path comspec = base_ / "command.sh";
  std::ofstream(comspec) << "#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd; } > '" << (base_ / "record").string()
                         << "'\necho COMSPEC RAN\n";
  fs::permissions(comspec, fs::perms::owner_all);
  TmuxSession session(Options(shell, {{"COMSPEC", comspec.string()}}));
  StartAlpha(session);
  if (HasFatalFailure()) return;
  EXPECT_NE(session.Screen().find("COMSPEC RAN"), std::string::npos) << session.Screen();
  BackToTheMenu(session);
  EXPECT_EQ(Read(base_ / "record"), "/C\nC:\\WRITE.COM\n" + (shell / "WORK").string() + "\n");
  EXPECT_FALSE(fs::exists(shell / "WORK/OUT.TXT"));
}

TEST_F(DosboxEndToEnd, ASignalThatEndsTheShellDuringARunEndsDosboxAndRemovesItsFolder) {
  const fs::path shell = Catalogue("shell", "ENDLESS.COM", "C:\\WORK");
  std::ofstream(shell / "ENDLESS.COM", std::ios::binary)
      .write(reinterpret_cast<const char*>(kEndlessCom), sizeof kEndlessCom);
  fs::create_directories(shell / "WORK");
  TmuxSession session(Options(shell));
  ToTheRunScreen(session);
  if (HasFatalFailure()) return;
  std::string configuration;
  ASSERT_TRUE(session.WaitFor([&] {
    for (const auto& entry : fs::directory_iterator(base_ / "tmp")) {
      configuration = (entry.path() / "dosbox.conf").string();
    }
    return !configuration.empty() && !ProcessesNaming(configuration).empty();
  }, kPatience)) << "DOSBox never ran\n" << session.Screen();

  ASSERT_EQ(kill(session.ProgramPid(), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_TRUE(ProcessesNaming(configuration).empty()) << "DOSBox outlived the shell";
  ExpectNothingLeftBehind();
}

}  // namespace
}  // namespace vek::testing
