/*
 * Plays keys into the target directory dialog and checks what AskTargetDirectory returns, what it
 * stores in its two outputs and what it draws. Ask queues the typed text, a final key and a spare
 * key, then makes the call; the screens kept at each key show the dialog as the user saw it. An
 * accepted text is trimmed, shortened to DOS name lengths and split into a drive number and the
 * rest after the colon. Refusal, Esc and a window failure must leave both outputs alone.
 */
#include "launch/target_directory.h"

#include <gtest/gtest.h>

#include <iostream>

#include "platform/kit/scripted_devices.h"
#include "tests/support/distinct_scheme.h"
#include "tests/support/screen_dump.h"

namespace vek {
namespace {

class TargetDirectoryTest : public ::testing::Test {
 protected:
  TargetDirectoryTest() {
    kit.shadow = false;
    for (int n = 1; n <= kMessageCount; ++n) messages.Set(n, "MSG" + std::to_string(n));
    program.Name = "CHESS MASTER";
    program.DefaultPath = "C:\\GAMES";
  }
  void TearDown() override { test_support::ShowScreenIfFailed(kit.Screen()); }

  // Runs the dialog on the keys; the outputs start from values that show any change.
  bool Ask(const Text& typed, Byte final_key = keys::kEnter) {
    // The text is added at the end of the offered path, so "\chess" typed after "C:\GAMES" gives
    // "C:\GAMES\CHESS". Tests that want only their own text set the offered path to empty.
    terminal.Type(typed);
    terminal.Press(final_key);
    terminal.Press('k');  // for the message box, if one comes
    return AskTargetDirectory(ui, program, directory, drive);
  }

  RecordingTerminal terminal;
  RecordingClock clock;
  Kit kit{terminal, clock};
  MessageTable messages;
  Ui ui{kit, kDistinctScheme, messages, "hint"};
  ProgramEntry program;
  // Neither value can come out of an accepted path in these tests, so finding them afterwards
  // proves that nothing was written.
  Text directory = "UNTOUCHED";
  Byte drive = 99;
};

TEST_F(TargetDirectoryTest, DrawsTheDialogAndTheOfferedPath) {
  ASSERT_TRUE(Ask(""));
  // This is the screen at the moment the first key was read, before typing could alter the field.
  const Grid& screen = terminal.at_key.at(0);
  EXPECT_EQ(screen.At(4, 3).ch, 0xD5);   // frame from column 3, row 4
  EXPECT_EQ(screen.At(15, 78).ch, 0xBE);  // to column 78, row 15
  EXPECT_NE(screen.RowText(4).find("MSG122"), Text::npos);
  EXPECT_EQ(screen.RowText(6, 5, 10), "MSG22 ");
  EXPECT_EQ(screen.RowText(6, 33, 44), "CHESS MASTER");
  EXPECT_EQ(screen.At(6, 33).attr, kDistinctScheme.DialogHighlight);
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(screen.RowText(8 + line, 5, 9), "MSG" + std::to_string(40 + line));
    EXPECT_EQ(screen.At(8 + line, 5).attr, kDistinctScheme.DialogText);
  }
  EXPECT_EQ(screen.RowText(14, 5, 10), "MSG26 ");
  EXPECT_EQ(screen.At(14, 5).attr, kDistinctScheme.DialogText);
  // The prompt "MSG26" begins in column 5 and a blank follows it, so the field begins in column
  // 11. A longer message would move it.
  EXPECT_EQ(screen.RowText(14, 11, 18), "C:\\GAMES");  // the field follows the prompt
  EXPECT_EQ(screen.At(14, 11).attr, kDistinctScheme.DialogHighlight);
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(TargetDirectoryTest, AcceptedTextsAreShortenedAndSplitAtTheColon) {
  struct Case {
    Text default_path;
    Text typed;
    Byte drive;
    Text directory;
  };
  // A name is cut to 8 characters and its extension to 3, part by part: "verylongname.text"
  // becomes "VERYLONG.TEX", while ".", ".." and "A.B.C" stay. Only typed letters are capitalised,
  // so the offered "c:\games" keeps its small letters. In the last case "C:" and four parts of 9
  // characters make 38, which leaves room for the backslash and one E.
  const Case cases[] = {
      {"C:\\GAMES", "", 3, "\\GAMES"},
      {"C:\\GAMES", "\\chess", 3, "\\GAMES\\CHESS"},  // typed letters become capitals
      {"c:\\games", "", 3, "\\games"},                // the letter counts in either case
      {"a:", "", 1, ""},
      {"", "c:\\programmes\\verylongname.text", 3, "\\PROGRAMM\\VERYLONG.TEX"},
      {"", "D:\\README.FIRST\\A.B.C\\.\\..", 4, "\\README.FIR\\A.B.C\\.\\.."},
      {"", "C:", 3, ""},
      {"", "C:GAMES", 3, "GAMES"},
      {"", "  C:\\X  ", 3, "\\X"},
      {"", "Z:\\", 26, "\\"},
      // Only 40 characters can be typed.
      {"", "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEE", 3, "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\E"},
  };
  for (const Case& c : cases) {
    program.DefaultPath = c.default_path;
    directory = "UNTOUCHED";
    drive = 99;
    // An accepted text brings no box, so the spare key is still queued and would be typed into the
    // next dialog.
    terminal.keys.clear();
    EXPECT_TRUE(Ask(c.typed)) << c.typed;
    EXPECT_EQ(drive, c.drive) << c.default_path << c.typed;
    EXPECT_EQ(directory, c.directory) << c.default_path << c.typed;
    EXPECT_EQ(kit.ShownWindowCount(), 0);
  }
}

TEST_F(TargetDirectoryTest, TextsWithoutTheColonSecondAreRefusedWithABox) {
  struct Case {
    Text default_path;
    Text typed;
    Text shown;
  };
  // What counts is the colon as the second character: "CC:\X" has it third and "\GAMES" has none.
  // In the last case the name before the colon is cut to 8 characters and the colon stays, so
  // shortening does not make such a text acceptable.
  const Case cases[] = {
      {"", "CC:\\X", "CC:\\X"},
      {"", "\\GAMES", "\\GAMES"},
      {"", "", ""},
      {"", "   ", ""},
      {"GAMES", "", "GAMES"},
      {"", "VERYLONGNAME:\\X", "VERYLONG:\\X"},
  };
  for (const Case& c : cases) {
    program.DefaultPath = c.default_path;
    terminal.keys.clear();
    terminal.at_key.clear();
    EXPECT_FALSE(Ask(c.typed)) << c.typed;
    EXPECT_EQ(directory, "UNTOUCHED");
    EXPECT_EQ(drive, 99);
    EXPECT_TRUE(terminal.keys.empty()) << "the box took its key";
    // The box stands over the dialog, the shortened text under it at row 10, column 16.
    const Grid& box = terminal.at_key.back();
    EXPECT_EQ(box.RowText(6, 10, 14), "MSG70") << c.typed;
    EXPECT_EQ(box.RowText(7, 10, 14), "MSG71") << c.typed;
    // The dialog's frame is at row 4, column 3, so its row 10, column 16 is screen row 14, column
    // 19. The field is compared over its 50 columns, so the part that was cut off or trimmed must
    // have been wiped.
    EXPECT_EQ(box.RowText(14, 19, 68), c.shown + Text(50 - c.shown.size(), ' ')) << c.typed;
    EXPECT_EQ(box.RowAttrs(14, 19, 68), std::string(50, static_cast<char>(kDistinctScheme.DialogHighlight)));
    EXPECT_EQ(kit.ShownWindowCount(), 0);
  }
}

TEST_F(TargetDirectoryTest, EscLeavesEverythingAsItWas) {
  EXPECT_FALSE(Ask("\\CHESS", keys::kEsc));
  EXPECT_EQ(directory, "UNTOUCHED");
  EXPECT_EQ(drive, 99);
  // The key left over is the spare one; a box would have taken it.
  EXPECT_EQ(terminal.keys.size(), 1u) << "no message box after Esc";
  EXPECT_EQ(kit.ShownWindowCount(), 0);
}

TEST_F(TargetDirectoryTest, AWindowThatCannotBeMadeEndsTheDialogAtOnce) {
  for (int failure = 0; failure < 2; ++failure) {
    // A new kit for each round keeps the failure set in one from reaching the other, while the
    // terminal and its key queue are shared.
    Kit fresh{terminal, clock};
    Ui fresh_ui{fresh, kDistinctScheme, messages, "hint"};
    if (failure == 0) fresh.FailWindowsAfter(0);
    else fresh.FailShowsAfter(0);
    terminal.keys.clear();
    terminal.Press(keys::kEnter);
    EXPECT_FALSE(AskTargetDirectory(fresh_ui, program, directory, drive));
    EXPECT_EQ(directory, "UNTOUCHED");
    EXPECT_EQ(drive, 99);
    EXPECT_EQ(terminal.keys.size(), 1u) << "no key read";
    EXPECT_EQ(fresh.ShownWindowCount(), 0);
  }
}

TEST_F(TargetDirectoryTest, MessagesOfFullLengthStopAtTheFrame) {
  // The letters tell the messages apart: 22 gives 'W', 40 % 26 is 14 and gives 'O', and 43 gives
  // 17, an 'R'.
  for (int n : {22, 40, 41, 42, 43}) messages.Set(n, Text(80, static_cast<char>('A' + n % 26)));
  const Grid before = kit.Screen();
  ASSERT_TRUE(Ask(""));
  const Grid& screen = terminal.at_key.at(0);
  for (int row = 4; row <= 15; ++row) {
    EXPECT_EQ(screen.At(row, 78).ch, row == 4 ? 0xB8 : (row == 15 ? 0xBE : 0xB3)) << row;
    EXPECT_EQ(screen.At(row, 78).attr, kDistinctScheme.DialogFrame) << row;
  }
  EXPECT_EQ(screen.RowText(6, 5, 32), Text(28, 'W'));  // message 22, up to the name
  // Columns 33 to 77 hold 45 characters: the 12 of the name, then 33 of message 22 that the name
  // did not cover.
  EXPECT_EQ(screen.RowText(6, 33, 77), "CHESS MASTER" + Text(33, 'W'));
  EXPECT_EQ(screen.RowText(8, 5, 77), Text(73, 'O'));  // message 40
  EXPECT_EQ(screen.RowText(11, 5, 77), Text(73, 'R'));  // message 43
  // Text written beyond the frame would lie outside what closing the window restores and would
  // show up here.
  EXPECT_TRUE(kit.Screen() == before);
}

TEST_F(TargetDirectoryTest, TheScreenBeneathComesBack) {
  // An empty screen would also match one that was merely blanked on closing, so there has to be
  // something to lose.
  kit.WriteAt("BACKGROUND", 8, 20, 0x4E);
  const Grid before = kit.Screen();
  ASSERT_TRUE(Ask(""));
  EXPECT_TRUE(kit.Screen() == before);
}

}  // namespace
}  // namespace vek
