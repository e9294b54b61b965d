#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/deadline.h"
#include "tests/support/temporary_root.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// A small drive tree:
//   c/Games/chess.bat  c/Games/Sub/  c/Games/.hidden  c/MIXED/  c/Mixed/  c/empty/
//   d/Sub/deep/
class HostDosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    tmp_ = fs::temp_directory_path() / ("vek-dos-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmp_);
    MakeTree();
  }
  void TearDown() override {
    fs::current_path(saved_cwd_);
    fs::permissions(tmp_ / "c", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(tmp_);
  }

  void MakeTree() {
    for (const char* dir : {"c/Games/Sub", "c/MIXED", "c/Mixed", "c/empty", "d/Sub/deep"}) {
      fs::create_directories(tmp_ / dir);
    }
    std::ofstream(tmp_ / "c/Games/chess.bat") << "echo chess\n";
    std::ofstream(tmp_ / "c/Games/.hidden") << "x";
    c_ = (tmp_ / "c").string();
    d_ = (tmp_ / "d").string();
  }

  // As root, the tree moves where nobody reaches it: the build tree may lie in a
  // folder only root can enter.
  void MoveTreeWhereNobodyReaches() {
    if (geteuid() != 0 || test_support::CanReach(test_support::Nobody(), tmp_)) return;
    const fs::path reachable = test_support::MakeTemporaryRoot("vek-dos-", {test_support::Nobody(), false});
    if (reachable.empty()) return;
    fs::remove_all(tmp_);
    tmp_ = reachable;
    MakeTree();
  }

  // Clears the warnings first, so a test counts those of this construction alone.
  std::unique_ptr<Dos> Make(const std::string& drives, const std::string& start) {
    warnings_.clear();
    return MakeHostDos(drives.c_str(), start, warnings_);
  }
  std::unique_ptr<Dos> MakeStandard() { return Make("C=" + c_ + ";D=" + d_, c_ + "/Games"); }

  fs::path saved_cwd_, tmp_;
  std::string c_, d_;
  std::vector<std::string> warnings_;
};

TEST_F(HostDosTest, StartsOnTheDriveHoldingTheStartFolder) {
  auto dos = MakeStandard();
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(dos->CurrentDrive(), 3);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Games");
  EXPECT_EQ(fs::current_path(), fs::path(c_) / "Games");
  // Other drives start at their root.
  ASSERT_EQ(dos->ChangeDirectory("D:"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\");
}

TEST_F(HostDosTest, WithoutATableTheStartFolderIsTheRootOfC) {
  warnings_.clear();
  auto dos = MakeHostDos(nullptr, c_, warnings_);
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\");
  EXPECT_EQ(dos->FindFirst("Z:\\*.*", kAttrAny), kDosOk);  // Z: is the host root
}

// Both drives contain the start folder. C: would leave Games\Sub below its root and E: leaves just
// Sub, so E: is the closer fit although C: comes first by letter.
TEST_F(HostDosTest, TheMostSpecificDriveHoldsTheStartFolder) {
  auto dos = Make("E=" + c_ + "/Games;C=" + c_, c_ + "/Games/Sub");
  EXPECT_EQ(dos->CurrentDirectory(), "E:\\Sub");
}

TEST_F(HostDosTest, AStartFolderOnNoDriveWarnsAndStartsAtTheRootOfC) {
  // Z: is named here as well, because by default it is the host root, which would hold the start
  // folder and leave nothing to warn about.
  auto dos = Make("C=" + d_ + ";Z=" + d_, c_ + "/Games");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\");
  EXPECT_EQ(fs::current_path(), fs::path(d_));
}

TEST_F(HostDosTest, NamesResolveWithoutRegardToCaseExactNameFirst) {
  auto dos = MakeStandard();
  ASSERT_EQ(dos->ChangeDirectory("\\GAMES\\SUB"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Games\\Sub");  // the names as on disk
  ASSERT_EQ(dos->ChangeDirectory("\\Mixed"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Mixed");
  ASSERT_EQ(dos->ChangeDirectory("\\mixed"), kDosOk);  // no exact match: first in byte order
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\MIXED");
  EXPECT_EQ(fs::current_path(), fs::path(c_) / "MIXED");
}

TEST_F(HostDosTest, EachDriveKeepsItsOwnCurrentDirectory) {
  auto dos = MakeStandard();
  // The current drive is C: at this point. The change succeeds from D:'s root and also makes D:
  // the current drive.
  ASSERT_EQ(dos->ChangeDirectory("D:SUB"), kDosOk);  // relative to D:'s own directory
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\Sub");
  ASSERT_EQ(dos->ChangeDirectory("C:"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Games");
  EXPECT_EQ(fs::current_path(), fs::path(c_) / "Games");
  // A drive without a path returns to the directory that drive last had, here D:\Sub, while "C:\"
  // further down goes to the root.
  ASSERT_EQ(dos->ChangeDirectory("D:"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\Sub");
  ASSERT_EQ(dos->ChangeDirectory("deep"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\Sub\\deep");
  EXPECT_EQ(fs::current_path(), fs::path(d_) / "Sub" / "deep");
  ASSERT_EQ(dos->ChangeDirectory("C:\\"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\");
  EXPECT_EQ(dos->CurrentDrive(), 3);
}

TEST_F(HostDosTest, DotDotNeverClimbsAboveTheRoot) {
  auto dos = MakeStandard();
  ASSERT_EQ(dos->ChangeDirectory(".."), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\");
  // The test is already at the root, so the three ".." parts have no effect and GAMES is looked up
  // from C:\.
  ASSERT_EQ(dos->ChangeDirectory("..\\..\\..\\GAMES"), kDosOk);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Games");
  ASSERT_EQ(dos->ChangeDirectory("\\..\\.."), kDosOk);
  EXPECT_EQ(fs::current_path(), fs::path(c_));
  // Held at the root, the path means C:\d, which does not exist. On the host, d lies right beside
  // c, so climbing out would have found it.
  EXPECT_FALSE(dos->HostPath("..\\..\\d"));
  EXPECT_EQ(dos->FindFirst("..\\..\\d\\*.*", kAttrAny), kDosPathNotFound);
}

// The rows share one Dos object, and both the DOS and the host directory are checked after each,
// so a partial change by one row cannot go unnoticed.
TEST_F(HostDosTest, AFailedChangeChangesNothing) {
  auto dos = MakeStandard();
  struct Case {
    Text path;
    int error;
  };
  const Case cases[] = {{"\\NOPE", kDosPathNotFound},       {"D:\\NOPE", kDosPathNotFound},
                        {"CHESS.BAT", kDosPathNotFound},    {"Q:\\", kDosInvalidDrive},
                        {"Q:", kDosInvalidDrive},           {"1:\\", kDosInvalidDrive},
                        {"", kDosPathNotFound},             {"SUB\\NOPE", kDosPathNotFound}};
  for (const Case& c : cases) {
    EXPECT_EQ(dos->ChangeDirectory(c.path), c.error) << c.path;
    EXPECT_EQ(dos->CurrentDirectory(), "C:\\Games") << c.path;
    EXPECT_EQ(fs::current_path(), fs::path(c_) / "Games") << c.path;
  }
  ASSERT_EQ(dos->ChangeDirectory("D:"), kDosOk);
  // SUB exists and NOPE does not. D: must not be left in D:\Sub by the part that could be
  // resolved.
  EXPECT_EQ(dos->ChangeDirectory("D:\\SUB\\NOPE"), kDosPathNotFound);
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\");
}

// The code depends on what is missing. A folder gives kDosPathNotFound, a plain name
// kDosFileNotFound, and a wildcard without a match kDosNoMoreFiles. An unknown drive is also a
// path not found here, whereas ChangeDirectory answers kDosInvalidDrive.
TEST_F(HostDosTest, FindFirstReportsDosErrorCodes) {
  auto dos = MakeStandard();
  struct Case {
    Text path;
    // The mask admits extra kinds of entry: an ordinary file is found even with 0, while hidden
    // files and directories need their bit.
    Byte mask;
    int error;
  };
  const Case cases[] = {
      {"C:\\GAMES\\*.*", kAttrAny, kDosOk},
      {"C:\\EMPTY\\*.*", kAttrAny, kDosNoMoreFiles},    // an empty directory
      {"C:\\NOPE\\*.*", kAttrAny, kDosPathNotFound},
      {"C:\\GAMES\\CHESS.BAT\\*.*", kAttrAny, kDosPathNotFound},
      {"C:*.*", kAttrAny, kDosOk},                       // the drive's current directory
      {"C:\\*.*", kAttrAny, kDosOk},
      {"CHESS.BAT", kAttrAny, kDosOk},
      {"chess.bat", 0, kDosOk},
      {"MISSING.BAT", kAttrAny, kDosFileNotFound},
      {"*.COM", kAttrAny, kDosNoMoreFiles},
      {".HIDDEN", 0, kDosFileNotFound},                  // hidden needs the hidden bit
      {".HIDDEN", kAttrHidden, kDosOk},
      {"SUB", 0, kDosFileNotFound},                      // a directory needs the directory bit
      {"SUB", kAttrDirectory, kDosOk},
      {"..", kAttrAny, kDosOk},
      {"C:\\GAMES\\", kAttrAny, kDosPathNotFound},
      {"Q:\\*.*", kAttrAny, kDosPathNotFound},           // a drive the table does not name
      {"1:\\*.*", kAttrAny, kDosPathNotFound},
      {"D:\\SUB\\*.*", kAttrAny, kDosOk},
      {"D:SUB\\DEEP\\*.*", kAttrAny, kDosNoMoreFiles},
  };
  for (const Case& c : cases) EXPECT_EQ(dos->FindFirst(c.path, c.mask), c.error) << c.path;
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Games");  // searching changes nothing
}

// Runs `ask` where file permissions bind: as it is for an ordinary user, and for
// root in a child that first becomes nobody (root reads any directory). The answer
// comes back as text; nothing when the child could not drop its privilege.
std::optional<std::string> AskUnprivileged(const std::function<std::string()>& ask) {
  if (geteuid() != 0) return ask();
  int answer_pipe[2];
  if (pipe(answer_pipe) != 0) return std::nullopt;
  const test_support::OtherUser nobody = test_support::Nobody();
  const pid_t child = fork();
  if (child == 0) {
    close(answer_pipe[0]);
    if (setgroups(0, nullptr) != 0 || setgid(nobody.gid) != 0 || setuid(nobody.uid) != 0 || geteuid() == 0) _exit(1);
    const std::string answer = ask();
    const bool written = write(answer_pipe[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    _exit(written ? 0 : 1);
  }
  close(answer_pipe[1]);
  std::string answer;
  int status = 0;
  {
    // Made only now: the child must not be forked while another thread runs.
    const test_support::Deadline deadline(std::chrono::seconds(10), "the unprivileged child", [child] {
      if (child > 0) kill(child, SIGKILL);
    });
    char buffer[256];
    for (ssize_t n; (n = read(answer_pipe[0], buffer, sizeof buffer)) != 0;) {
      if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
      else if (errno != EINTR) break;
    }
    close(answer_pipe[0]);
    if (child < 0 || waitpid(child, &status, 0) != child) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

TEST_F(HostDosTest, AnUnreadableDirectoryIsAccessDenied) {
  MoveTreeWhereNobodyReaches();
  auto dos = MakeStandard();
  // The rest of the tree stays open to whoever asks, whatever the umask.
  for (const fs::path& open : {tmp_, tmp_ / "c", tmp_ / "c/Games"}) {
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  fs::permissions(tmp_ / "c/empty", fs::perms::none);
  const std::optional<std::string> answer = AskUnprivileged([&] {
    if (access((tmp_ / "c/Games").c_str(), R_OK | X_OK) != 0) return std::string("unreachable");
    if (access((tmp_ / "c/empty").c_str(), R_OK) == 0) return std::string("readable");
    return std::to_string(dos->FindFirst("C:\\EMPTY\\*.*", kAttrAny)) + " " +
           std::to_string(dos->ChangeDirectory("C:\\EMPTY")) + " " + dos->CurrentDirectory();
  });
  fs::permissions(tmp_ / "c/empty", fs::perms::owner_all);
  ASSERT_TRUE(answer.has_value()) << "could not ask as a user without privilege";
  if (*answer == "unreachable") GTEST_SKIP() << tmp_ << " cannot be reached without privilege";
  if (*answer == "readable") GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_EQ(*answer, std::to_string(kDosAccessDenied) + " " + std::to_string(kDosAccessDenied) + " C:\\Games")
      << "find, change directory, current directory";
}

TEST_F(HostDosTest, FreeSpaceForNamedDrivesOnly) {
  auto dos = Make("C=" + c_ + ";D=" + (tmp_ / "no-such-folder").string(), c_ + "/Games");
  EXPECT_GT(dos->FreeSpace(3), 0);
  EXPECT_EQ(dos->FreeSpace(4), -1);  // named, but nothing there
  // None of these has a folder: 0 is no drive, 1 and 17 are A: and Q:, which the table does not
  // name, and the rest lie beyond 26 for Z:. Number 26 is absent because Z: exists by default.
  for (int drive : {0, 1, 17, 27, 35, 255}) EXPECT_EQ(dos->FreeSpace(drive), -1) << drive;
}

// What the shell itself reads through: the same file, to its end, in blocks.
std::string ReadBytes(ByteStream& bytes, std::size_t block) {
  std::string text;
  std::vector<char> buffer(block);
  // A negative result stops the loop just as the end does, so callers compare the whole text to
  // notice a read cut short.
  for (long n; (n = bytes.Read(buffer.data(), block)) > 0;) text.append(buffer.data(), static_cast<std::size_t>(n));
  return text;
}

// HostPath answers for files and folders alike, with the names as on disk, and gives nothing if
// the target does not exist. OpenBytes also refuses the folder SUB.
TEST_F(HostDosTest, HostPathAndOpenBytesFollowTheDosName) {
  auto dos = MakeStandard();
  EXPECT_EQ(dos->HostPath("C:\\GAMES\\CHESS.BAT"), (fs::path(c_) / "Games" / "chess.bat").string());
  EXPECT_EQ(dos->HostPath("D:\\SUB"), (fs::path(d_) / "Sub").string());
  EXPECT_FALSE(dos->HostPath("C:\\GAMES\\NONE.BAT"));
  EXPECT_FALSE(dos->HostPath("Q:\\X"));

  auto bytes = dos->OpenBytes("CHESS.BAT");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(ReadBytes(*bytes, 4096), "echo chess\n");
  EXPECT_FALSE(dos->OpenBytes("SUB"));
  EXPECT_FALSE(dos->OpenBytes("NONE.BAT"));
}

// Catalogue files, start files and documents: only what is a regular file once links
// are followed opens; anything else would block, never end or read the keyboard.
TEST_F(HostDosTest, OnlyRegularFilesOpenOrCountAsPlainFiles) {
  const fs::path games = fs::path(c_) / "Games";
  // Opening a fifo for reading normally waits for a writer, and this one has none, so a plain
  // blocking open would hang the test.
  ASSERT_EQ(::mkfifo((games / "fifo.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", games / "zero.txt");
  fs::create_symlink("/dev/tty", games / "tty.txt");
  fs::create_symlink("chess.bat", games / "link.bat");
  fs::create_symlink("no-such-file", games / "dangling.txt");
  auto dos = MakeStandard();
  struct Case {
    const char* name;
    bool plain;
  };
  // The table names just C: and D:, but Z: keeps its default, the host root, so "Z:\DEV\ZERO"
  // reaches the device without a link.
  const Case cases[] = {{"CHESS.BAT", true},  {"LINK.BAT", true},       {"FIFO.TXT", false},
                        {"ZERO.TXT", false},  {"TTY.TXT", false},       {"SUB", false},
                        {"DANGLING.TXT", false}, {"Z:\\DEV\\ZERO", false}, {"Z:\\DEV\\NULL", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(dos->IsPlainFile(c.name), c.plain) << c.name;
    EXPECT_EQ(dos->OpenBytes(c.name) != nullptr, c.plain) << c.name;
  }
  // The file has 11 bytes, so blocks of 4 end with a short read of 3, and 4096 takes it all in one
  // short read. None of these may lose or repeat bytes.
  for (std::size_t block : {std::size_t{1}, std::size_t{4}, std::size_t{4096}}) {
    auto bytes = dos->OpenBytes("LINK.BAT");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ReadBytes(*bytes, block), "echo chess\n") << block;
    EXPECT_EQ(bytes->Read(nullptr, 0), 0);
  }
}

TEST_F(HostDosTest, IdentityFollowsLinksToTheSameFile) {
  const fs::path games = fs::path(c_) / "Games";
  fs::create_symlink("chess.bat", games / "link.bat");
  fs::create_hard_link(games / "chess.bat", games / "hard.bat");
  std::ofstream(games / "other.bat") << "echo chess\n";
  auto dos = MakeStandard();
  const auto chess = dos->IdentityOf("CHESS.BAT");
  // Must come first: were this empty, the comparisons below could succeed with two empty values.
  ASSERT_TRUE(chess);
  EXPECT_EQ(dos->IdentityOf("link.bat"), chess);
  EXPECT_EQ(dos->IdentityOf("HARD.BAT"), chess);
  // Identity has to come from the file itself: both links lead to one file, while the copy is
  // another.
  EXPECT_NE(dos->IdentityOf("OTHER.BAT"), chess) << "the same bytes are not the same file";
  EXPECT_FALSE(dos->IdentityOf("NONE.BAT"));
}

// A host folder may hold "\" in its name, which no DOS path can spell; the way back
// from a target must not depend on spelling it.
TEST_F(HostDosTest, AMarkedDirectoryIsAlwaysFoundAgain) {
  // The first is a single folder with a backslash in its name, the second a folder b inside a
  // folder a. Both are spelled C:\Games\a\b in DOS.
  const fs::path odd = fs::path(c_) / "Games" / "a\\b";
  const fs::path plain = fs::path(c_) / "Games" / "a" / "b";
  fs::create_directories(odd);
  std::ofstream(odd / "run.sh") << "";
  auto dos = Make("C=" + c_ + ";D=" + d_, odd.string());
  const DirectoryMark mark = dos->MarkDirectory();
  EXPECT_EQ(mark.dos_path, "C:\\Games\\a\\b");
  // The shell's own texts name files in it, its start files among them.
  EXPECT_EQ(dos->HostPath("C:\\GAMES\\A\\B\\RUN.SH"), (odd / "run.sh").string());

  // Once a\b stands beside a with b in it, the text means the plain folder; the
  // mark still finds the way back.
  fs::create_directories(plain);
  ASSERT_EQ(dos->ChangeDirectory("D:\\SUB\\DEEP"), kDosOk);
  ASSERT_EQ(dos->ChangeDirectory(mark.dos_path), kDosOk);
  EXPECT_EQ(fs::current_path(), plain) << "a part that leads somewhere is never joined";
  // Moves to the other drive first, so that the return has to restore the drive as well as the
  // folder.
  ASSERT_EQ(dos->ChangeDirectory("D:"), kDosOk);
  ASSERT_EQ(dos->ReturnToDirectory(mark), kDosOk);
  EXPECT_EQ(dos->CurrentDrive(), 3);
  EXPECT_EQ(fs::current_path(), odd);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Games\\a\\b");
  // A drive without a path stands for its current directory, which the return to C: must not have
  // altered.
  EXPECT_EQ(dos->HostPath("D:"), (fs::path(d_) / "Sub" / "deep").string()) << "D: keeps its own directory";

  fs::remove_all(odd);
  ASSERT_EQ(dos->ChangeDirectory("D:\\"), kDosOk);
  EXPECT_EQ(dos->ReturnToDirectory(mark), kDosPathNotFound) << "a folder gone since is reported";
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\") << "and nothing changes";
}

TEST_F(HostDosTest, ALongNameIsFoundByItsShortForm) {
  const fs::path c(c_);
  // "Downloads" and "downloads-old" both shorten to DOWNLOAD when case is ignored. Capital D sorts
  // before small d, which decides between them.
  for (const char* dir : {"Downloads/Sub", "downloads-old", "Programmes", "programm", "a.b.c"})
    fs::create_directories(c / dir);
  std::ofstream(c / "Downloads" / "README.FIRST") << "first\n";
  std::ofstream(c / "Downloads" / "Install Guide.text") << "guide\n";
  std::ofstream(c / "archive.tar.gz") << "packed\n";
  auto dos = MakeStandard();
  struct Case {
    const char* dos_path;
    const char* host;  // below the drive's root; empty: does not resolve
  };
  const Case cases[] = {
      {"C:\\DOWNLOAD", "Downloads"},  // before "downloads-old" in byte order
      {"C:\\download\\SUB", "Downloads/Sub"},
      {"C:\\DOWNLOAD\\README.FIR", "Downloads/README.FIRST"},
      {"C:\\DOWNLOAD\\INSTALL .TEX", ""},  // a blank: no DOS name, so nothing shortened
      {"C:\\DOWNLOA", ""},                    // a shortening is 8 characters, not fewer
      {"C:\\PROGRAMM", "programm"},           // a name ignoring case wins over a shortening
      {"C:\\A.B", ""},                         // "a.b.c" shortens to itself
      {"C:\\ARCHIVE.TAR", ""},                 // "archive.tar.gz" shortens at its last dot
      {"C:\\DOWNLOADS", "Downloads"},
  };
  for (const Case& c : cases) {
    const auto host = dos->HostPath(c.dos_path);
    if (*c.host == '\0') {
      EXPECT_FALSE(host) << c.dos_path;
    } else {
      EXPECT_EQ(host, (fs::path(c_) / c.host).string()) << c.dos_path;
    }
  }
  EXPECT_EQ(dos->FindFirst("C:\\DOWNLOAD\\README.FIR", kAttrAny), kDosOk);
  EXPECT_EQ(dos->FindFirst("C:\\DOWNLOAD\\*.*", kAttrAny), kDosOk);
  // The one letter that differs from README.FIR shows that the shortened form must match in full.
  EXPECT_EQ(dos->FindFirst("C:\\DOWNLOAD\\README.FIX", kAttrAny), kDosFileNotFound);
  ASSERT_EQ(dos->ChangeDirectory("C:\\DOWNLOAD"), kDosOk);
  // The long name on disk is reported, not the short form used to get there.
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\Downloads");
  auto readme = dos->OpenBytes("readme.fir");
  ASSERT_TRUE(readme);
  EXPECT_EQ(ReadBytes(*readme, 4096), "first\n");
}

}  // namespace
}  // namespace vek
