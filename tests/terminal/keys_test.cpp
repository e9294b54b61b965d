// Keys end to end as terminals send them: the application keypad's Enter, Alt with
// a cursor key in both of its forms, and an Esc typed ahead during an animation.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

using demo::Await;
using demo::kPatience;

// On each back end (VEKSHELL_TERMINAL).
class Keys : public ::testing::TestWithParam<std::string> {
 protected:
  SessionOptions Options(const demo::DemoCopy& folder) const {
    return folder.Options({{"VEKSHELL_TERMINAL", GetParam()}});
  }
};

// Each is sent at the main menu, then Enter: the keypad's Enter opens the first
// program itself, Alt with a cursor key leaves the bar where it is.
TEST_P(Keys, KeypadEnterOpensAndAltWithACursorKeyIsIgnored) {
  struct Case {
    const char* name;
    const char* key_name;  // for tmux; empty: bytes typed as they are
    std::string bytes;
    bool opens;  // the key itself opens the program
  };
  const Case kCases[] = {
      {"keypad Enter", "KPEnter", "", true},
      {"keypad Enter in application mode", "", "\x1bOM", true},
      {"Alt+Down", "M-Down", "", false},
      {"Alt+Down, modifier form", "", "\x1b[1;3B", false},
      {"Alt+Down, prefix form", "", "\x1b\x1b[B", false},
      {"Alt+PgDn", "", "\x1b[6;3~", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    demo::DemoCopy folder;
    TmuxSession session(Options(folder));
    demo::MainMenu(session);
    if (HasFatalFailure()) return;
    if (*c.key_name != '\0') {
      session.SendKey(c.key_name);
    } else {
      session.Type(c.bytes);
    }
    if (!c.opens) session.SendKey("Enter");
    Await(session, "Program:  Star Chart");
    if (HasFatalFailure()) return;
    EXPECT_EQ(session.Screen().find("Do you really want to quit"), std::string::npos) << session.Screen();
  }
}

// The keypad's digits in application mode are digits, also where the description
// names their sequences as the keypad's corner keys (xterm's kc1 is ESC O q).
TEST_P(Keys, KeypadDigitsInApplicationModeAreDigits) {
  demo::DemoCopy folder;
  SessionOptions options = Options(folder);
  options.environment.emplace_back("TERM", "xterm-256color");
  TmuxSession session(options);
  demo::TargetDialog(session);
  if (HasFatalFailure()) return;
  session.SendKey("End");
  session.Type("\x1bOq\x1bOw\x1bOp");
  Await(session, "C:\\DEMO\\TARGET170");
}

// Esc typed during the title animation and Enter typed well after it are two keys,
// though the shell reads both only at the prompt: the Esc ends the shell.
TEST_P(Keys, EscTypedDuringTheTitleAnimationEndsTheShell) {
  demo::DemoCopy folder;
  TmuxSession session(Options(folder));
  demo::SetChoice(session);
  if (HasFatalFailure()) return;
  session.SendKey("Enter");
  std::this_thread::sleep_for(200ms);
  session.SendKey("Escape");
  std::this_thread::sleep_for(300ms);
  session.SendKey("Enter");
  ASSERT_TRUE(session.WaitForExit(kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_EQ(session.Screen().find("Welcome to the Vekshell"), std::string::npos) << session.Screen();
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Keys, ::testing::Values("direct", "curses"));

}  // namespace
}  // namespace vek::testing
