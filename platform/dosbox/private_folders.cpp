/*
 * Holds one folder path in static memory, where a signal handler can use it without allocating;
 * is_kept tells whether that path counts, and RemoveAll does nothing while it is 0.
 */
#include "platform/dosbox/private_folders.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/host/exit_actions.h"

namespace vek::private_folders {
namespace {

constexpr std::size_t kRoom = 512;
char kept[kRoom];
volatile sig_atomic_t is_kept = 0;

// folder + "/" + name into out; false when it does not fit. No library call that
// a signal handler may not make.
bool Join(const char* folder, const char* name, char* out, std::size_t room) {
  std::size_t at = 0;
  for (const char* p = folder; *p != '\0'; ++p) {
    if (at + 1 >= room) return false;
    out[at++] = *p;
  }
  if (at + 1 >= room) return false;
  out[at++] = '/';
  for (const char* p = name; *p != '\0'; ++p) {
    if (at + 1 >= room) return false;
    out[at++] = *p;
  }
  out[at] = '\0';
  return true;
}

}  // namespace

void Remember(const std::string& folder) noexcept {
  exit_actions::Add(exit_actions::Stage::kRemoveFiles, RemoveAll);
  if (is_kept != 0 || folder.size() >= kRoom) return;
  std::memcpy(kept, folder.c_str(), folder.size() + 1);
  // Set only after the copy, so a signal before this line finds nothing kept.
  is_kept = 1;
}

void Forget() noexcept { is_kept = 0; }

void RemoveAll() noexcept {
  if (is_kept == 0) return;
  // The longest kept path, 511 characters, with "/dosbox.conf" and the terminator takes 524 of
  // these 528 bytes.
  char path[kRoom + 16];
  char letter[2] = {'A', '\0'};
  for (; letter[0] < 'Z'; ++letter[0]) {
    if (Join(kept, letter, path, sizeof path)) unlink(path);
  }
  if (Join(kept, "dosbox.conf", path, sizeof path)) unlink(path);
  // Succeeds only on an empty folder, hence after the unlinks; any other entry keeps it.
  rmdir(kept);
  is_kept = 0;
}

}  // namespace vek::private_folders
