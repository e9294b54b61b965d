// The program on real files: what it replaces, what it leaves alone, what it says and
// its exit status.

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace vek {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

class VekconvProgramTest : public testing::Test {
 protected:
  VekconvProgramTest() {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("vekconv-test-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  ~VekconvProgramTest() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs vekconv in the folder, so file names in messages are as given. A run that
  // hangs is ended, and its status (124) fails the test.
  ProgramRun Vekconv(const std::string& arguments) {
    const std::string command = "cd '" + folder_.string() + "' && timeout 20 '" VEKCONV_PROGRAM "' " +
                                arguments + " >.out 2>.err";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(".out");
    run.err = ReadFile(".err");
    fs::remove(folder_ / ".out");
    fs::remove(folder_ / ".err");
    return run;
  }

  // Names in the folder besides the ones the test wrote: a temporary left behind.
  std::size_t FileCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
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

// The new contents are a new file renamed over the old one: a second name of the old
// file still holds the old bytes, a reader never sees a half-written file, and a
// link stays a link to the converted file.
TEST_F(VekconvProgramTest, TheFileIsReplacedWholeByRename) {
  WriteFile("EN.MSG", "001 \u00fc\n");
  fs::create_hard_link(folder_ / "EN.MSG", folder_ / "OLD.MSG");
  fs::create_symlink("EN.MSG", folder_ / "LINK.MSG");
  const ProgramRun run = Vekconv("--to-dos LINK.MSG");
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
  EXPECT_EQ(ReadFile("A"), "x\n");
}

}  // namespace
}  // namespace vek
