// Motion switched off end to end: the demo's title arrives without its animation,
// which on a slow line or under a screen reader is the bulk of what the shell
// writes, and the shell still ends as it should.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/terminal/demo_walk.h"
#include "tests/terminal/tmux_session.h"

namespace vek::testing {
namespace {

struct Walked {
  std::uint64_t to_title = 0;  // from the start to the title's prompt
  std::vector<std::string> title;
};

Walked WalkTitleAndQuit(std::vector<std::pair<std::string, std::string>> environment,
                        std::vector<std::string> arguments) {
  demo::DemoCopy demo;
  SessionOptions options = demo.Options(std::move(environment));
  options.arguments = std::move(arguments);
  TmuxSession session(options);
  Walked walked;
  demo::Title(session);
  if (::testing::Test::HasFatalFailure()) return walked;
  walked.to_title = session.ProgramBytesWritten();
  walked.title = session.Lines();
  session.SendKeys({"Enter"});
  demo::Await(session, "Welcome to the Vekshell");
  session.SendKeys({"Enter"});
  demo::Await(session, "Chess Tutor, coming soon");
  session.SendKeys({"Escape"});
  demo::Await(session, "Do you really want to quit the shell?");
  session.Type("Y");
  EXPECT_TRUE(session.WaitForExit(demo::kPatience)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.TerminalRestored());
  return walked;
}

TEST(Motion, OffTheTitleIsItsLastFrameWithoutTheSteps) {
  const Walked moving = WalkTitleAndQuit({}, {});
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  for (const Walked& still : {WalkTitleAndQuit({{"VEKSHELL_MOTION", "off"}}, {}),
                              WalkTitleAndQuit({}, {"--no-motion"})}) {
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(still.title, moving.title) << "the same title screen, its last frame";
    // The slide-ins and the explode are hundreds of frames; their last is a few.
    EXPECT_LT(still.to_title * 3, moving.to_title) << still.to_title << " against " << moving.to_title;
  }
}

}  // namespace
}  // namespace vek::testing
