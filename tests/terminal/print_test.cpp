// Document printing end to end: the demo catalogue in a folder of its own, the ports
// mapped to files and commands of the test.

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

// Each test runs the shell on its own fresh copy of the demo, with VEKSHELL_PORTS mapping a port
// to a file or a command. OpenActions and then OpenPortChoice walk to the port list, and the test
// compares what arrived under base_ with STARS.TXT or looks for the "not ready" message.
class PrintEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side apart; remove_all clears what an
    // earlier process with the same id may have left.
    base_ = fs::temp_directory_path() /
            ("vek-print-e2e-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    folder_ = base_ / "demo";
    fs::create_directories(folder_);
    CopyShippedDemo(folder_);
  }
  void TearDown() override { fs::remove_all(base_); }

  // A file that does not exist yet reads as empty, so the WaitFor loops can poll it before the
  // port has written anything.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  SessionOptions Options(const std::string& ports) const {
    SessionOptions options;
    options.folder = folder_;
    options.environment = {{"VEKSHELL_PORTS", ports}};
    return options;
  }

  // From the set choice to the actions menu of Star Chart.
  static void OpenActions(TmuxSession& session) {
    demo::ActionsMenu(session);
    // A fatal failure inside ActionsMenu returns only from that function, so it has to be asked
    // for here.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(session.WaitForText("Print the document")) << session.Screen();
  }
  // With two sets in the catalogue the general notes page comes first.
  static void OpenPortChoice(TmuxSession& session) {
    // Needs the actions menu on the screen. Each key waits for the screen before it, so none
    // reaches the wrong one.
    session.Type("P");
    ASSERT_TRUE(session.WaitForText("General notes")) << session.Screen();
    session.SendKey("Enter");
    ASSERT_TRUE(session.WaitForText("Current port:")) << session.Screen();
    ASSERT_TRUE(session.WaitForText("COM2 - serial port 2")) << session.Screen();
  }

  fs::path base_;
  fs::path folder_;
};

TEST_F(PrintEndToEnd, TheDocumentArrivesWholeInThePrinterFile) {
  const fs::path out = base_ / "lpt1.prn";
  TmuxSession session(Options("LPT1=" + out.string()));
  OpenActions(session);
  OpenPortChoice(session);
  EXPECT_EQ(session.TextAt(6, 7, 13), "Current port:");
  // The heading fills columns 7 to 19 and the port name starts at 22; "LPT1 - printer port 1" is
  // 21 characters long.
  EXPECT_EQ(session.TextAt(6, 22, 21), "LPT1 - printer port 1");
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForTextGone("Current port:")) << session.Screen();
  // Polled, because the file may be caught half written; only the whole document compares equal.
  ASSERT_TRUE(session.WaitFor([&] { return Contents(out) == Contents(folder_ / "STARS.TXT"); }))
      << "printed: " << Contents(out).size() << " bytes";
  EXPECT_TRUE(session.WaitForText("Print the document")) << "back in the actions menu";
  EXPECT_FALSE(session.WaitForText("not ready", 300ms)) << session.Screen();

  // Printed again, the file holds it twice.
  OpenPortChoice(session);
  session.SendKey("Enter");
  // The port's file is added to, not emptied, between two printings.
  const std::string twice = Contents(folder_ / "STARS.TXT") + Contents(folder_ / "STARS.TXT");
  EXPECT_TRUE(session.WaitFor([&] { return Contents(out) == twice; }));
}

TEST_F(PrintEndToEnd, ALetterPicksASerialPortAndTheChoiceIsKept) {
  const fs::path out = base_ / "com1.txt";
  // The leading bar makes the rest a command that reads the document on its standard input.
  TmuxSession session(Options("COM1=|cat > '" + out.string() + "'"));
  OpenActions(session);
  OpenPortChoice(session);
  // The letter alone starts the printing, with no Enter, and takes COM1 although COM2 begins with
  // C too.
  session.Type("c");
  ASSERT_TRUE(session.WaitFor([&] { return Contents(out) == Contents(folder_ / "STARS.TXT"); }))
      << session.Screen();
  ASSERT_TRUE(session.WaitForText("Print the document")) << session.Screen();

  OpenPortChoice(session);
  EXPECT_EQ(session.TextAt(6, 22, 20), "COM1 - serial port 1") << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForTextGone("Current port:")) << session.Screen();
  OpenPortChoice(session);
  EXPECT_EQ(session.TextAt(6, 22, 20), "COM1 - serial port 1") << "Esc leaves the port as it was";
}

TEST_F(PrintEndToEnd, APortThatCannotBeOpenedIsNotReady) {
  TmuxSession session(Options("LPT2=" + (base_ / "no/such/folder/out.prn").string()));
  OpenActions(session);
  OpenPortChoice(session);
  // One step down from LPT1 is LPT2, the port mapped to the impossible path.
  session.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(session.WaitForText("The printer is not ready.")) << session.Screen();
  EXPECT_TRUE(session.WaitForText("Check the cable and the device")) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForTextGone("The printer is not ready.")) << session.Screen();
  EXPECT_TRUE(session.WaitForText("Print the document")) << session.Screen();
  // The failed open has not created the missing folders either.
  EXPECT_FALSE(fs::exists(base_ / "no"));
}

// A command that takes the document but fails afterwards has not printed it: the
// wait box stays until the command has ended, then the printer is not ready.
TEST_F(PrintEndToEnd, ACommandThatFailsAfterTheLastByteIsNotReady) {
  const fs::path taken = base_ / "taken";
  // cat takes everything, then the command lives two seconds more and ends with status 3. The
  // 500ms check below falls inside that pause, and the wait after it must outlast the rest.
  TmuxSession session(Options("LPT1=|cat > '" + taken.string() + "' && sleep 2 && exit 3"));
  OpenActions(session);
  OpenPortChoice(session);
  session.SendKey("Enter");
  // Bytes in the file show that the command is running, so the checks that follow start early in
  // its pause.
  ASSERT_TRUE(session.WaitFor([&] { return fs::exists(taken) && fs::file_size(taken) > 0; })) << session.Screen();
  EXPECT_TRUE(session.WaitForText("Sending the document to the port, please wait")) << session.Screen();
  EXPECT_FALSE(session.WaitForText("The printer is not ready.", 500ms)) << "still waiting for the command";
  ASSERT_TRUE(session.WaitForText("The printer is not ready.")) << session.Screen();
  session.SendKey("Enter");
  EXPECT_TRUE(session.WaitForText("Print the document")) << session.Screen();
}

}  // namespace
}  // namespace vek::testing
