// Drives over host folders. Each drive's current directory is kept as the list of
// host names below its root, so ".." can never leave the root and names keep the
// case they have on disk.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_table.h"
#include "platform/dos/host_folder.h"
#include "platform/dos/host_paths.h"

namespace vek {
namespace {

using Names = std::vector<std::string>;

// A host file read with plain reads; closed with the stream. Small reads (the print
// block) are served from one read-ahead buffer, so a file costs few system calls
// whatever block size its reader uses; large ones go straight to the caller.
class HostFileBytes : public ByteStream {
 public:
  explicit HostFileBytes(int fd) : fd_(fd) {}
  ~HostFileBytes() override { close(fd_); }
  HostFileBytes(const HostFileBytes&) = delete;
  HostFileBytes& operator=(const HostFileBytes&) = delete;

  long Read(char* buffer, std::size_t size) override {
    std::size_t got = 0;
    while (got < size) {
      if (next_ < end_) {
        const std::size_t n = std::min(size - got, end_ - next_);
        std::memcpy(buffer + got, ahead_.get() + next_, n);
        next_ += n;
        got += n;
        continue;
      }
      const bool direct = size - got >= kReadAhead;
      if (!direct && ahead_ == nullptr) ahead_ = std::make_unique<char[]>(kReadAhead);
      const long n = ReadSome(direct ? buffer + got : ahead_.get(), direct ? size - got : kReadAhead);
      if (n < 0) return -1;
      if (n == 0) break;
      if (direct) {
        got += static_cast<std::size_t>(n);
      } else {
        next_ = 0;
        end_ = static_cast<std::size_t>(n);
      }
    }
    return static_cast<long>(got);
  }

 private:
  static constexpr std::size_t kReadAhead = 64 * 1024;

  long ReadSome(char* buffer, std::size_t size) {
    for (;;) {
      ssize_t n = read(fd_, buffer, size);
      if (n < 0 && errno == EINTR) continue;
      return static_cast<long>(n);
    }
  }

  int fd_;
  std::unique_ptr<char[]> ahead_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

struct Drive {
  bool present = false;
  std::string root;
  Names current;  // host names below the root
};

// The entry of the folder that a DOS name means: the exact name, else the first
// (in byte order) that matches without regard to case, else, for a name DOS can
// hold, the first whose DOS shortening it is ("DOWNLOAD" finds "Downloads"), as
// the target dialog shortens every name it is given.
std::optional<std::string> FindChild(const std::string& folder, const Text& name) {
  if (name.find('\0') != Text::npos) return std::nullopt;
  if (ExistsWithoutFollowing(JoinPath(folder, name))) return name;
  const bool short_name = IsShortName(name);
  std::optional<std::string> same_case, shortened;
  VisitFolder(folder, [&](const FolderEntry& found) {
    const std::string& entry = found.name;
    if (SameNameIgnoringCase(entry, name)) {
      if (!same_case || entry < *same_case) same_case = entry;
    } else if (short_name && SameNameIgnoringCase(ShortenedName(entry), name)) {
      if (!shortened || entry < *shortened) shortened = entry;
    }
    return true;
  });
  return same_case ? same_case : shortened;
}

// The attributes DOS would give a host entry; dot files count as hidden.
Byte AttributesOf(const FolderEntry& entry) {
  Byte attributes = entry.directory ? kAttrDirectory : kAttrArchive;
  if (entry.name.starts_with('.')) attributes |= kAttrHidden;
  return attributes;
}

bool MaskAdmits(Byte attributes, Byte mask) {
  constexpr Byte kSpecial = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (attributes & kSpecial & ~mask) == 0;
}

std::string CanonicalFolder(const std::string& folder) {
  return WeaklyCanonicalPath(folder).value_or(LexicallyNormal(folder));
}

// The names below root when path lies inside it.
std::optional<Names> NamesBelow(const std::string& root, const std::string& path) {
  const std::vector<std::string> root_elements = PathElements(root);
  const std::vector<std::string> path_elements = PathElements(path);
  auto r = root_elements.begin();
  auto p = path_elements.begin();
  for (; r != root_elements.end(); ++r, ++p) {
    if (r->empty()) continue;  // the empty last element of a root ending in "/"
    if (p == path_elements.end() || *r != *p) return std::nullopt;
  }
  Names names;
  for (; p != path_elements.end(); ++p) {
    if (!p->empty()) names.push_back(*p);
  }
  return names;
}

class HostDos : public Dos {
 public:
  explicit HostDos(std::array<Drive, kDriveCount> drives) : drives_(std::move(drives)) {}

  bool Start(const std::string& start, std::vector<std::string>& warnings) {
    std::size_t best_depth = 0;
    for (int index = 0; index < kDriveCount; ++index) {
      if (!drives_[index].present) continue;
      auto names = NamesBelow(drives_[index].root, start);
      const std::size_t depth = PathElements(drives_[index].root).size();
      if (names && (current_ == 0 || depth > best_depth)) {
        current_ = index + 1;
        best_depth = depth;
        drives_[index].current = *names;
      }
    }
    if (current_ == 0) {
      current_ = 'C' - 'A' + 1;
      warnings.push_back("the start folder " + start + " lies on no drive; starting at C:\\");
    }
    const int error = ChangeHostWorkingDirectory(HostFolder(current_));
    if (error != 0) {
      warnings.push_back("cannot enter " + HostFolder(current_));
      return false;
    }
    return true;
  }

  int CurrentDrive() const override { return current_; }

  Text CurrentDirectory() const override {
    Text text{static_cast<char>('A' + current_ - 1), ':', '\\'};
    const Names& names = drives_[current_ - 1].current;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? "\\" : "") + names[i];
    return text;
  }

  int ChangeDirectory(const Text& path) override {
    if (path.empty()) return kDosPathNotFound;
    const DosPath parsed = ParseDosPath(path);
    const int drive = DriveOf(parsed);
    if (drive == 0) return kDosInvalidDrive;
    auto names = Walk(drive, parsed, parsed.parts.size());
    if (!names || !IsHostDirectory(HostFolder(drive, *names))) return kDosPathNotFound;
    const int error = ChangeHostWorkingDirectory(HostFolder(drive, *names));
    if (error != 0) return error == EACCES ? kDosAccessDenied : kDosPathNotFound;
    drives_[drive - 1].current = std::move(*names);
    current_ = drive;
    return kDosOk;
  }

  int FindFirst(const Text& path, Byte mask) override {
    const DosPath parsed = ParseDosPath(path);
    const int drive = DriveOf(parsed);
    if (drive == 0 || parsed.parts.empty() || parsed.parts.back().empty()) return kDosPathNotFound;
    const Text& pattern = parsed.parts.back();
    if (pattern == "." || pattern == "..") {
      auto names = Walk(drive, parsed, parsed.parts.size());
      if (!names || !IsHostDirectory(HostFolder(drive, *names))) return kDosPathNotFound;
      return MaskAdmits(kAttrDirectory, mask) ? kDosOk : kDosFileNotFound;
    }
    auto names = Walk(drive, parsed, parsed.parts.size() - 1);
    if (!names) return kDosPathNotFound;
    // A plain name finds what FindChild would: the name itself, then a long name
    // that DOS shows shortened to it.
    const bool by_short_name = !HasWildcards(pattern) && IsShortName(pattern);
    bool matched = false, shortened_found = false;
    const int error = VisitFolder(HostFolder(drive, *names), [&](const FolderEntry& entry) {
      if (!MaskAdmits(AttributesOf(entry), mask)) return true;
      matched = MatchesWildcard(pattern, entry.name);
      if (by_short_name && SameNameIgnoringCase(ShortenedName(entry.name), pattern)) shortened_found = true;
      return !matched;
    });
    if (error != 0) return error == EACCES ? kDosAccessDenied : kDosPathNotFound;
    if (matched || shortened_found) return kDosOk;
    return HasWildcards(pattern) ? kDosNoMoreFiles : kDosFileNotFound;
  }

  std::int64_t FreeSpace(int drive) override {
    if (drive < 1 || drive > kDriveCount || !drives_[drive - 1].present) return -1;
    return HostFreeSpace(drives_[drive - 1].root);
  }

  std::optional<std::string> HostPath(const Text& dos_path) override {
    const DosPath parsed = ParseDosPath(dos_path);
    const int drive = DriveOf(parsed);
    if (drive == 0) return std::nullopt;
    if (parsed.parts.empty() || parsed.parts.back().empty() || parsed.parts.back() == "." ||
        parsed.parts.back() == "..") {
      auto names = Walk(drive, parsed, parsed.parts.size());
      if (!names) return std::nullopt;
      return HostFolder(drive, *names);
    }
    auto names = Walk(drive, parsed, parsed.parts.size() - 1);
    if (!names) return std::nullopt;
    const std::string folder = HostFolder(drive, *names);
    auto child = FindChild(folder, parsed.parts.back());
    if (!child) return std::nullopt;
    return JoinPath(folder, *child);
  }

  bool IsPlainFile(const Text& dos_path) override {
    auto host = HostPath(dos_path);
    return host && IsHostRegularFile(*host);
  }

  DirectoryMark MarkDirectory() const override {
    return {current_, CurrentDirectory(), drives_[current_ - 1].current};
  }

  int ReturnToDirectory(const DirectoryMark& mark) override {
    if (mark.drive < 1 || mark.drive > kDriveCount || !drives_[mark.drive - 1].present) return kDosInvalidDrive;
    const std::string folder = HostFolder(mark.drive, mark.host_names);
    if (!IsHostDirectory(folder)) return kDosPathNotFound;
    const int error = ChangeHostWorkingDirectory(folder);
    if (error != 0) return error == EACCES ? kDosAccessDenied : kDosPathNotFound;
    drives_[mark.drive - 1].current = mark.host_names;
    current_ = mark.drive;
    return kDosOk;
  }

  std::vector<DriveState> Drives() const override {
    std::vector<DriveState> drives;
    for (int index = 0; index < kDriveCount; ++index) {
      if (drives_[index].present) drives.push_back({index + 1, drives_[index].root, drives_[index].current});
    }
    return drives;
  }

  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override {
    auto host = HostPath(dos_name);
    // The shell reads only plain files: a FIFO would block the read for ever, a
    // device (/dev/zero, /dev/tty) never ends or swallows the keys.
    if (!host || !IsHostRegularFile(*host)) return nullptr;
    // Checked again on what was opened: a FIFO put in the file's place meanwhile
    // must neither hold the open nor be read.
    const int fd = open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(fd);
      return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<HostFileBytes>(fd);
  }

  std::optional<FileIdentity> IdentityOf(const Text& dos_name) override {
    auto host = HostPath(dos_name);
    if (!host) return std::nullopt;
    return HostFileIdentity(*host);
  }

 private:
  // The drive a parsed path works on, 0 when it names no drive of the table.
  int DriveOf(const DosPath& parsed) const {
    if (parsed.bad_drive) return 0;
    const int drive = parsed.drive ? parsed.drive : current_;
    return drives_[drive - 1].present ? drive : 0;
  }

  std::string HostFolder(int drive, const Names& names) const {
    std::string folder = drives_[drive - 1].root;
    for (const std::string& name : names) folder = JoinPath(folder, name);
    return folder;
  }
  std::string HostFolder(int drive) const { return HostFolder(drive, drives_[drive - 1].current); }

  // Follows the first count parts from the root or the drive's current directory;
  // every part followed must be a directory.
  std::optional<Names> Walk(int drive, const DosPath& parsed, std::size_t count) const {
    Names names = parsed.absolute ? Names{} : drives_[drive - 1].current;
    for (std::size_t i = 0; i < count; ++i) {
      const Text& part = parsed.parts[i];
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!names.empty()) names.pop_back();
        continue;
      }
      const std::string folder = HostFolder(drive, names);
      auto child = FindChild(folder, part);
      // A host folder may hold "\" in its name, and the shell's own texts (the
      // command line of a program start) spell it as several parts. Only a part
      // that leads nowhere is joined with the ones after it.
      Text joined = part;
      for (std::size_t next = i + 1; (!child || !IsHostDirectory(JoinPath(folder, *child))) && next < count; ++next) {
        joined += "\\" + parsed.parts[next];
        child = FindChild(folder, joined);
        if (child && IsHostDirectory(JoinPath(folder, *child))) i = next;
      }
      if (!child || !IsHostDirectory(JoinPath(folder, *child))) return std::nullopt;
      names.push_back(*child);
    }
    return names;
  }

  std::array<Drive, kDriveCount> drives_;
  int current_ = 0;
};

}  // namespace

std::unique_ptr<Dos> MakeHostDos(const char* drives_env, const std::string& start_folder,
                                 std::vector<std::string>& warnings) {
  const DriveTable table = ParseDriveTable(drives_env, start_folder, warnings);
  std::array<Drive, kDriveCount> drives;
  for (int index = 0; index < kDriveCount; ++index) {
    if (!table[index]) continue;
    drives[index].present = true;
    drives[index].root = CanonicalFolder(*table[index]);
  }
  auto dos = std::make_unique<HostDos>(std::move(drives));
  dos->Start(CanonicalFolder(start_folder), warnings);
  return dos;
}

}  // namespace vek
