#include "platform/dos/host_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vek {
namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A missing part, as against a folder that may not be searched: only the first
// lets the search for the existing start of a path go on.
bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// 0 when the path exists (links followed), else the errno value.
int StatusOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? 0 : errno;
}

// The names of an open folder, read whole before any is removed: a folder that
// changes while it is read may show an entry twice or not at all.
std::vector<std::string> NamesIn(DIR* folder) {
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsDotOrDotDot(entry->d_name)) names.emplace_back(entry->d_name);
  }
  return names;
}

bool RemoveEntry(int folder_fd, const char* name);

// Everything in the folder opened as fd, which is closed here. What cannot be
// removed shows when the folder itself is.
void EmptyFolder(int fd) {
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    ::close(fd);
    return;
  }
  for (const std::string& name : NamesIn(folder)) RemoveEntry(::dirfd(folder), name.c_str());
  ::closedir(folder);
}

// Each step works on the entry itself (no link followed), and a folder is opened
// with O_NOFOLLOW, so one swapped for a link meanwhile is refused, not entered.
bool RemoveEntry(int folder_fd, const char* name) {
  struct stat status {};
  if (::fstatat(folder_fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(status.st_mode)) return ::unlinkat(folder_fd, name, 0) == 0 || errno == ENOENT;
  const int fd = ::openat(folder_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) EmptyFolder(fd);
  return ::unlinkat(folder_fd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.starts_with('/')) return name;
  return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

std::vector<std::string> PathElements(const std::string& path) {
  std::vector<std::string> elements;
  std::size_t at = 0;
  if (path.starts_with('/')) elements.emplace_back("/");
  while (at < path.size()) {
    const std::size_t start = path.find_first_not_of('/', at);
    if (start == std::string::npos) {
      if (at > 0) elements.emplace_back();  // a separator after a name
      break;
    }
    const std::size_t end = std::min(path.find('/', start), path.size());
    elements.push_back(path.substr(start, end - start));
    at = end;
  }
  return elements;
}

std::string LexicallyNormal(const std::string& path) {
  if (path.empty()) return path;
  const bool absolute = path.starts_with('/');
  std::vector<std::string> names;
  // Whether the result ends in a separator: a removed "." or "x/.." leaves the
  // one before it, a kept ".." gives its own up.
  bool trailing = false;
  for (const std::string& element : PathElements(path)) {
    if (element == "/") continue;
    trailing = element.empty() || element == ".";
    if (element.empty() || element == ".") continue;
    if (element != "..") {
      names.push_back(element);
    } else if (!names.empty() && names.back() != "..") {
      names.pop_back();
      trailing = true;
    } else if (!absolute) {
      names.push_back(element);
    }
  }
  if (!names.empty() && names.back() == "..") trailing = false;
  std::string normal = absolute ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) normal += (i ? "/" : "") + names[i];
  if (trailing && !names.empty()) normal += '/';
  return normal.empty() ? "." : normal;
}

std::string ParentFolder(const std::string& path) {
  const std::size_t last_name = path.find_last_not_of('/');
  if (last_name == std::string::npos) return path;  // empty, or the root alone
  if (last_name + 1 < path.size()) return path.substr(0, last_name + 1);  // "a/b/" -> "a/b"
  const std::size_t slash = path.find_last_of('/', last_name);
  if (slash == std::string::npos) return "";
  const std::size_t before = path.find_last_not_of('/', slash);
  return before == std::string::npos ? "/" : path.substr(0, before + 1);
}

std::optional<std::string> CanonicalPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved == nullptr) return std::nullopt;
  return std::string(resolved.get());
}

std::optional<std::string> WeaklyCanonicalPath(const std::string& path) {
  const int whole = StatusOf(path);
  if (whole == 0) return CanonicalPath(path);
  if (!IsMissing(whole)) return std::nullopt;
  const std::vector<std::string> elements = PathElements(path);
  std::size_t next = 0;
  std::string existing;
  for (; next < elements.size(); ++next) {
    const std::string longer = JoinPath(existing, elements[next]);
    const int error = StatusOf(longer);
    if (error != 0 && !IsMissing(error)) return std::nullopt;
    if (error != 0) break;
    existing = longer;
  }
  if (!existing.empty()) {
    std::optional<std::string> resolved = CanonicalPath(existing);
    if (!resolved) return std::nullopt;
    existing = *resolved;
  }
  for (; next < elements.size(); ++next) existing = JoinPath(existing, elements[next]);
  return LexicallyNormal(existing);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.starts_with('/')) return path;
  return JoinPath(CurrentFolder().value_or(""), path);
}

std::optional<std::string> CurrentFolder() {
  std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
  if (folder == nullptr) return std::nullopt;
  return std::string(folder.get());
}

std::optional<std::string> ChangeFolder(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return std::nullopt;
  return std::string(std::strerror(errno));
}

bool IsHostDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsHostRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool ExistsWithoutFollowing(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

int VisitFolder(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  FolderEntry entry;
  while (const dirent* found = ::readdir(listing)) {
    if (IsDotOrDotDot(found->d_name)) continue;
    entry.name = found->d_name;
    entry.directory = found->d_type == DT_DIR;
    if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
      struct stat status {};
      entry.directory = ::fstatat(fd, found->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    if (!visit(entry)) break;
  }
  ::closedir(listing);
  return 0;
}

bool RemoveTree(const std::string& path) { return RemoveEntry(AT_FDCWD, path.c_str()); }

}  // namespace vek
