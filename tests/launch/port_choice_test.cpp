/*
 * Runs ChoosePort against scripted keys and checks both the screen it draws and the port it leaves
 * in the caller's byte. A test queues its keys first, because the call returns only when the pick
 * list has ended; the recording terminal keeps a copy of the screen for each key wait, and the
 * layout checks read that copy. Many tests first paint the screen with dots, so that shadows,
 * clipping and the restored background can be told from blanks. The message texts set in the
 * fixture decide the window sizes, so the expected columns are worked out from their lengths.
 */
#include "launch/port_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/scripted_devices.h"
#include "tests/support/screen_dump.h"

namespace vek {
namespace {

// The members are built in the order they are declared: the kit needs the terminal and the clock,
// and the Ui needs the kit, the colours and the messages, so that order has to stay.
class PortChoiceTest : public ::testing::Test {
 protected:
  PortChoiceTest() {
    // Each pair is a message number and its text. The lengths noted beside some of them feed
    // kRight, kListRight and the columns in the tests; a changed text means changed constants.
    const char* texts[][2] = {
        {"84", "Choose the port for the document"},  // 32
        {"85", "Enter picks, Esc goes back"},
        {"101", "LPT1 - printer port 1"},  // 21
        {"102", "LPT2 - printer port 2"},
        {"103", "LPT3 - printer port 3 (a longer text)"},
        {"104", "COM1 - serial port 1"},
        {"105", "COM2 - serial port 2"},
        {"110", "Current port:"},  // 13
        {"113", "Printer ports must report that they are ready,"},  // 46
        {"114", "serial ports need clear to send."},
        {"115", "line 115"},
        {"116", "line 116"},
        {"117", "line 117"},
        {"118", "line 118"},
    };
    for (auto& t : texts) messages.Set(std::stoi(t[0]), t[1]);
  }

  // A screen where every cell differs from a blank one, so shadows and restores show.
  void PaintScreen() {
    for (int row = 1; row <= kScreenRows; ++row) kit.WriteAt(Text(kScreenColumns, '.'), row, 1, 0x2A);
    // Kept as the reference that Changes() compares with, so painting again also moves the
    // reference.
    before = kit.Screen();
  }
  // Needs at least one key wait since at_key was last cleared, and gives the first of them. The
  // reference goes stale when at_key is cleared.
  const Grid& DuringPick() const { return terminal.at_key.front(); }
  // The cells that differ from the painted screen, for failure output.
  std::string Changes() const {
    // Gives an empty string when the screen is as painted, so comparing with "" both tests the
    // restore and lists the wrong cells as " (row,column)".
    std::string out;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        if (!(kit.Screen().At(row, column) == before.At(row, column)))
          out += " (" + std::to_string(row) + "," + std::to_string(column) + ")";
    return out;
  }
  // For "ab  " the last non-blank is at 1 and erasing starts at 2. For a text of blanks the search
  // gives npos, and npos + 1 wraps to 0, so the whole text goes.
  static Text Trimmed(Text text) { return text.erase(text.find_last_not_of(' ') + 1); }

  void TearDown() override { test_support::ShowScreenIfFailed(kit.Screen()); }

  RecordingTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  MessageTable messages;
  const ColourScheme& colours = kColourScheme;
  Ui ui{kit, colours, messages, "F1 Help  Esc Back"};
  Grid before;

  // 46 + 9 = 55. The window starts at column 5 and its texts at column 7, so the longest one ends
  // at column 52, short of the frame.
  static constexpr int kRight = 46 + 9;  // longer of messages 113 and 84, plus 9
  // 21 is the length of message 101, the first item, and the list ends at column 31. The longer
  // message 103 does not widen it.
  static constexpr int kListRight = 21 + 10;
};

TEST_F(PortChoiceTest, WindowAndTextsStandWhereTheyBelong) {
  PaintScreen();
  Byte choice = 4;
  terminal.Press(keys::kEsc);
  ChoosePort(ui, choice);
  const Grid& g = DuringPick();

  // The four double-line corners fix the frame at rows 4 to 24 and columns 5 to 55; the dot beside
  // the top right corner shows that the shadow starts lower down.
  EXPECT_EQ(g.At(4, 5).ch, 0xD5);
  EXPECT_EQ(g.At(4, kRight).ch, 0xB8);
  EXPECT_EQ(g.At(24, 5).ch, 0xD4);
  EXPECT_EQ(g.At(24, kRight).ch, 0xBE);
  EXPECT_EQ(g.At(4, kRight + 1).ch, '.');
  EXPECT_NE(g.RowText(4).find("F1 Help  Esc Back"), Text::npos);
  EXPECT_EQ(g.At(4, 6).attr, colours.DialogFrame);

  EXPECT_EQ(g.RowText(6, 7, 19), "Current port:");
  EXPECT_EQ(g.At(6, 7).attr, colours.DialogText);
  // Row 2 names the port chosen last time, in the highlight colour.
  EXPECT_EQ(g.RowText(6, 13 + 9, 13 + 9 + 19), "COM1 - serial port 1");
  EXPECT_EQ(g.At(6, 22).attr, colours.DialogHighlight);
  EXPECT_EQ(g.At(6, 21).attr, colours.DialogText);

  EXPECT_EQ(Trimmed(g.RowText(8, 7, kRight - 1)), messages(84));
  EXPECT_EQ(Trimmed(g.RowText(9, 7, kRight - 1)), messages(85));
  // Messages 113 to 118 stand on rows 17 to 22, one row each.
  for (int n = 113; n <= 118; ++n) {
    EXPECT_EQ(Trimmed(g.RowText(17 + n - 113, 7, kRight - 1)), messages(n)) << n;
    EXPECT_EQ(g.At(17 + n - 113, 7).attr, colours.DialogText) << n;
  }
  // The port window has its shadow: two columns right of it and the row below.
  EXPECT_EQ(g.At(10, kRight + 1).attr, 0x07);
  EXPECT_EQ(g.At(10, kRight + 2).attr, 0x07);
  EXPECT_EQ(g.At(25, 10).attr, 0x07);
}

// Neither message 85 nor 116 takes part in the width, so 70 characters must be cut and not widen
// the window. Rows 6, 9 and 20 hold the port's name, message 85 and message 116. Column kRight + 3
// is the first one beyond the two shadow columns, where the painted dots must still stand.
TEST_F(PortChoiceTest, TextsLongerThanTheWindowStopAtItsFrame) {
  messages.Set(85, Text(70, 'x'));
  messages.Set(116, Text(70, 'y'));
  PaintScreen();
  Byte choice = 3;  // its name is longer than the room beside message 110
  terminal.Press(keys::kEsc);
  ChoosePort(ui, choice);
  const Grid& g = DuringPick();
  for (int row : {6, 9, 20}) {
    EXPECT_EQ(g.At(row, kRight).ch, 0xB3) << row;
    EXPECT_EQ(g.At(row, kRight + 3).ch, '.') << row;
  }
  // Columns 22 to 54 leave 33 cells, so the 37 characters of the name lose their last four.
  EXPECT_EQ(g.RowText(6, 22, kRight - 1), Text("LPT3 - printer port 3 (a longer text)").substr(0, kRight - 22));
  EXPECT_EQ(Changes(), "");
}

TEST_F(PortChoiceTest, ThePickListStartsOnPortOneWhateverWasChosenBefore) {
  for (Byte last : {Byte{1}, Byte{4}, Byte{5}}) {
    // Without this, DuringPick() would go on showing the first round's screen.
    terminal.at_key.clear();
    Byte choice = last;
    terminal.Press(keys::kEsc);
    EXPECT_FALSE(ChoosePort(ui, choice));
    const Grid& g = DuringPick();
    EXPECT_EQ(g.At(11, 7).attr, colours.PickSelected) << int(last);
    for (int row = 12; row <= 15; ++row) EXPECT_EQ(g.At(row, 7).attr, colours.PickNormal) << row;
  }
}

TEST_F(PortChoiceTest, ThePickListFillsRowsElevenToFifteenAtTheWidthOfItsFirstItem) {
  Byte choice = 1;
  terminal.Press(keys::kEsc);
  ChoosePort(ui, choice);
  const Grid& g = DuringPick();
  // The third text is only the start of message 103: the list's columns 7 to 31 cannot hold it
  // whole, so just this part is compared.
  const char* items[] = {"LPT1 - printer port 1", "LPT2 - printer port 2", "LPT3 - printer port 3",
                         "COM1 - serial port 1", "COM2 - serial port 2"};
  for (int i = 0; i < 5; ++i) {
    Text row = g.RowText(11 + i, 7, kListRight);
    EXPECT_EQ(row.substr(0, Text(items[i]).size()), items[i]) << i;
    EXPECT_EQ(g.At(11 + i, kListRight).attr, i == 0 ? colours.PickSelected : colours.PickNormal) << i;
    // The list has no frame and no shadow: the port window shows right beside it.
    EXPECT_EQ(g.At(11 + i, kListRight + 1).attr, colours.DialogText) << i;
    EXPECT_EQ(g.At(11 + i, kListRight + 2).attr, colours.DialogText) << i;
  }
  EXPECT_EQ(g.At(16, 7).attr, colours.DialogText) << "the list's bottom is pulled up to five items";
  EXPECT_EQ(g.At(16, 8).attr, colours.DialogText);
  EXPECT_EQ(g.At(10, 7).attr, colours.DialogText);
}

TEST_F(PortChoiceTest, KeysDecideThePort) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool picked;
    Byte port;
  };
  // The list starts on item 1 whatever the old port, so two downs reach item 3. A letter search
  // begins with the highlighted item itself: after one down, "l" picks LPT2 and not LPT3. Since
  // the port starts at 2, this case differs from a cancelled one only in the returned flag.
  const Case cases[] = {
      {"Enter on the first item", {keys::Char(keys::kEnter)}, true, 1},
      {"down twice, Enter", {keys::Extended(keys::kDown), keys::Extended(keys::kDown), keys::Char(keys::kEnter)},
       true, 3},
      {"letter c picks COM1 at once", {keys::Char('c')}, true, 4},
      {"capital C as well", {keys::Char('C')}, true, 4},
      {"letter l picks from the highlight on", {keys::Extended(keys::kDown), keys::Char('l')}, true, 2},
      {"a letter no item starts with does nothing", {keys::Char('x'), keys::Char(keys::kEsc)}, false, 2},
      {"Esc", {keys::Char(keys::kEsc)}, false, 2},
      {"F1", {keys::Extended(keys::kF1)}, false, 2},
      {"moving then Esc", {keys::Extended(keys::kDown), keys::Char(keys::kEsc)}, false, 2},
  };
  for (const Case& c : cases) {
    PaintScreen();
    Byte choice = 2;
    terminal.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(ChoosePort(ui, choice), c.picked) << c.what;
    EXPECT_EQ(choice, c.port) << c.what;
    // Keys left over would mean that the list ended too early.
    EXPECT_TRUE(terminal.keys.empty()) << c.what;
    EXPECT_EQ(kit.ShownWindowCount(), 0) << c.what;
    // The list is drawn without a shadow, so the kit's shadow setting must be back on afterwards
    // for later windows.
    EXPECT_TRUE(kit.shadow) << c.what;
    EXPECT_EQ(Changes(), "") << c.what;
  }
}

// The result tells whether a port was picked, not whether the number changed.
TEST_F(PortChoiceTest, PickingTheCurrentPortAgainIsAPick) {
  Byte choice = 4;
  terminal.Press('c');
  EXPECT_TRUE(ChoosePort(ui, choice));
  EXPECT_EQ(choice, 4);
}

TEST_F(PortChoiceTest, AfterEscTheNextChoiceNamesTheSamePort) {
  Byte choice = 5;
  terminal.Press(keys::kEsc);
  terminal.Press(keys::kEsc);
  ChoosePort(ui, choice);
  ChoosePort(ui, choice);
  EXPECT_EQ(choice, 5);
  // at_key[1] is the screen of the second call, which must still name port 5.
  EXPECT_EQ(terminal.at_key[1].RowText(6, 22, 41), "COM2 - serial port 2");
}

TEST_F(PortChoiceTest, AWindowThatCannotBeMadeIsNoPick) {
  struct Case {
    const char* what;
    int opens, shows;
  };
  // The numbers say how many windows may still be made or shown before one fails, and -1 means no
  // failure. With 0 the port window fails; with 1 it succeeds and the pick list fails, so the port
  // window must be taken down again.
  const Case cases[] = {{"port window not made", 0, -1},
                        {"port window not shown", -1, 0},
                        {"pick list window not made", 1, -1},
                        {"pick list window not shown", -1, 1}};
  for (const Case& c : cases) {
    PaintScreen();
    kit.FailWindowsAfter(c.opens);
    kit.FailShowsAfter(c.shows);
    Byte choice = 3;
    // A round that fails before reading keys leaves its Enter in the queue.
    terminal.keys.clear();
    terminal.Press(keys::kEnter);
    EXPECT_FALSE(ChoosePort(ui, choice)) << c.what;
    EXPECT_EQ(choice, 3) << c.what;
    EXPECT_EQ(kit.ShownWindowCount(), 0) << c.what;
    EXPECT_TRUE(kit.shadow) << c.what;
    EXPECT_EQ(Changes(), "") << c.what;
    // The failure settings stay in the kit, so both are switched off before the next case paints
    // and runs.
    kit.FailWindowsAfter(-1);
    kit.FailShowsAfter(-1);
  }
}

TEST(PortItemText, IsMessageHundredPlusTheItem) {
  MessageTable messages;
  for (int n = 101; n <= 105; ++n) messages.Set(n, "port " + std::to_string(n));
  for (int item = 1; item <= 5; ++item) EXPECT_EQ(PortItemText(messages, item), messages(100 + item));
}

}  // namespace
}  // namespace vek
