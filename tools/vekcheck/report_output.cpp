#include "tools/vekcheck/report_output.h"

#include <cerrno>
#include <cstring>

#include "platform/base/diagnostic.h"

namespace vek {

void ReportOutput::Fail() {
  const int error = errno;
  failure_ = error != 0 ? std::strerror(error) : "write error";
}

bool ReportOutput::Write(std::string_view bytes) {
  if (Failed()) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size() || std::ferror(out_)) {
    Fail();
    return false;
  }
  return true;
}

bool ReportOutput::Line(std::string_view text) {
  std::string line = EscapeControls(text);
  line += '\n';
  return Write(line);
}

bool ReportOutput::Finish() {
  if (Failed()) return false;
  errno = 0;
  if (std::fflush(out_) != 0 || std::ferror(out_)) {
    Fail();
    return false;
  }
  return true;
}

void Complain(std::string_view text) {
  std::string line = "vekcheck: " + EscapeControls(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vek
