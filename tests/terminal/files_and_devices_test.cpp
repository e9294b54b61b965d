// Files and devices end to end: what the shell does with special files under the
// names of its catalogue files and documents, with ports that are devices, FIFOs or
// the document itself, and with host folders that DOS names cannot spell.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/shipped_demo.h"
#include "tests/terminal/catalogue_folder.h"
#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;
using demo::kPatience;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The demo in a folder of its own (the folder's name is the test's), with room
// beside it for the test's files.
class DemoFolder {
 public:
  explicit DemoFolder(const std::string& folder_name = "demo") {
    base_ = fs::temp_directory_path() /
            ("vek-files-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    folder_ = base_ / folder_name;
    fs::create_directories(folder_);
    CopyShippedDemo(folder_);
  }
  ~DemoFolder() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

  const fs::path& Base() const { return base_; }
  const fs::path& Folder() const { return folder_; }
  SessionOptions Options(std::vector<std::pair<std::string, std::string>> environment) const {
    SessionOptions options;
    options.folder = folder_;
    options.environment = {{"COMSPEC", ""}};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    return options;
  }

 private:
  fs::path base_;
  fs::path folder_;
};

// From the set choice to the port choice of Star Chart (the general notes page
// comes first, as the demo has two sets).
void OpenPortChoice(TmuxSession& session) {
  demo::PortChoice(session);
}

// The pane's rows run together, so a line the program wrote past column 80 reads
// whole again.
bool ShowsRunTogether(TmuxSession& session, const std::string& text) {
  return session.WaitFor([&] {
    std::string all;
    for (const std::string& line : session.Lines()) all += line;
    return all.find(text) != std::string::npos;
  }, kPatience);
}

void PrintAgain(TmuxSession& session) {
  session.Type("P");
  demo::Await(session, "General notes");
  if (::testing::Test::HasFatalFailure()) return;
  session.SendKey("Enter");
  demo::Await(session, "COM2 - serial port 2");
}

void ExpectNotReadyThenBack(TmuxSession& session, const std::string& first_line) {
  ASSERT_TRUE(session.WaitForText(first_line, kPatience)) << session.Screen();
  EXPECT_TRUE(session.WaitForText("Check the cable and the device")) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForTextGone(first_line, kPatience)) << session.Screen();
  EXPECT_TRUE(session.WaitForText("Print the document")) << session.Screen();
}

// ---------------------------------------------------------------------------------
// Ports

// A FIFO without a reader is a printer that is not ready, at once; with a reader
// that is slow to take the bytes, the wait box stands on the screen, text and shadow,
// until the whole document is through.
TEST(PortsEndToEnd, AFifoIsReadyOnlyWithAReaderAndTheWaitBoxStandsWhileItReads) {
  DemoFolder demo;
  std::string document;
  for (int line = 0; document.size() < 300 * 1024; ++line) document += "Line " + std::to_string(line) + "\r\n";
  std::ofstream(demo.Folder() / "STARS.TXT", std::ios::binary | std::ios::trunc) << document;
  const fs::path fifo = demo.Base() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TmuxSession session(demo.Options({{"VEKSHELL_PORTS", "LPT1=" + fifo.string()}}));
  OpenPortChoice(session);
  session.SendKey("Enter");
  ExpectNotReadyThenBack(session, "The printer is not ready.");

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrintAgain(session);
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("Sending the document to the port, please wait ...", kPatience))
      << session.Screen();
  EXPECT_EQ(session.TextAt(15, 6, 49), "Sending the document to the port, please wait ...") << session.Screen();
  EXPECT_NE(session.Line(13).find("One moment"), std::string::npos) << session.Screen();
  EXPECT_EQ(session.CharAt(13, 4), "\u2552") << session.Screen();
  EXPECT_EQ(session.CharAt(17, 76), "\u255b") << session.Screen();
  EXPECT_EQ(session.CellAt(18, 40).PcAttribute(), Byte{0x07}) << "the shadow under the box";

  std::string received;
  char buffer[65536];
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (received.size() < document.size() && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{reader, POLLIN, 0};
    if (::poll(&waiting, 1, 100) <= 0) continue;
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(reader);
  EXPECT_EQ(received.size(), document.size());
  EXPECT_TRUE(received == document);
  ASSERT_TRUE(session.WaitForTextGone("please wait", kPatience)) << session.Screen();
  EXPECT_FALSE(session.WaitForText("not ready", 300ms)) << session.Screen();
}

// Only a file the user named may be made: a default device that is not there, or a
// missing path under /dev, is a printer that is not ready and stays missing.
TEST(PortsEndToEnd, AMissingDeviceIsNotReadyAndNeverCreated) {
  if (fs::exists("/dev/lp1")) GTEST_SKIP() << "this machine has a second printer port";
  DemoFolder demo;
  const std::string named = "/dev/vek-no-such-printer-" + std::to_string(getpid());
  // Whatever a faulty shell leaves under /dev goes again with the test.
  struct Tidy {
    std::string named;
    ~Tidy() {
      std::error_code ignored;
      fs::remove(named, ignored);
      if (fs::is_regular_file("/dev/lp1", ignored)) fs::remove("/dev/lp1", ignored);
    }
  } tidy{named};
  {
    TmuxSession session(demo.Options({{"VEKSHELL_PORTS", "LPT1=" + named}}));
    OpenPortChoice(session);
    session.SendKey("Enter");
    ExpectNotReadyThenBack(session, "The printer is not ready.");
    EXPECT_FALSE(fs::exists(named));

    PrintAgain(session);
    session.SendKeys({"Down", "Enter"});  // LPT2: the default /dev/lp1
    ExpectNotReadyThenBack(session, "The printer is not ready.");
    EXPECT_FALSE(fs::exists("/dev/lp1"));
  }
}

// A file port that is the document itself, through any name, is not ready: the
// document is not touched.
TEST(PortsEndToEnd, APortThatIsTheDocumentItselfIsNotReady) {
  DemoFolder demo;
  const std::string document = Contents(demo.Folder() / "STARS.TXT");
  fs::create_symlink(demo.Folder() / "STARS.TXT", demo.Base() / "printer.prn");
  TmuxSession session(demo.Options({{"VEKSHELL_PORTS", "LPT1=" + (demo.Folder() / "STARS.TXT").string() +
                                                           ";COM1=" + (demo.Base() / "printer.prn").string()}}));
  OpenPortChoice(session);
  session.SendKey("Enter");
  ExpectNotReadyThenBack(session, "The printer is not ready.");
  PrintAgain(session);
  session.Type("C");  // COM1, through the link
  ExpectNotReadyThenBack(session, "The serial port does not answer.");
  EXPECT_TRUE(Contents(demo.Folder() / "STARS.TXT") == document);
}

// A document that is a device is a file that cannot be opened: the port gets nothing.
TEST(PortsEndToEnd, ADocumentThatIsADeviceCannotBeOpened) {
  DemoFolder demo;
  fs::remove(demo.Folder() / "STARS.TXT");
  fs::create_symlink("/dev/zero", demo.Folder() / "STARS.TXT");
  const fs::path out = demo.Base() / "lpt1.prn";
  TmuxSession session(demo.Options({{"VEKSHELL_PORTS", "LPT1=" + out.string()}}));
  OpenPortChoice(session);
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("The document cannot be opened for reading.", kPatience)) << session.Screen();
  EXPECT_TRUE(session.WaitForText("Please check the files of this catalogue set.")) << session.Screen();
  session.SendKey("Enter");
  EXPECT_TRUE(session.WaitForText("Print the document")) << session.Screen();
  EXPECT_EQ(fs::file_size(out), 0u);
}

// ---------------------------------------------------------------------------------
// Catalogue files

class CatalogueEndToEnd : public ::testing::Test {
 protected:
  void WriteCatalogue() {
    WriteDosFile(folder_ / "GLOBAL.VEK",
                 {"001 Fixture", "002 1", "010 One", "011 One", "014 ONE.SEC", "015 ONE.MSG", "016 ONE.PRG"});
    WriteDosFile(folder_ / "ONE.MSG", {"005 Press a key", "007 No intro here", "008 sorry", "009 Notice",
                                       "015 The menu", "018 Any key", "033 Leave?", "010 Yes", "011 No",
                                       "072 Program", "073 Status"});
    WriteDosFile(folder_ / "ONE.PRG", {"001 1", "010 Alpha", "011 first"});
    WriteDosFile(folder_ / "ONE.SEC", {"[INTRO]", "Hello", "[ENDE]"});
  }
  void ReplaceWithFifo(const std::string& name) {
    fs::remove(folder_ / name);
    ASSERT_EQ(::mkfifo((folder_ / name).c_str(), 0600), 0);
  }
  void ReplaceWithLink(const std::string& name, const std::string& target) {
    fs::remove(folder_ / name);
    fs::create_symlink(target, folder_ / name);
  }

  CatalogueFolder folder_{"vek-special-files"};
};

// A catalogue file that is a FIFO or a device is a file that cannot be opened: the
// fatal start text names it, standard error says what it is, and the shell ends at
// once with status 0.
TEST_F(CatalogueEndToEnd, ACatalogueFileThatIsNoRegularFileCannotBeOpened) {
  struct Case {
    const char* name;
    bool fifo;
  };
  for (const Case& c : {Case{"GLOBAL.VEK", true}, Case{"ONE.MSG", false}, Case{"ONE.PRG", true}}) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(folder_.Path())) fs::remove_all(entry.path());
    WriteCatalogue();
    if (c.fifo) {
      ReplaceWithFifo(c.name);
    } else {
      ReplaceWithLink(c.name, "/dev/zero");
    }
    TmuxSession session(folder_.Options());
    ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    const std::string second = std::string("File ") + c.name + " not found or file corrupted!";
    EXPECT_EQ(session.TextAt(2, 1, static_cast<int>(second.size())), second) << session.Screen();
    // Below it, on standard error, the cause as vekcheck gives it.
    EXPECT_TRUE(session.WaitForText(std::string("vekshell: ") + c.name +
                                    ": the file is not a regular file; run vekcheck in "))
        << session.Screen();
    EXPECT_TRUE(session.TerminalRestored());
  }
}

// A section file that is a FIFO nobody writes is a section that cannot be loaded:
// the box of messages 7 and 8, then the menu.
TEST_F(CatalogueEndToEnd, ASectionFileThatIsAFifoHasNoIntroduction) {
  WriteCatalogue();
  ReplaceWithFifo("ONE.SEC");
  TmuxSession session(folder_.Options());
  ASSERT_TRUE(session.WaitForText("Press a key", kPatience)) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("No intro here", kPatience)) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("The menu", kPatience)) << session.Screen();
  EXPECT_EQ(session.TextAt(12, 6, 12), "Alpha, first") << session.Screen();
}

// Lines that end in LF alone make GLOBAL.VEK one line: no set to choose. The shell
// ends as it must, and then says why on standard error, pointing to vekcheck.
TEST_F(CatalogueEndToEnd, ACatalogueWithoutASetSaysWhyAfterTheTerminalIsBack) {
  std::ofstream(folder_ / "GLOBAL.VEK", std::ios::binary)
      << "001 Fixture\n002 1\n010 One\n011 One\n014 ONE.SEC\n015 ONE.MSG\n016 ONE.PRG\n";
  SessionOptions options = folder_.Options();
  const fs::path errors = folder_ / "stderr";
  options.program = "/bin/sh";
  options.arguments = {"-c", "\"$0\" 2>\"$1\"; cat \"$1\"", VEKSHELL_BINARY, errors.string()};
  TmuxSession session(options);
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
  const std::string line = Contents(errors);
  EXPECT_EQ(line, "vekshell: GLOBAL.VEK: no set count (key 002); run vekcheck in " +
                      fs::canonical(folder_.Path()).string() + " for the whole list\n");
  // Shown on the terminal too; the folder's name may wrap the rest of the line.
  EXPECT_TRUE(session.WaitForText("vekshell: GLOBAL.VEK: no set count (key 002); run vekcheck in"))
      << session.Screen();
}

// A message box line longer than the box can grow stops at its frame, like the prompt.
// With an empty program file the tag heading follows the name heading.
TEST_F(CatalogueEndToEnd, LongBoxLinesStopAtTheFrameAndTheHeadingsStandApart) {
  WriteCatalogue();
  const std::string wide(76, 'w');
  WriteDosFile(folder_ / "ONE.MSG", {"005 Press a key", "007 " + wide, "008 sorry", "009 Notice",
                                     "015 The menu", "018 " + std::string(78, 'k'), "033 Leave?", "010 Yes",
                                     "011 No", "072 Program", "073 Status"});
  WriteDosFile(folder_ / "ONE.PRG", {});
  fs::remove(folder_ / "ONE.SEC");
  TmuxSession session(folder_.Options());
  ASSERT_TRUE(session.WaitForText("Press a key", kPatience)) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("sorry", kPatience)) << session.Screen();
  EXPECT_EQ(session.TextAt(6, 9, 72), " " + std::string(70, 'w') + "\u2502") << session.Screen();
  EXPECT_EQ(session.TextAt(9, 9, 72), " " + std::string(70, 'k') + "\u2502") << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("The menu", kPatience)) << session.Screen();
  EXPECT_EQ(session.TextAt(10, 6, 15), "Program Status ") << session.Screen();
  EXPECT_EQ(session.TextAt(11, 14, 11), std::string("\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"))
      << session.Screen();
}

// ---------------------------------------------------------------------------------
// Host folders

// The shell's folder holds "\" in its name: the program starts from it, and after the
// run the shell finds its own files there again.
TEST(HostFoldersEndToEnd, TheShellRunsAndComesBackInAFolderWhoseNameHoldsABackslash) {
  DemoFolder demo("my\\demo");
  fs::create_directories(demo.Base() / "DEMO" / "TARGET");
  TmuxSession session(demo.Options({{"VEKSHELL_DRIVES", "C=" + demo.Base().string()}}));
  demo::ActionsMenu(session);
  session.Type("S");
  demo::Await(session, "C:\\DEMO\\TARGET");
  session.SendKey("Enter");
  demo::Await(session, "Press any key to start");
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("Star Chart has finished.", kPatience)) << session.Screen();
  EXPECT_TRUE(ShowsRunTogether(session, "Running in: " + (demo.Base() / "DEMO" / "TARGET").string()))
      << session.Screen();
  session.SendKey("Enter");
  demo::Await(session, "Start the program");
  session.Type("R");
  ASSERT_TRUE(session.WaitForText("General notes", kPatience)) << "the section file is found: " << session.Screen();
}

// The target dialog shortens DOWNLOADS to DOWNLOAD; the folder Downloads is found
// by that name all the same.
TEST(HostFoldersEndToEnd, AShortenedTargetFindsItsLongFolder) {
  DemoFolder demo;
  fs::create_directories(demo.Folder() / "DEMO" / "Downloads");
  TmuxSession session(demo.Options({}));
  demo::TargetDialog(session);
  std::vector<std::string> erase(14, "BSpace");
  for (const std::string& key : erase) session.SendKey(key);
  session.Type("C:\\DEMO\\DOWNLOADS");
  session.SendKey("Enter");
  demo::Await(session, "Press any key to start");
  EXPECT_NE(session.Screen().find("C:\\DEMO\\DOWNLOAD "), std::string::npos) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("Star Chart has finished.", kPatience)) << session.Screen();
  EXPECT_TRUE(ShowsRunTogether(session, "Running in: " + (demo.Folder() / "DEMO" / "Downloads").string()))
      << session.Screen();
}

}  // namespace
}  // namespace vek::testing
