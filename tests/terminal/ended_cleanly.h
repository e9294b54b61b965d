// What every way of ending must leave behind: exit 0 and the terminal as it was.
#pragma once

#include <chrono>

#include <gtest/gtest.h>

#include "tests/terminal/tmux_session.h"

namespace vek::testing {

inline void ExpectEndedCleanly(TmuxSession& session, std::chrono::milliseconds patience = 5s) {
  ASSERT_TRUE(session.WaitForExit(patience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored()) << session.SttyBefore() << " / " << session.SttyAfter();
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);
}

}  // namespace vek::testing
