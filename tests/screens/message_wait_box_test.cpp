/*
 * Checks that a MessageWaitBox shows its text in the wait box and that Close takes down only a
 * window the same object opened. Close may therefore be called before Open, after a failed Open
 * and twice in a row.
 */
#include "screens/message_wait_box.h"

#include "screens_fixture.h"

namespace vek {
namespace {

class MessageWaitBoxTest : public ScreensTest {};

TEST_F(MessageWaitBoxTest, OpensTheWaitBoxWithItsTextAndClosesIt) {
  messages.Set(48, "Reading the section file");
  MessageWaitBox box(ui, messages(48));
  // Open and Close are called through WaitBox, the type callers may hold.
  WaitBox& wait_box = box;
  ASSERT_TRUE(wait_box.Open());
  EXPECT_EQ(Row(15, 6, 29), "Reading the section file");
  EXPECT_EQ(kit.ShownWindowCount(), 1);
  wait_box.Close();
  EXPECT_EQ(kit.ShownWindowCount(), 0);
  EXPECT_EQ(kit.Screen(), Grid{});
}

TEST_F(MessageWaitBoxTest, CloseWithoutASuccessfulOpenLeavesOtherWindowsAlone) {
  // An unrelated window kept on show throughout; a Close that removed too much would bring the
  // count below 1.
  Window* other = nullptr;
  ASSERT_TRUE(kit.OpenWindow(other, {.left = 10, .top = 10, .right = 20, .bottom = 12, .window_attr = 0x1F,
                                     .frame_attr = 0x1F, .header_attr = 0x1F}));
  ASSERT_TRUE(kit.ShowWindow(other));
  MessageWaitBox box(ui, "text");
  box.Close();
  EXPECT_EQ(kit.ShownWindowCount(), 1);
  kit.FailWindowsAfter(0);
  EXPECT_FALSE(box.Open());
  box.Close();
  EXPECT_EQ(kit.ShownWindowCount(), 1) << "a box that never opened closes nothing";
  kit.FailWindowsAfter(-1);
  ASSERT_TRUE(box.Open());
  box.Close();
  box.Close();
  EXPECT_EQ(kit.ShownWindowCount(), 1) << "a second close takes nothing more";
}

}  // namespace
}  // namespace vek
