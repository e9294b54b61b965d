#pragma once
// A file replaced only by a complete new one: the new contents are written to a
// temporary file beside it, synced and renamed over it, so a reader never sees a
// file cut or half written. Only a regular file (links followed), or a name that
// does not exist yet, is replaced, and only where the user may write it and its
// mode, owner and group can be kept. A failure, an abandoned replacement or a signal
// that ends the program removes the temporary file.

#include <memory>
#include <string>
#include <string_view>

namespace vek {

struct ReplaceRules {
  // A new file (the name does not exist yet) takes the permissions of this file;
  // the defaults when it is empty or cannot be read.
  std::string mode_source;
  // A file with more than one name (hard links) is replaced all the same, its other
  // names keeping the old contents.
  bool other_names_allowed = false;
};

struct ReplaceRefusal {
  std::string reason;
  // The file has other names and `other_names_allowed` was not given.
  bool other_names = false;
};

class FileReplacement {
 public:
  // Checks `path` and opens the temporary beside it (beside the file a link leads
  // to, so the link stays). Nothing is created when it is refused.
  static std::unique_ptr<FileReplacement> Begin(const std::string& path,
                                                const ReplaceRules& rules,
                                                ReplaceRefusal& refusal);
  // Removes the temporary unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool Write(std::string_view bytes, std::string& error);
  // Syncs the temporary and renames it over the file.
  bool Commit(std::string& error);

 private:
  FileReplacement(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
  void Abandon();

  int fd_;
  std::string temporary_;
  std::string target_;
  bool done_ = false;
};

}  // namespace vek
