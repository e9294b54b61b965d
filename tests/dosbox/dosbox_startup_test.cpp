/*
 * Checks how a list of drives, a current drive and a command line become the startup text for
 * DOSBox. Order is what counts in that text: settings, mounts, the catalogue's commands, each
 * drive's directory with the current drive last, then the program and exit. The failing cases
 * mostly spoil one input of the same two-drive set and tell two outcomes apart: a fault on another
 * drive costs a warning and the text is still made, while one touching the current drive or the
 * program leaves ready false and the text empty.
 */
#include "platform/dosbox/dosbox_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Drives are numbered from A as 1.
constexpr int kA = 1, kC = 3, kD = 4, kZ = 26;

// C: holds the shell's folder VEK and the target GAMES\chess; D: sits at its root.
std::vector<DosboxDrive> TwoDrives() {
  // The tests spoil entries by position: index 0 is C, mostly the current drive, and index 1 is D,
  // so this order must stay.
  return {{kC, "/tmp/vekshell-dosbox-x/C", {"Games", "chess"}}, {kD, "/tmp/vekshell-dosbox-x/D", {}}};
}

TEST(DosboxStartup, MountsEveryDriveButZGivesEachItsDirectoryAndRunsTheCommandLine) {
  // Z has a folder and a directory like the others, so its absence from the text comes from its
  // letter alone, and it is left out without a warning. D sits at its root and is not current, so
  // it gets a mount but no "D:" line.
  std::vector<DosboxDrive> drives = {{kA, "/tmp/vekshell-dosbox-x/A", {"DATA"}},
                                     {kC, "/tmp/vekshell-dosbox-x/C", {"Games", "chess"}},
                                     {kD, "/tmp/vekshell-dosbox-x/D", {}},
                                     {kZ, "/tmp/vekshell-dosbox-x/Z", {"usr"}}};
  const DosboxStartup startup = MakeDosboxStartup(drives, kC, "C:\\VEK\\start.com");
  ASSERT_TRUE(startup.ready);
  EXPECT_TRUE(startup.warnings.empty());
  EXPECT_EQ(startup.configuration,
            "[autoexec]\n"
            "@echo off\n"
            "mount A /tmp/vekshell-dosbox-x/A > NUL\n"
            "mount C /tmp/vekshell-dosbox-x/C > NUL\n"
            "mount D /tmp/vekshell-dosbox-x/D > NUL\n"
            "A:\n"
            "cd \\DATA\n"
            "C:\n"
            "cd \\GAMES\\CHESS\n"
            "C:\\VEK\\START.COM\n"
            "exit\n");
}

// The catalogue's commands can use the shell's drives, and the program still starts
// in its target whatever drive they leave current.
TEST(DosboxStartup, TheCataloguesSettingsComeFirstAndItsCommandsBetweenMountsAndTarget) {
  DosboxSettings catalogue;
  catalogue.sections = {{"cpu", {{"cycles", "3000", 2}}, 1}};
  // "E:" leaves a drive current that is not in the list, so the program is in its place only if
  // the drive lines come after these commands.
  catalogue.autoexec = {"imgmount E C:\\CDROM\\GAME.ISO -t iso", "E:"};
  const DosboxStartup startup = MakeDosboxStartup(TwoDrives(), kD, "C:\\GO.EXE", catalogue);
  ASSERT_TRUE(startup.ready);
  EXPECT_EQ(startup.configuration,
            "[cpu]\n"
            "cycles=3000\n"
            "[autoexec]\n"
            "@echo off\n"
            "mount C /tmp/vekshell-dosbox-x/C > NUL\n"
            "mount D /tmp/vekshell-dosbox-x/D > NUL\n"
            "imgmount E C:\\CDROM\\GAME.ISO -t iso\n"
            "E:\n"
            "C:\n"
            "cd \\GAMES\\CHESS\n"
            "D:\n"
            "C:\\GO.EXE\n"
            "exit\n");
}

TEST(DosboxStartup, TheCurrentDriveComesLastWhateverItsLetter) {
  const DosboxStartup startup = MakeDosboxStartup(TwoDrives(), kD, "C:\\GO.EXE");
  ASSERT_TRUE(startup.ready);
  const std::string& text = startup.configuration;
  // The piece is searched for as a whole, so nothing may stand between its lines. D gets no cd
  // because it is at its root, and the program on C is still named by its full path.
  EXPECT_NE(text.find("C:\ncd \\GAMES\\CHESS\nD:\nC:\\GO.EXE\nexit\n"), std::string::npos) << text;
}

TEST(DosboxStartup, ABatchFileIsCalledSoThatExitFollowsIt) {
  // A batch file started without call does not return to the one that started it, so exit would
  // never be reached. The mixed case shows that the extension is recognised in any spelling.
  const DosboxStartup startup = MakeDosboxStartup(TwoDrives(), kC, "C:\\VEK\\Go.Bat");
  ASSERT_TRUE(startup.ready);
  EXPECT_NE(startup.configuration.find("\ncall C:\\VEK\\GO.BAT\nexit\n"), std::string::npos) << startup.configuration;
}

// Names DOSBox would read as something else, or show under a name of its own making.
const char* const kUnnamable[] = {
    "my data", "a\"b\"", "x;y", "100%", "50%PATH%", "a<b", "a>b", "a|b", "a,b", "a=b", "a+b", "a[1]",
    "LONGNAME9", "A.B.C", "READ.ME.", "FILE.LONG", ".hidden", ".", "..", "", "tab\tname", "cr\r\nmount E /",
    "\xC3\x9C" "ber", "nul\x01",
};

TEST(DosboxStartup, ADirectoryThatCannotBeNamedLeavesItsDriveAtTheRoot) {
  // Some names miss the 8.3 form by one step: LONGNAME9 has nine characters before the dot,
  // FILE.LONG four after it, A.B.C one dot too many.
  for (const char* name : kUnnamable) {
    const std::string text(name);
    std::vector<DosboxDrive> drives = TwoDrives();
    // The good part "OK" comes first to show that the directory is dropped whole: stopping in
    // D:\OK would be a place nobody asked for.
    drives[1].directory = {"OK", text};
    const DosboxStartup startup = MakeDosboxStartup(drives, kC, "C:\\VEK\\START.COM");
    ASSERT_TRUE(startup.ready) << text;
    EXPECT_NE(startup.configuration.find("mount D "), std::string::npos) << text;
    EXPECT_EQ(startup.configuration.find("D:\n"), std::string::npos) << text;
    EXPECT_EQ(startup.configuration.find("\\OK"), std::string::npos) << text;
    ASSERT_EQ(startup.warnings.size(), 1u) << text;
    EXPECT_NE(startup.warnings[0].find("D:\\OK\\"), std::string::npos) << startup.warnings[0];
    // The warning quotes the path, and some of the names carry line ends or other control bytes,
    // which must not come through.
    EXPECT_EQ(startup.warnings[0].find_first_of("\r\n\t\x01"), std::string::npos) << "control bytes reach the terminal";
  }
}

TEST(DosboxStartup, TheProgramNeverRunsOutsideItsTarget) {
  for (const char* name : kUnnamable) {
    std::vector<DosboxDrive> drives = TwoDrives();
    // The same names as before, now on the current drive: here there is no falling back to the
    // root, since the program would start in the wrong directory.
    drives[0].directory = {"GAMES", name};
    const DosboxStartup startup = MakeDosboxStartup(drives, kC, "C:\\VEK\\START.COM");
    EXPECT_FALSE(startup.ready) << name;
    EXPECT_TRUE(startup.configuration.empty()) << name;
    EXPECT_EQ(startup.warnings.size(), 1u) << name;
  }
}

// DOS keeps a current directory of up to 64 characters, the leading "\\" included.
TEST(DosboxStartup, TheLongestDirectoryDosHoldsIsTheLimit) {
  std::vector<DosboxDrive> drives = TwoDrives();
  // Six parts of eight letters with their backslashes make 54 characters, and "\ABCDEFG.H" adds
  // 10, which gives exactly 64.
  drives[0].directory = std::vector<std::string>(6, "ABCDEFGH");
  drives[0].directory.push_back("ABCDEFG.H");
  const std::string longest = "\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFG.H";
  ASSERT_EQ(longest.size(), 64u);
  const DosboxStartup at_limit = MakeDosboxStartup(drives, kC, "C:\\START.COM");
  EXPECT_TRUE(at_limit.ready);
  EXPECT_TRUE(at_limit.warnings.empty());
  EXPECT_NE(at_limit.configuration.find("C:\ncd " + longest + "\nC:\\START.COM\n"), std::string::npos)
      << at_limit.configuration;

  // One character more makes 65. The name itself still fits 8.3, so only the length can be the
  // reason for the refusal.
  drives[0].directory.back() = "ABCDEFG.HI";
  const DosboxStartup past_it = MakeDosboxStartup(drives, kC, "C:\\START.COM");
  EXPECT_FALSE(past_it.ready);
  EXPECT_TRUE(past_it.configuration.empty());
  ASSERT_EQ(past_it.warnings.size(), 1u);
  EXPECT_NE(past_it.warnings[0].find("the program is not started"), std::string::npos) << past_it.warnings[0];
}

TEST(DosboxStartup, ACommandLineThatCannotBeNamedStartsNothing) {
  // Each line fails on its own: a line end would add a command, a redirection is more than a name,
  // and a path ending in a backslash names no program.
  const std::string lines[] = {
      "C:\\VEK\\A B.COM", "C:\\VEK\\X.COM\r\nmount E /", "C:\\my dir\\X.COM", "C:\\VEK\\%PATH%.COM",
      "C:\\\"Q\".COM", "C:\\VEK\\X.COM > C:\\OUT", "C:\\VEK\\LONGNAME9.COM", "C:\\VEK\\", "C:\\..\\X.COM",
      "Q:\\X.COM",  // a drive that is not mounted
      "Z:\\X.COM",  // DOSBox's own
      "1:\\X.COM",
  };
  for (const std::string& line : lines) {
    const DosboxStartup startup = MakeDosboxStartup(TwoDrives(), kC, line);
    EXPECT_FALSE(startup.ready) << line;
    EXPECT_TRUE(startup.configuration.empty()) << line;
    EXPECT_FALSE(startup.warnings.empty()) << line;
  }
}

TEST(DosboxStartup, ACurrentDriveThatIsNotMountedStartsNothing) {
  // Z is refused by a message of its own although it is not in the list; A is simply not there.
  const DosboxStartup on_z = MakeDosboxStartup(TwoDrives(), kZ, "C:\\START.COM");
  EXPECT_FALSE(on_z.ready);
  ASSERT_EQ(on_z.warnings.size(), 1u);
  EXPECT_NE(on_z.warnings[0].find("Z: is DOSBox's own drive"), std::string::npos) << on_z.warnings[0];
  EXPECT_FALSE(MakeDosboxStartup(TwoDrives(), kA, "C:\\START.COM").ready);
}

TEST(DosboxStartup, AFolderDosboxCouldMisreadIsNotMounted) {
  // Besides characters with a meaning in a command line, the list has a relative path, an empty
  // one, "." and ".." as parts, and one of 101 characters.
  const std::string folders[] = {"/tmp/a b/C", "/tmp/\"q\"/C", "/tmp/x;y/C", "/tmp/100%/C", "tmp/C", "",
                                 "/tmp/../etc", "/tmp/./C", "/" + std::string(100, 'x')};
  for (const std::string& folder : folders) {
    std::vector<DosboxDrive> drives = TwoDrives();
    drives[1].mount_folder = folder;
    const DosboxStartup startup = MakeDosboxStartup(drives, kC, "C:\\START.COM");
    ASSERT_TRUE(startup.ready) << folder;
    EXPECT_EQ(startup.configuration.find("mount D"), std::string::npos) << folder;
    EXPECT_EQ(startup.warnings.size(), 1u) << folder;
    EXPECT_FALSE(IsSafeMountFolder(folder)) << folder;

    // Taken afresh so that D's folder is good again and C's is the only fault; C is both the
    // current drive and the program's.
    drives = TwoDrives();
    drives[0].mount_folder = folder;
    EXPECT_FALSE(MakeDosboxStartup(drives, kC, "C:\\START.COM").ready) << folder;
  }
  // A dot within a name is accepted, unlike a part that is only dots.
  EXPECT_TRUE(IsSafeMountFolder("/var/tmp/user-1.d/vekshell-dosbox-Ab9_x/C"));
}

TEST(DosboxStartup, DosStartFilesAreKnownByTheirExtensionInAnyCase) {
  const struct {
    const char* line;
    bool dos;
  } cases[] = {{"C:\\X.COM", true},  {"C:\\x.exe", true},   {"C:\\GAMES\\Go.Bat", true}, {"C:\\X.SH", false},
               {"C:\\X.COMX", false}, {"C:\\COM", false},   {"C:\\X.CO", false},         {"C:\\X", false},
               {"C:\\X.BAT ", false},  {"C:\\BAT.TXT", false}, {"", false}};
  // Only what follows the last dot counts, so BAT.TXT is none, and a trailing blank spoils the
  // match.
  for (const auto& c : cases) EXPECT_EQ(IsDosStartFile(c.line), c.dos) << c.line;
}

}  // namespace
}  // namespace vek
