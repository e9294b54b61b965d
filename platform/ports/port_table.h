#pragma once
// Which host file stands behind each of the five ports.

#include <array>
#include <string>
#include <vector>

#include "platform/ports/ports.h"

namespace vek {

struct PortTarget {
  enum class Kind { kPath, kCommand };
  Kind kind = Kind::kPath;
  std::string value;  // the host path, or the command line after '|'
  // Only a file the user named may be made when it is missing; a device that is not
  // there is a port that cannot be opened.
  bool may_create = false;
  bool operator==(const PortTarget&) const = default;
};

// Index 0-2: LPT1-LPT3 (printer DX 0-2); index 3-4: COM1-COM2 (serial DX 0-1).
using PortTable = std::array<PortTarget, 5>;

inline constexpr int PortIndex(PortService service, int dx) {
  return service == PortService::kPrinter ? dx : bios::kPrinterCount + dx;
}

// /dev/lp0-/dev/lp2, /dev/ttyS0, /dev/ttyS1.
PortTable DefaultPortTable();

// The defaults with the entries of `ports_env` ("NAME=target;..." with NAME one of
// LPT1-LPT3, COM1-COM2 in any case, target a path or "|command"). Empty entries are
// skipped; a malformed one adds one warning and leaves its port at the default.
PortTable ParsePortTable(const char* ports_env, std::vector<std::string>& warnings);

}  // namespace vek
