// The program on real files: what it replaces, what it leaves alone, what it says and
// its exit status.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temporary_root.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

class VekconvProgramTest : public testing::Test {
 protected:
  VekconvProgramTest() {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("vekconv-test-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  ~VekconvProgramTest() override {
    fs::remove_all(folder_);
    if (!own_root_.empty()) fs::remove_all(own_root_);
  }

  // The folder and the program move to a root the user reaches, where the build
  // tree may lie in a folder only root can enter. False when there is none.
  bool ReachableBy(const test_support::OtherUser& user) {
    own_root_ = test_support::MakeTemporaryRoot("vekconv-test-", {user, false});
    if (own_root_.empty()) return false;
    fs::create_directories(own_root_ / "bin");
    program_ = test_support::CopyProgram(VEKCONV_PROGRAM, own_root_ / "bin").string();
    fs::remove_all(folder_);
    folder_ = own_root_ / "work";
    fs::create_directories(folder_);
    return !program_.empty();
  }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs vekconv in the folder, so file names in messages are as given.
  ProgramRun Vekconv(const std::string& arguments, RunSetup setup = {}) {
    setup.directory = folder_.string();
    return RunProgram(program_, Words(arguments), setup);
  }

  // Names in the folder besides the ones the test wrote: a temporary left behind.
  std::size_t FileCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
  fs::path own_root_;
  std::string program_ = VEKCONV_PROGRAM;
};

TEST_F(VekconvProgramTest, ToDosReplacesTheFileKeepingItsPermissions) {
  WriteFile("EN.MSG", "001 Gr\u00fc\u00dfe\n002 x\n");
  fs::permissions(folder_ / "EN.MSG", fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read);
  const ProgramRun run = Vekconv("--to-dos EN.MSG");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile("EN.MSG"), "001 Gr\x81\xE1" "e\r\n002 x\r\n");
  EXPECT_EQ(fs::status(folder_ / "EN.MSG").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FileCount(), 1u);
}

// The new contents are a new file renamed over the old one: a reader never sees a
// half-written file, and a link stays a link to the converted file. A second name
// of the file would keep the old bytes, so that takes --force.
TEST_F(VekconvProgramTest, TheFileIsReplacedWholeByRename) {
  WriteFile("EN.MSG", "001 \u00fc\n");
  fs::create_hard_link(folder_ / "EN.MSG", folder_ / "OLD.MSG");
  fs::create_symlink("EN.MSG", folder_ / "LINK.MSG");
  const ProgramRun refused = Vekconv("--to-dos LINK.MSG");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("LINK.MSG: cannot be written: it has 2 names (hard links)"),
            std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFile("EN.MSG"), "001 \u00fc\n");
  EXPECT_EQ(FileCount(), 3u);

  const ProgramRun run = Vekconv("--to-dos --force LINK.MSG");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(folder_ / "LINK.MSG"));
  EXPECT_EQ(ReadFile("EN.MSG"), "001 \x81\r\n");
  EXPECT_EQ(ReadFile("OLD.MSG"), "001 \u00fc\n");
  EXPECT_EQ(FileCount(), 3u);
}

TEST_F(VekconvProgramTest, AWriteThatFailsLeavesEverythingAsItWas) {
  WriteFile("EN.MSG", "001 x\n");
  const ProgramRun run = Vekconv("--to-dos -o NO-SUCH-FOLDER/EN.MSG EN.MSG");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("NO-SUCH-FOLDER/EN.MSG: cannot be written"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile("EN.MSG"), "001 x\n");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(VekconvProgramTest, CharacterWithoutFormLeavesThatFileUntouchedAndConvertsTheOthers) {
  const std::string bad = "001 ok\n002 caf\u00e9 \u20AC5\n";
  WriteFile("BAD.MSG", bad);
  WriteFile("GOOD.MSG", "001 ok\n");
  const ProgramRun run = Vekconv("--to-dos BAD.MSG GOOD.MSG");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("BAD.MSG:2:10: character U+20AC has no CP437 form\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile("BAD.MSG"), bad);
  EXPECT_EQ(ReadFile("GOOD.MSG"), "001 ok\r\n");
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(VekconvProgramTest, TranslitReportsEachCharacterWritten) {
  WriteFile("EN.MSG", "001 a\u2014b\n");
  const ProgramRun run = Vekconv("--to-dos --translit EN.MSG");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "EN.MSG:1:6: character U+2014 written as \"-\"\n");
  EXPECT_EQ(ReadFile("EN.MSG"), "001 a-b\r\n");
}

TEST_F(VekconvProgramTest, SecondConversionIsRefusedAndChangesNothing) {
  WriteFile("EN.MSG", "001 x\r\n");
  const ProgramRun dos = Vekconv("--to-dos EN.MSG");
  EXPECT_EQ(dos.status, 1);
  EXPECT_EQ(dos.err, "EN.MSG: already CP437 with CR LF line ends; nothing to convert\n");
  WriteFile("DE.MSG", "001 \u00fc\n");
  const ProgramRun utf8 = Vekconv("--to-utf8 DE.MSG");
  EXPECT_EQ(utf8.status, 1);
  EXPECT_NE(utf8.err.find("DE.MSG:1: already UTF-8"), std::string::npos) << utf8.err;
  EXPECT_EQ(ReadFile("EN.MSG"), "001 x\r\n");
  EXPECT_EQ(ReadFile("DE.MSG"), "001 \u00fc\n");
}

TEST_F(VekconvProgramTest, OutputElsewhereAndCheckLeaveTheSourceAlone) {
  WriteFile("EN.MSG", "001 \x81\r\n\x1A");
  const ProgramRun check = Vekconv("--to-utf8 --check EN.MSG");
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("EN.MSG: would become UTF-8 with LF"), std::string::npos) << check.out;
  EXPECT_EQ(FileCount(), 1u);

  const ProgramRun out = Vekconv("--to-utf8 -o EDIT.TXT EN.MSG");
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(ReadFile("EN.MSG"), "001 \x81\r\n\x1A");
  EXPECT_EQ(ReadFile("EDIT.TXT"), "001 \u00fc\n\x1A");
}

TEST_F(VekconvProgramTest, WhatIsNotARegularFileIsRefused) {
  fs::create_directory(folder_ / "SUB");
  ASSERT_EQ(::mkfifo(PathOf("PIPE").c_str(), 0600), 0);
  const ProgramRun run = Vekconv("--to-dos SUB PIPE");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("PIPE: not a regular file"), std::string::npos) << run.err;
}

TEST_F(VekconvProgramTest, BadUsageExitsWithTwo) {
  WriteFile("A", "x\n");
  WriteFile("B", "y\n");
  for (const char* arguments : {"A", "--to-dos --to-utf8 A", "--to-dos", "--to-dos -o C A B",
                                "--to-utf8 --translit A", "--to-dos --frobnicate A"}) {
    const ProgramRun run = Vekconv(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("usage: vekconv"), std::string::npos) << arguments;
  }
  // An unknown option is named, before any file is looked at.
  for (const char* option : {"--frobnicate", "-x", "--to-dos=yes"}) {
    const ProgramRun run = Vekconv(std::string("--to-dos ") + option + " A");
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_NE(run.err.find(std::string("vekconv: unknown option ") + option + "\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << option;
  }
  for (const char* option : {"--help", "-h", "--version"}) {
    const ProgramRun run = Vekconv(option);
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_NE(run.out.find("vekconv"), std::string::npos) << option;
  }
  EXPECT_EQ(ReadFile("A"), "x\n");
}

// A device, a FIFO, a folder or a link to one is never replaced by a plain file, and
// a link that leads nowhere is not followed into a new file: each stays as it was.
TEST_F(VekconvProgramTest, OnlyARegularFileOrANewNameIsWritten) {
  WriteFile("EN.MSG", "001 \u00fc\n");
  ASSERT_EQ(::mkfifo(PathOf("PIPE").c_str(), 0600), 0);
  fs::create_directory(folder_ / "SUB");
  fs::create_symlink("PIPE", folder_ / "TO-PIPE");
  fs::create_symlink("NOWHERE", folder_ / "DANGLING");
  // The FIFO as an open descriptor of this process, named through /proc.
  const int pipe_fd = ::open(PathOf("PIPE").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(pipe_fd, 0);
  const std::string proc_link = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(pipe_fd);
  const std::size_t files = FileCount();
  struct Case {
    std::string out;
    std::string reason;
  };
  for (const Case& c : {Case{"PIPE", "not a regular file"}, Case{"SUB", "not a regular file"},
                        Case{"TO-PIPE", "not a regular file"}, Case{proc_link, "not a regular file"},
                        Case{"DANGLING", "a link that leads nowhere"}}) {
    const ProgramRun run = Vekconv("--to-dos -o " + c.out + " EN.MSG");
    EXPECT_EQ(run.status, 1) << c.out;
    EXPECT_NE(run.err.find(c.out + ": cannot be written: " + c.reason), std::string::npos)
        << c.out << ": " << run.err;
    EXPECT_TRUE(fs::is_fifo(folder_ / "PIPE")) << c.out;
    EXPECT_TRUE(fs::is_directory(folder_ / "SUB")) << c.out;
    EXPECT_TRUE(fs::is_symlink(folder_ / "TO-PIPE")) << c.out;
    EXPECT_TRUE(fs::is_symlink(folder_ / "DANGLING")) << c.out;
    EXPECT_EQ(FileCount(), files) << c.out;
  }
  ::close(pipe_fd);
  EXPECT_EQ(ReadFile("EN.MSG"), "001 \u00fc\n");
}

// The converted file has the old one's mode, owner and group.
TEST_F(VekconvProgramTest, ReplacingKeepsModeOwnerAndGroup) {
  WriteFile("EN.MSG", "001 \u00fc\n");
  const bool root = ::geteuid() == 0;
  if (root) {
    const test_support::OtherUser nobody = test_support::Nobody();
    ASSERT_EQ(::chown(PathOf("EN.MSG").c_str(), nobody.uid, nobody.gid), 0);
  }
  ASSERT_EQ(::chmod(PathOf("EN.MSG").c_str(), 02640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(PathOf("EN.MSG").c_str(), &before), 0);
  const ProgramRun run = Vekconv("--to-dos EN.MSG");
  EXPECT_EQ(run.status, 0) << run.err;
  struct stat after {};
  ASSERT_EQ(::stat(PathOf("EN.MSG").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a new file";
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// A file the user may not write is refused although its folder would let a new file
// be renamed over it, and so is one whose owner and group a new file cannot keep.
// Run as an unprivileged user (root drops to nobody for it).
TEST_F(VekconvProgramTest, AFileThatCannotBeKeptAsItWasIsRefused) {
  const bool root = ::geteuid() == 0;
  const test_support::OtherUser nobody = test_support::Nobody();
  if (root && !ReachableBy(nobody)) GTEST_SKIP() << "no temporary folder that nobody can reach, in TMPDIR or /tmp";
  fs::permissions(folder_, fs::perms::all);
  RunSetup as_user;
  if (root) {
    as_user.user = nobody.uid;
    as_user.group = nobody.gid;
  }
  struct Case {
    const char* name;
    bool owned_by_runner;
    mode_t mode;
    const char* reason;
  };
  for (const Case& c : {Case{"READONLY.MSG", true, 0444, "no permission to write it"},
                        Case{"OTHERS.MSG", false, 0666, "its owner and group cannot be kept"}}) {
    if (!c.owned_by_runner && !root) continue;  // only root can make a file of another user
    WriteFile(c.name, "001 \u00fc\n");
    if (root && c.owned_by_runner) {
      ASSERT_EQ(::chown(PathOf(c.name).c_str(), nobody.uid, nobody.gid), 0);
    }
    ASSERT_EQ(::chmod(PathOf(c.name).c_str(), c.mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(PathOf(c.name).c_str(), &before), 0);
    const ProgramRun run = Vekconv(std::string("--to-dos ") + c.name, as_user);
    EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(std::string(c.name) + ": cannot be written: " + c.reason), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(c.name), "001 \u00fc\n");
    struct stat after {};
    ASSERT_EQ(::stat(PathOf(c.name).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
  }
  EXPECT_EQ(FileCount(), root ? 2u : 1u);
}

// A signal that ends vekconv while the new file is being written removes it. The
// reports of a conversion go to a pipe nobody reads, so vekconv waits in the middle
// of its work, its temporary open, until the signal comes.
TEST_F(VekconvProgramTest, ASignalRemovesTheTemporaryFile) {
  std::string text;
  for (int line = 0; line < 20000; ++line) text += "\u2014\n";
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    WriteFile("EN.MSG", text);
    int reports[2];
    ASSERT_EQ(::pipe2(reports, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(reports[1], STDERR_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      if (::chdir(folder_.c_str()) == 0) {
        ::execl(VEKCONV_PROGRAM, VEKCONV_PROGRAM, "--to-dos", "--translit", "EN.MSG", nullptr);
      }
      ::_exit(127);
    }
    ::close(reports[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto temporary_exists = [&] {
      for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        if (entry.path().filename().string().starts_with("EN.MSG.")) return true;
      }
      return false;
    };
    while (!temporary_exists() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(temporary_exists()) << "no temporary file while converting";
    ::kill(child, signal_number);
    int raw = 0;
    while (::waitpid(child, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &raw, 0);
        ADD_FAILURE() << "vekconv did not end on signal " << signal_number;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(reports[0]);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signal_number) << signal_number;
    EXPECT_EQ(FileCount(), 1u) << "signal " << signal_number << " left a temporary";
    EXPECT_EQ(ReadFile("EN.MSG"), text);
  }
}

// Every message that names something from outside (a file, the output, an
// argument) shows its control bytes, C1 code points and bytes that are not UTF-8 as
// \xNN: a file name of a downloaded collection must not retitle or program the
// terminal the keeper reads the messages in.
TEST_F(VekconvProgramTest, NoMessageCarriesARawControlByte) {
  const std::string hostile = "u\x1b]0;owned\x07\xc2\x9b\xff.txt";
  const std::string shown = "u\\x1b]0;owned\\x07\\xc2\\x9b\\xff.txt";
  struct Case {
    const char* what;
    std::string content;  // empty: no file is written
    std::vector<std::string> arguments;
    std::string expected;  // in the output, with the name as shown
  };
  const std::vector<Case> cases = {
      {"cannot be opened", "", {"--to-dos", hostile}, shown + ": No such file or directory\n"},
      {"character without a form", "001 \u20AC\n", {"--to-dos", hostile},
       shown + ":1:5: character U+20AC has no CP437 form\n" + shown + ": left unchanged"},
      {"written in its nearest form", "001 \u2014\n", {"--to-dos", "--translit", "-o", "OUT", hostile},
       shown + ":1:5: character U+2014 written as \"-\"\n"},
      {"refused at a line", "001 \u00fc\n", {"--to-utf8", hostile}, shown + ":1: already UTF-8"},
      {"refused as a whole", "001 x\r\n", {"--to-dos", hostile},
       shown + ": already CP437 with CR LF line ends; nothing to convert\n"},
      {"would become", "001 x\n", {"--to-dos", "--check", hostile}, shown + ": would become CP437"},
      {"output cannot be written", "001 x\n", {"--to-dos", "-o", hostile + "/OUT", hostile},
       shown + "/OUT: cannot be written: "},
      {"unknown option", "", {"--to-dos", "--" + hostile, "A"}, "vekconv: unknown option --" + shown + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (!c.content.empty()) WriteFile(hostile, c.content);
    RunSetup here;
    here.directory = folder_.string();
    const ProgramRun run = RunProgram(VEKCONV_PROGRAM, c.arguments, here);
    const std::string said = run.out + run.err;
    EXPECT_NE(said.find(c.expected), std::string::npos) << said;
    for (const char byte : said) {
      const auto code = static_cast<unsigned char>(byte);
      EXPECT_TRUE(code == '\n' || (code >= 0x20 && code < 0x7F)) << "byte " << int{code} << " in " << said;
    }
  }
  // A second name of the file is named as given, on the way to being refused.
  WriteFile(hostile, "001 \u00fc\n");
  fs::create_hard_link(folder_ / hostile, folder_ / "OTHER");
  RunSetup here;
  here.directory = folder_.string();
  const ProgramRun linked = RunProgram(VEKCONV_PROGRAM, {"--to-dos", hostile}, here);
  EXPECT_NE(linked.err.find(shown + ": cannot be written: it has 2 names"), std::string::npos) << linked.err;
}

// Runs vekconv in the folder with its standard output on /dev/full, where every
// write fails (and the C library's buffer hides it until the flush).
ProgramRun RunIntoAFullDisk(const std::string& folder, const std::vector<std::string>& arguments) {
  std::vector<std::string> shell_arguments = {"-c", "exec \"$0\" \"$@\" >/dev/full", VEKCONV_PROGRAM};
  shell_arguments.insert(shell_arguments.end(), arguments.begin(), arguments.end());
  return RunProgram("/bin/sh", shell_arguments, InDirectory(folder));
}

// What standard output cannot take is one line on standard error and exit status
// 3, whether the loss shows in a write (a conversion of many blocks) or only at the
// final flush (a line of help).
TEST_F(VekconvProgramTest, OutputThatCannotBeWrittenIsAnError) {
  std::string big;
  while (big.size() < (1u << 20)) big += "001 Gr\u00fc\u00dfe\n";
  WriteFile("BIG.MSG", big);
  WriteFile("EN.MSG", "001 x\n");
  for (const std::string arguments :
       {"--help", "--version", "--to-dos --check EN.MSG", "--to-dos -o - EN.MSG", "--to-dos -o - BIG.MSG"}) {
    const ProgramRun run = RunIntoAFullDisk(folder_.string(), Words(arguments));
    EXPECT_EQ(run.status, 3) << arguments << ": " << run.err;
    EXPECT_EQ(run.err, "vekconv: standard output cannot be written: No space left on device\n") << arguments;
  }
  EXPECT_EQ(ReadFile("EN.MSG"), "001 x\n");
  EXPECT_EQ(ReadFile("BIG.MSG"), big);
  EXPECT_EQ(FileCount(), 2u);
}

// "-o -" is standard output, as everywhere, never a file named "-"; and as with a
// file, only a conversion that succeeds is written, so a pipe never takes half a file.
TEST_F(VekconvProgramTest, DashAsOutputIsStandardOutput) {
  WriteFile("EN.MSG", "001 Gr\u00fc\u00dfe\n002 x\n");
  const ProgramRun run = Vekconv("--to-dos -o - EN.MSG");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "001 Gr\x81\xE1" "e\r\n002 x\r\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile("EN.MSG"), "001 Gr\u00fc\u00dfe\n002 x\n");
  EXPECT_FALSE(fs::exists(folder_ / "-"));

  std::string late = "001 ok\n";
  for (int line = 0; line < 20000; ++line) late += "002 \u00fc\n";
  late += "003 \u20AC\n";
  WriteFile("LATE.MSG", late);
  const ProgramRun refused = Vekconv("--to-dos -o - LATE.MSG");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("LATE.MSG:20002:5: character U+20AC has no CP437 form"), std::string::npos)
      << refused.err;
  EXPECT_EQ(FileCount(), 2u);
}

// A new OUT takes the source's permission bits, so a private file stays private;
// its set-id bits only where OUT has the source's owner and group, as a copy keeps
// them, so root converting another user's set-id file makes no set-id file of root.
TEST_F(VekconvProgramTest, ANewOutputTakesTheSourcesModeButNoOneElsesSetIdBits) {
  const bool root = ::geteuid() == 0;
  struct Case {
    mode_t source_mode;
    bool someone_elses;  // the source belongs to another user (set up as root only)
    mode_t expected;
  };
  for (const Case& c : {Case{0600, false, 0600}, Case{0640, false, 0640}, Case{06755, false, 06755},
                        Case{06755, true, 0755}, Case{02640, true, 0640}}) {
    if (c.someone_elses && !root) continue;
    SCOPED_TRACE(testing::Message() << std::oct << c.source_mode << (c.someone_elses ? " of nobody" : ""));
    fs::remove(folder_ / "OUT.TXT");
    WriteFile("SRC.TXT", "001 \x81\r\n");
    if (c.someone_elses) {
      const test_support::OtherUser nobody = test_support::Nobody();
      ASSERT_EQ(::chown(PathOf("SRC.TXT").c_str(), nobody.uid, nobody.gid), 0);
    }
    ASSERT_EQ(::chmod(PathOf("SRC.TXT").c_str(), c.source_mode), 0);
    const ProgramRun run = Vekconv("--to-utf8 -o OUT.TXT SRC.TXT");
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat out {};
    ASSERT_EQ(::stat(PathOf("OUT.TXT").c_str(), &out), 0);
    EXPECT_EQ(out.st_mode & 07777, c.expected);
    EXPECT_EQ(ReadFile("OUT.TXT"), "001 \u00fc\n");
  }
}

// The temporary is named after the file, cut where the name would grow past what a
// folder holds: a file of the longest name is converted in place like any other.
TEST_F(VekconvProgramTest, AFileOfTheLongestNameIsConvertedInPlace) {
  for (const std::size_t length : {244u, 245u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".MSG";
    WriteFile(name, "001 \u00fc\n");
    const ProgramRun run = Vekconv("--to-dos " + name);
    EXPECT_EQ(run.status, 0) << length << ": " << run.err;
    EXPECT_EQ(ReadFile(name), "001 \x81\r\n") << length;
    EXPECT_EQ(FileCount(), 1u) << length;
    fs::remove(folder_ / name);
  }
}

// A file is converted in memory of the order of a block, not of the file: under an
// address-space limit well below the file's size, both the check and the conversion
// go through. (The sanitizers reserve terabytes of address space: not there.)
TEST_F(VekconvProgramTest, AFileLargerThanTheMemoryAllowedIsConverted) {
#ifdef VEK_ADDRESS_SANITIZER
  GTEST_SKIP() << "an address-space limit cannot hold under the address sanitizer";
#else
  constexpr std::size_t kFileSize = 32u << 20;
  WriteFile("BIG.MSG", "001 \u00fc\n");
  fs::resize_file(folder_ / "BIG.MSG", kFileSize);  // the rest reads as NUL bytes
  RunSetup limited;
  limited.address_space = 24u << 20;
  const ProgramRun check = Vekconv("--to-dos --check BIG.MSG", limited);
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("BIG.MSG: would become CP437 with CR LF (1 line ends and 1 characters change)"),
            std::string::npos) << check.out;
  const ProgramRun run = Vekconv("--to-dos BIG.MSG", limited);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::file_size(folder_ / "BIG.MSG"), kFileSize);
  std::ifstream in(folder_ / "BIG.MSG", std::ios::binary);
  std::string head(7, ' ');
  in.read(head.data(), 7);
  EXPECT_EQ(head, std::string("001 \x81\r\n"));
  EXPECT_EQ(FileCount(), 1u);
#endif
}

}  // namespace
}  // namespace vek
