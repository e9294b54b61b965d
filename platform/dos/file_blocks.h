#pragma once
// A regular file read block by block, as often as needed and always the same file:
// a tool that looks at a file before it converts it holds no more than a block.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vek {

class FileBlocks {
 public:
  // The file after links; nullptr when it cannot be opened or is not a regular
  // file (never waiting on a FIFO), with `error` saying why.
  static std::unique_ptr<FileBlocks> Open(const std::string& path, std::string& error);
  ~FileBlocks();
  FileBlocks(const FileBlocks&) = delete;
  FileBlocks& operator=(const FileBlocks&) = delete;

  // Hands every block, from the file's start, to `take` in order; false on a read
  // error, with `error` saying why.
  bool ReadEach(const std::function<void(std::string_view)>& take, std::string& error) const;

 private:
  explicit FileBlocks(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace vek
