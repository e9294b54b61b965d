/*
 * Opens a regular file once and reads it in blocks of up to 64 KB through that one descriptor.
 * ReadEach keeps its own offset and leaves the descriptor's position alone, so each call starts
 * again at the beginning.
 */
#include "platform/dos/file_blocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos/descriptor.h"

namespace vek {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

std::unique_ptr<FileBlocks> FileBlocks::Open(const std::string& path, std::string& error) {
  // O_NONBLOCK: a FIFO without a writer must not hang the open; it is refused below.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "not a regular file";
    return nullptr;
  }
  // Release passes the descriptor to the new object, whose destructor closes it; otherwise it
  // would be closed on return.
  return std::unique_ptr<FileBlocks>(new FileBlocks(file.Release()));
}

FileBlocks::~FileBlocks() { ::close(fd_); }

bool FileBlocks::ReadEach(const std::function<void(std::string_view)>& take,
                          std::string& error) const {
  std::vector<char> block(kBlockSize);
  off_t offset = 0;
  while (true) {
    const ssize_t n = ::pread(fd_, block.data(), block.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    // The view points into the buffer that the next read overwrites, so take must copy what it
    // wants to keep.
    take(std::string_view(block.data(), static_cast<std::size_t>(n)));
    offset += n;
  }
}

}  // namespace vek
