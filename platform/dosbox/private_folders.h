#pragma once
// The private folder of a DOSBox run in progress, so that a signal that ends the
// shell removes it too. Forget and RemoveAll are safe inside a signal handler.

#include <string>

namespace vek::private_folders {

// Keeps the folder's path until Forget, and makes a signal that ends the shell
// remove it (RemoveAll, through the exit actions) once the processes have ended:
// until DOSBox has, its drives are mounted through the folder. One run at a time:
// a second folder, or a path too long to keep, is not kept (it is then removed
// only by its run).
void Remember(const std::string& folder) noexcept;
void Forget() noexcept;
// Removes what a run puts into the kept folder (its configuration and a link per
// drive letter, never what the links name), then the folder itself.
void RemoveAll() noexcept;

}  // namespace vek::private_folders
