#pragma once
// What must be done when a signal or a failure ends the shell, registered by the
// services that know it: the runner ends what it started and removes its folders,
// the terminal is given back. Everything here is safe inside a signal handler.

namespace vek::exit_actions {

// The order the actions run in: what the shell started may still hold the
// terminal, and DOSBox mounts its drives through its folder, so processes end first
// and the terminal is given back last.
enum class Stage { kEndProcesses, kRemoveFiles, kRestoreTerminal };

using Action = void (*)() noexcept;

// Registers action for stage; registering an action a second time changes nothing.
void Add(Stage stage, Action action) noexcept;

// Runs every registered action, stage by stage, each stage in the order of
// registration.
void RunAll() noexcept;

}  // namespace vek::exit_actions
