#include "platform/dos/anonymous_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace vek {

namespace {

int AnonymousDescriptor(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  // Where the file system has no unnamed files: named for the moment of the unlink.
  std::string name = folder + "/.vek-spool-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

std::FILE* OpenAnonymousFile() {
  const char* tmpdir = ::getenv("TMPDIR");
  int fd = tmpdir != nullptr && tmpdir[0] != '\0' ? AnonymousDescriptor(tmpdir) : -1;
  if (fd < 0) fd = AnonymousDescriptor("/tmp");
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace vek
