#pragma once
// Temporary folders for tests whose folder must be more than the build tree's tmp/
// can give wherever the project is cloned: reachable by another user (the build
// tree may lie in a private folder, as root's home is), or of a path DOSBox can
// mount (the clone's path may hold a blank or a letter beyond ASCII). Such a folder
// is made in TMPDIR when TMPDIR serves, else in /tmp, and is the test's own.

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace vek::test_support {

// The unprivileged user a test running as root becomes where it needs another user.
struct OtherUser {
  uid_t uid = 65534;
  gid_t gid = 65534;
};

inline OtherUser Nobody() {
  OtherUser user;
  if (const passwd* entry = getpwnam("nobody")) {
    user.uid = entry->pw_uid;
    user.gid = entry->pw_gid;
  }
  return user;
}

// The user can search the folder and every folder above it: a child takes the
// user's ids and tries, so modes, owners and ACLs all count as they will.
inline bool CanReach(const OtherUser& user, const std::filesystem::path& folder) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) _exit(2);
    _exit(access(folder.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Letters, digits and "/._-" only: a path DOSBox can be told on a mount line.
inline bool IsPlainPath(const std::string& path) {
  return std::all_of(path.begin(), path.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '.' || c == '_' || c == '-';
  });
}

struct FolderNeeds {
  std::optional<OtherUser> reachable_by;  // this user must reach it (the folder is 0755)
  bool plain_path = false;                // its path must be plain (IsPlainPath)
};

// A fresh folder named prefix + six letters, meeting the needs; empty when neither
// TMPDIR nor /tmp serves. The test removes it.
inline std::filesystem::path MakeTemporaryRoot(const std::string& prefix, const FolderNeeds& needs) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const fs::path& parent : {fs::temp_directory_path(error), fs::path("/tmp")}) {
    if (parent.empty()) continue;
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (needs.plain_path && !IsPlainPath(pattern)) continue;
    if (mkdtemp(pattern.data()) == nullptr) continue;
    const fs::path folder = pattern;
    if (!needs.reachable_by) return folder;
    if (chmod(folder.c_str(), 0755) == 0 && CanReach(*needs.reachable_by, folder)) return folder;
    fs::remove_all(folder, error);
  }
  return {};
}

// A copy of the program in the folder, which the user running it can reach where
// the build tree may not be.
inline std::filesystem::path CopyProgram(const std::filesystem::path& program, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path copy = folder / program.filename();
  std::error_code error;
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing, error);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec, error);
  return error ? fs::path() : copy;
}

}  // namespace vek::test_support
