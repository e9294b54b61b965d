/*
 * Writes to a C stream and keeps the first error: once a write or flush has failed, later calls
 * return false without touching the stream.
 */
#include "platform/base/checked_output.h"

#include <cerrno>
#include <cstring>

#include "platform/base/diagnostic.h"

namespace vek {

void CheckedOutput::Fail() {
  const int error = errno;
  // The fallback matters when errno stayed 0: Failed() tests for a non-empty text.
  failure_ = error != 0 ? std::strerror(error) : "write error";
}

bool CheckedOutput::Write(std::string_view bytes) {
  if (Failed()) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size() || std::ferror(out_)) {
    Fail();
    return false;
  }
  return true;
}

bool CheckedOutput::Line(std::string_view text) {
  std::string line = EscapeControls(text);
  line += '\n';
  return Write(line);
}

bool CheckedOutput::Finish() {
  if (Failed()) return false;
  errno = 0;
  if (std::fflush(out_) != 0 || std::ferror(out_)) {
    Fail();
    return false;
  }
  return true;
}

}  // namespace vek
