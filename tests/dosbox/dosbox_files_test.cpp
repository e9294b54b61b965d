// The catalogue's DOSBox files as the runner finds and reads them, over a host
// folder as drive C:.

#include "platform/dosbox/dosbox_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

class DosboxFilesTest : public ::testing::Test {
 protected:
  // With no drive table the start folder becomes the root of C:, so a file written to c_ is found
  // as C:\NAME. Warnings from this set-up go to a local list and cannot mix with those a test
  // checks.
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vek-dbx-files-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string and holds the
    // real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    c_ = pattern;
    std::vector<std::string> warnings;
    dos_ = MakeHostDos(nullptr, c_.string(), warnings);
  }
  void TearDown() override {
    // MakeHostDos moves the process into the temporary folder, so the old directory is restored
    // before that folder is deleted.
    fs::current_path(saved_cwd_);
    fs::remove_all(c_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(c_ / name, std::ios::binary) << text;
  }
  // Clears the list first, so warnings_ holds only what the latest call reported.
  DosboxSettings Catalogue(const Text& command_line) {
    warnings_.clear();
    return CatalogueDosboxSettings(*dos_, "C:\\", command_line, warnings_);
  }

  fs::path saved_cwd_, c_;
  std::unique_ptr<Dos> dos_;
  std::vector<std::string> warnings_;
};

TEST(DosboxFileNames, TheProgramsFileIsTheStartFileWithDbx) {
  const struct {
    const char* start_file;
    const char* expected;
  } cases[] = {{"C:\\VEK\\MARK.COM", "C:\\VEK\\MARK.DBX"}, {"C:\\game.exe", "C:\\game.DBX"},
               {"C:\\GO.BAT", "C:\\GO.DBX"},             {"C:\\V.1\\GO", "C:\\V.1\\GO.DBX"},
               {"D:GO.BAT", "D:GO.DBX"},                 {"C:\\A.B.COM", "C:\\A.B.DBX"}};
  // Only a dot in the last part of the path starts an extension: C:\V.1\GO gains .DBX, and
  // C:\A.B.COM loses just .COM.
  for (const auto& c : cases) EXPECT_EQ(ProgramDosboxFile(c.start_file), c.expected) << c.start_file;
  EXPECT_EQ(InDosFolder("C:\\", "DOSBOX.DBX"), "C:\\DOSBOX.DBX");
  EXPECT_EQ(InDosFolder("C:\\VEK", "DOSBOX.DBX"), "C:\\VEK\\DOSBOX.DBX");
}

TEST_F(DosboxFilesTest, TheProgramsSettingsHoldOverTheCollectionsAndBothAreFoundInAnyCase) {
  Write("dosbox.dbx", "[cpu]\r\ncycles=max\r\n[dosbox]\r\nmachine=vga\r\n[autoexec]\r\necho COLLECTION\r\n");
  Write("Mark.Dbx", "[cpu]\ncycles=3000\n[autoexec]\necho PROGRAM\n");
  Write("OTHER.DBX", "[cpu]\ncycles=1\n");
  // A setting in both files takes the program's value, so cycles is 3000, and machine remains from
  // the collection. The autoexec lines add up instead, the collection's first.
  EXPECT_EQ(DosboxSettingsText(Catalogue("C:\\MARK.COM")),
            "[cpu]\ncycles=3000\n[dosbox]\nmachine=vga\n[autoexec]\necho COLLECTION\necho PROGRAM\n");
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(DosboxSettingsText(Catalogue("C:\\NONE.COM")),
            "[cpu]\ncycles=max\n[dosbox]\nmachine=vga\n[autoexec]\necho COLLECTION\n");
  EXPECT_TRUE(warnings_.empty()) << "a program without a file of its own is no fault";
}

TEST_F(DosboxFilesTest, AFileThatIsNoSuchTextIsLeftOutWithAWarningNamingItAndItsLine) {
  Write("DOSBOX.DBX", "[cpu]\ncycles=max\n");
  Write("MARK.DBX", "[cpu]\ncycles=3000\nimgmount D C:\\GAME.ISO\n");
  EXPECT_EQ(DosboxSettingsText(Catalogue("C:\\MARK.COM")), "[cpu]\ncycles=max\n");
  EXPECT_EQ(warnings_, std::vector<std::string>{"C:\\MARK.DBX line 3 is no section, setting or comment: "
                                                "not used"});
}

TEST_F(DosboxFilesTest, WhatIsNoRegularFileOrTooLargeIsLeftOutUnread) {
  ASSERT_EQ(mkfifo((c_ / "FIFO.DBX").c_str(), 0600), 0);  // opened, it would block the run
  fs::create_directory(c_ / "DIR.DBX");
  // The header and the two line ends add 7 bytes to the limit, so the file is just too large.
  Write("BIG.DBX", "[cpu]\n" + std::string(kMaxDosboxFileSize, '#') + "\n");
  const struct {
    const char* name;
    const char* problem;
  } cases[] = {{"C:\\FIFO.DBX", "is not a regular file"},
               {"C:\\DIR.DBX", "is not a regular file"},
               {"C:\\BIG.DBX", "is larger than 1024 KiB"}};
  for (const auto& c : cases) {
    const DosboxFile file = ReadDosboxFile(*dos_, c.name);
    EXPECT_EQ(file.state, DosboxFileState::kLeftOut) << c.name;
    EXPECT_EQ(file.fault.line, 0) << c.name;
    EXPECT_EQ(file.fault.problem, c.problem) << c.name;
  }
  EXPECT_EQ(ReadDosboxFile(*dos_, "C:\\MISSING.DBX").state, DosboxFileState::kMissing);
}

TEST_F(DosboxFilesTest, AStartFileNamedDosboxHasTheCollectionsFileReadOnce) {
  Write("DOSBOX.DBX", "[autoexec]\necho ONCE\n");
  // The program's own file would be C:\DOSBOX.DBX too. Since autoexec lines add up, reading it
  // twice would echo ONCE twice.
  EXPECT_EQ(DosboxSettingsText(Catalogue("C:\\DOSBOX.COM")), "[autoexec]\necho ONCE\n");
}

}  // namespace
}  // namespace vek
