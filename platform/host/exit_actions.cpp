#include "platform/host/exit_actions.h"

#include <atomic>

namespace vek::exit_actions {
namespace {

// One per service that registers, with room to spare.
constexpr int kSlots = 16;

struct Entry {
  std::atomic<Action> action{nullptr};
  Stage stage = Stage::kEndProcesses;
};
Entry entries[kSlots];
std::atomic<int> used{0};

constexpr Stage kStages[] = {Stage::kEndProcesses, Stage::kRemoveFiles, Stage::kRestoreTerminal};

}  // namespace

void Add(Stage stage, Action action) noexcept {
  const int count = used.load();
  for (int i = 0; i < count; ++i) {
    if (entries[i].action.load() == action) return;
  }
  if (count >= kSlots) return;
  // The stage is written before the action is published, so a handler that sees
  // the action sees its stage.
  entries[count].stage = stage;
  entries[count].action.store(action);
  used.store(count + 1);
}

void RunAll() noexcept {
  const int count = used.load();
  for (Stage stage : kStages) {
    for (int i = 0; i < count; ++i) {
      const Action action = entries[i].action.load();
      if (action != nullptr && entries[i].stage == stage) action();
    }
  }
}

}  // namespace vek::exit_actions
