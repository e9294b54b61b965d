// The set choice end to end: three sets on the full-screen window, the pick box
// beside the labels, the chosen set's files loaded, and Esc ending quietly.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/terminal/catalogue_folder.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own holding a catalogue with three sets. It starts the shell
// there in a tmux session, waits for the last pick item, sends keys and reads the pane. Each set
// names its own files, so the text after a choice shows which set was loaded.
class SetChoiceEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> global = {"001 Three sets", "002 3"};
    const std::string names[] = {"Red", "Green", "Blue"};
    // The set's number is the second digit of its record numbers: set 2 writes "020 Label Green",
    // "021 Pick Green" and "025 S2.MSG". This holds for one-digit sets only. S2.SEC is named but
    // not written, as the tests leave before the introduction.
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      const std::string& name = names[i - 1];
      global.insert(global.end(), {"0" + n + "0 Label " + name, "0" + n + "1 Pick " + name,
                                   "0" + n + "2 About the " + name + " set", "0" + n + "4 S" + n + ".SEC",
                                   "0" + n + "5 S" + n + ".MSG", "0" + n + "6 S" + n + ".PRG"});
      WriteDosFile(folder_ / ("S" + n + ".MSG"), {"003 Title of " + name, "005 Key for " + name});
      WriteDosFile(folder_ / ("S" + n + ".PRG"), {"001 1", "010 Alpha"});
    }
    WriteDosFile(folder_ / "GLOBAL.VEK", global);
  }

  SessionOptions Options() const { return folder_.Options(); }

  CatalogueFolder folder_{"vek-set-e2e"};
};

TEST_F(SetChoiceEndToEnd, ThreeSetsLaidOutAndTheSecondChosen) {
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("Pick Blue")) << session.Screen();

  EXPECT_EQ(session.CharAt(1, 1), "╒");
  EXPECT_NE(session.Line(1).find("Three sets"), std::string::npos) << session.Screen();
  EXPECT_EQ(session.CharAt(25, 80), "╛");
  const std::string names[] = {"Red", "Green", "Blue"};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(names[i - 1]);
    const std::string& name = names[i - 1];
    const std::string label = "Label " + name;
    const std::string item = "Pick " + name;
    const std::string about = "About the " + name + " set";
    // Rows follow from the set's number: for Green, i is 2, so label and item are on row 5 and the
    // description is on row 16.
    EXPECT_EQ(session.TextAt(i + 3, 3, static_cast<int>(label.size())), label) << session.Screen();
    EXPECT_EQ(session.TextAt(i + 3, 38, static_cast<int>(item.size())), item) << session.Screen();
    EXPECT_EQ(session.TextAt(i + 14, 3, static_cast<int>(about.size())), about) << session.Screen();
  }
  // The pick box's frame on rows 3 to 7, columns 37 to 75.
  EXPECT_EQ(session.CharAt(3, 37), "╒");
  EXPECT_EQ(session.CharAt(7, 75), "╛");
  // Colours: the set window bright white on blue, the bar yellow on blue, the other
  // items yellow on cyan.
  EXPECT_EQ(session.CellAt(4, 3).PcAttribute(), Byte{0x1F});
  // The high hex digit is the background, the low one the foreground: 0x1E is yellow on blue. Row
  // 4 is the first item, so this also checks where the bar starts.
  EXPECT_EQ(session.CellAt(4, 38).PcAttribute(), Byte{0x1E});
  EXPECT_EQ(session.CellAt(5, 38).PcAttribute(), Byte{0x3E});

  // Down moves the bar from Red to Green. "Key for Green" is written to S2.MSG alone, so seeing it
  // proves that the second set's files were read.
  session.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(session.WaitForText("Key for Green")) << session.Screen();
  EXPECT_NE(session.Line(2).find("Title of Green"), std::string::npos) << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}

TEST_F(SetChoiceEndToEnd, EscAtTheSetChoiceEndsWithoutAWord) {
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("Pick Blue")) << session.Screen();
  session.SendKey("Escape");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Line(row), std::string(80, ' ')) << session.Screen();
  EXPECT_TRUE(session.TerminalRestored());
  // A zero exit status alone would not show that the shell left the alternate screen and turned
  // the cursor on again.
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);
}

}  // namespace
}  // namespace vek::testing
