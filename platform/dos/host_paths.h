#pragma once
// Host paths and folders through plain POSIX calls. The shell's run path keeps the
// C++ library's file system part out: it brings the stream and locale machinery
// with it, pages the shell would map and never run. Each function gives what the
// like-named std::filesystem call gives on Linux, so the rules built on them
// (links, names with '\', ports under /dev) stay as they were.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vek {

// folder / name: a name that is absolute replaces the folder, and no second
// separator is put after a folder that ends in one.
std::string JoinPath(const std::string& folder, const std::string& name);

// The elements a path is walked by: "/" for the root, then each name, then an
// empty element when the path ends in a separator ("/a/b/" gives "/", "a", "b", "").
std::vector<std::string> PathElements(const std::string& path);

// The path without "." and "x/.." and with single separators, the file system unread.
std::string LexicallyNormal(const std::string& path);

// The folder the path's last element lies in, the path itself when it has none.
std::string ParentFolder(const std::string& path);

// The path with every link and "." and ".." resolved; nothing when some part of
// it does not exist or cannot be read.
std::optional<std::string> CanonicalPath(const std::string& path);

// The longest existing start of the path resolved as CanonicalPath does, the rest
// appended and made lexically normal; nothing when the file system refuses an answer
// (a folder that may not be searched) rather than saying a part is missing.
std::optional<std::string> WeaklyCanonicalPath(const std::string& path);

// The path as it is when absolute, else below the current folder.
std::string AbsolutePath(const std::string& path);

// The process's working folder; nothing when it cannot be named.
std::optional<std::string> CurrentFolder();

// Makes the folder the working one; nothing on success, else the system's reason
// ("No such file or directory").
std::optional<std::string> ChangeFolder(const std::string& path);

// Links followed, as a program opening the path would meet it.
bool IsHostDirectory(const std::string& path);
bool IsHostRegularFile(const std::string& path);

// Whether anything, a dangling link too, has this name.
bool ExistsWithoutFollowing(const std::string& path);

struct FolderEntry {
  std::string name;
  bool directory = false;  // a link to a folder counts as one
};

// Calls visit for each entry but "." and ".." until it returns false. Returns 0 or
// the errno value of opening the folder; a read that fails later ends the listing.
int VisitFolder(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit);

// Removes the path and, for a folder, all below it. Links are removed, never
// followed, so nothing outside the tree is touched. Returns false when something
// that existed stays.
bool RemoveTree(const std::string& path);

}  // namespace vek
