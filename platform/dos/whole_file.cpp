#include "platform/dos/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dos/host_paths.h"

namespace vek {

namespace {

std::string Reason() { return std::strerror(errno); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so a failing close (a full disk on some file systems) is seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file a link leads to; the path itself when it is no link or leads nowhere yet.
std::string LinkTarget(const std::string& path) { return CanonicalPath(path).value_or(path); }

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  // O_NONBLOCK: a FIFO without a writer must not hang the open; it is refused below.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    error = Reason();
    return false;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    error = Reason();
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "not a regular file";
    return false;
  }
  bytes.clear();
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason();
      return false;
    }
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes,
                      const std::string& mode_source, std::string& error) {
  const std::string target = LinkTarget(path);
  struct stat status {};
  bool have_mode = ::stat(target.c_str(), &status) == 0;
  if (!have_mode && !mode_source.empty()) have_mode = ::stat(mode_source.c_str(), &status) == 0;

  std::string temporary = target + ".vekconv-XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) {
    error = Reason();
    return false;
  }
  const auto fail = [&] {
    error = Reason();
    ::unlink(temporary.c_str());
    return false;
  };
  if (have_mode) {
    // Keeping the owner needs privileges; without them the new file is the user's.
    // The owner first: a change of owner clears the set-id bits the mode then restores.
    if (::fchown(file.get(), status.st_uid, status.st_gid) != 0) errno = 0;
    if (::fchmod(file.get(), status.st_mode & 07777) != 0) return fail();
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(file.get(), 0666 & ~mask) != 0) return fail();
  }
  if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.Close()) return fail();
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail();

  // The rename itself reaches the disk with the folder.
  const std::string folder = ParentFolder(target);
  Descriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (directory.get() >= 0) ::fsync(directory.get());
  return true;
}

}  // namespace vek
