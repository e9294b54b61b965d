/*
 * Sends one complaint to standard error as a single escaped line and flushes it at once.
 */
#include "tools/vekcheck/report_output.h"

#include <cstdio>
#include <string>

#include "platform/base/diagnostic.h"

namespace vek {

void Complain(std::string_view text) {
  std::string line = "vekcheck: " + EscapeControls(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vek
