// What reaches the shell's terminal besides typed keys, end to end on each back end:
// a key split by a slow link, a terminal's reply to a query, a paste, and the key
// forms of rxvt.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/ended_cleanly.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::Await;

class RepliesAndPastes : public ::testing::TestWithParam<std::string> {
 protected:
  SessionOptions Options(const demo::DemoCopy& folder, std::vector<std::pair<std::string, std::string>> more = {}) {
    more.emplace_back("VEKSHELL_TERMINAL", GetParam());
    return folder.Options(more);
  }
  // Text pasted as the terminal pastes it: between the markers where the program
  // asked for them (tmux's paste-buffer -p).
  static void Paste(TmuxSession& session, const std::string& text) {
    session.Tmux({"set-buffer", "-b", "vek", "--", text});
    session.Tmux({"paste-buffer", "-p", "-d", "-b", "vek", "-t", "vek"});
  }
  // After the bytes are read, the main menu stays as it was: no program opened.
  static void ExpectNoProgramOpened(TmuxSession& session, std::uint64_t read_before, std::uint64_t count) {
    ASSERT_TRUE(session.WaitForBytesRead(read_before, count)) << session.Screen();
    EXPECT_FALSE(session.WaitForText("Program:", 300ms)) << session.Screen();
  }
};

// Down split after ESC [ by a pause below the Esc delay is Down, not Alt+[ and the
// letter B (which opens the second program).
TEST_P(RepliesAndPastes, AKeySplitBelowTheEscDelayStaysOneKey) {
  demo::DemoCopy folder;
  TmuxSession session(Options(folder, {{"ESCDELAY", "1500"}}));
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const auto read = session.ProgramBytesRead();
  session.Type("\x1b[");
  std::this_thread::sleep_for(400ms);
  session.Type("B");
  ExpectNoProgramOpened(session, read, 3);
  session.SendKey("Enter");
  Await(session, "Program:  Word Trainer");
}

// A program's unanswered queries leave replies on the terminal: none of their
// letters is a key.
TEST_P(RepliesAndPastes, ATerminalsReplyIsNoKey) {
  demo::DemoCopy folder;
  TmuxSession session(Options(folder));
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  const std::string replies = "\x1b]11;rgb:dddd/dddd/dddd\x1b\\" "\x1bP1$r0;1m\x1b\\" "\x1b]10;rgb:0/0/0\a";
  const auto read = session.ProgramBytesRead();
  session.Type(replies);
  ExpectNoProgramOpened(session, read, replies.size());
  session.SendKeys({"Down", "Enter"});
  Await(session, "Program:  Word Trainer");
}

// A paste opens nothing in a menu; in the target line its printable characters are
// typed, its line ends left out, so the dialog stays open.
TEST_P(RepliesAndPastes, APasteIsTypedOnlyInTheTargetLine) {
  demo::DemoCopy folder;
  TmuxSession session(Options(folder));
  demo::MainMenu(session);
  if (HasFatalFailure()) return;
  auto read = session.ProgramBytesRead();
  Paste(session, "b\r");
  ExpectNoProgramOpened(session, read, 14);
  session.SendKey("Enter");
  Await(session, "Program:  Star Chart");
  if (HasFatalFailure()) return;
  session.Type("S");
  Await(session, "C:\\DEMO\\TARGET");
  if (HasFatalFailure()) return;
  session.SendKey("End");
  Paste(session, "\\17\r\n9");
  Await(session, "C:\\DEMO\\TARGET\\179");
  EXPECT_FALSE(session.WaitForText("Press any key to start", 300ms)) << session.Screen();
}

// Bracketed paste is off while a program has the terminal: what is pasted there
// reaches it as it was pasted.
TEST_P(RepliesAndPastes, AProgramGetsAPasteWithoutMarkers) {
  SessionOptions options;
  options.program = KIT_DEMO_BINARY;
  options.arguments = {"child"};
  options.environment = {{"VEKSHELL_TERMINAL", GetParam()}};
  TmuxSession session(options);
  ASSERT_TRUE(session.WaitForText("Press a key")) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("child waits")) << session.Screen();
  Paste(session, "pasted\n");
  ASSERT_TRUE(session.WaitForText("child got pasted")) << session.Screen();
  EXPECT_EQ(session.Screen().find("200~"), std::string::npos) << session.Screen();
  ASSERT_TRUE(session.WaitForText("press a key")) << session.Screen();
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForText("Back, key 0D 00")) << session.Screen();
  session.SendKey("Enter");
  ExpectEndedCleanly(session);
}

// rxvt's forms of the keys with Shift and Ctrl, and Shift+Tab, are the PC's keys;
// after ESC [ 7 $ the next letter is a key of its own.
TEST_P(RepliesAndPastes, RxvtFormsAndShiftTabAreKeys) {
  SessionOptions options;
  options.program = KIT_DEMO_BINARY;
  options.arguments = {"keys"};
  options.environment = {{"VEKSHELL_TERMINAL", GetParam()}};
  TmuxSession session(options);
  ASSERT_TRUE(session.WaitForText("Press a key")) << session.Screen();
  const std::pair<const char*, const char*> kKeys[] = {
      {"\x1b[7$", "00 47"}, {"x", "78 00"},      {"\x1b[a", "00 48"}, {"\x1bOd", "00 4B"},
      {"\x1b[3^", "00 53"}, {"\x1b[8@", "00 4F"}, {"\x1b[Z", "00 0F"}, {"\x1b[6$", "00 51"},
  };
  for (const auto& [bytes, shown] : kKeys) {
    session.Type(bytes);
    EXPECT_TRUE(session.WaitForText(std::string("Last ") + shown, 5s)) << shown << "\n" << session.Screen();
  }
  session.SendKey("BTab");
  session.SendKey("Up");
  EXPECT_TRUE(session.WaitForText("Last 00 48", 5s)) << session.Screen();
  EXPECT_NE(session.Screen().find("00 0F"), std::string::npos) << session.Screen();
  session.SendKey("Escape");
  ExpectEndedCleanly(session);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, RepliesAndPastes, ::testing::Values("direct", "curses"));

}  // namespace
}  // namespace vek::testing
