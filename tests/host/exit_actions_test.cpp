#include "platform/host/exit_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// The actions only note that they ran.
std::string ran;
void EndProcesses() noexcept { ran += "end "; }
void RemoveFolder() noexcept { ran += "remove "; }
void RestoreTerminal() noexcept { ran += "restore "; }

using exit_actions::Stage;

// The terminal registers first when the shell starts, the runner later, and again
// with every process it starts; still each action runs once, and the processes end
// before the terminal is given back.
TEST(ExitActions, RunOnceEachStageByStageWhateverTheOrderOfRegistration) {
  exit_actions::Add(Stage::kRestoreTerminal, RestoreTerminal);
  exit_actions::Add(Stage::kRemoveFiles, RemoveFolder);
  exit_actions::Add(Stage::kEndProcesses, EndProcesses);
  exit_actions::Add(Stage::kEndProcesses, EndProcesses);
  exit_actions::Add(Stage::kRestoreTerminal, RestoreTerminal);
  exit_actions::RunAll();
  EXPECT_EQ(ran, "end remove restore ");
}

}  // namespace
}  // namespace vek
