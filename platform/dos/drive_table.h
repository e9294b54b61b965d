#pragma once
// The drive letters and the host folders they name.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vek {

inline constexpr int kDriveCount = 26;  // A: to Z:

// Index 0 is A:. A drive without a folder is not present.
using DriveTable = std::array<std::optional<std::string>, kDriveCount>;

// Reads "C=/home/ann/dos;D=/media/cdrom". Letters may be lower case; folders must
// be absolute. A malformed or repeated entry adds one warning and is ignored;
// empty entries are skipped silently. C: defaults to start_folder and Z: to "/".
DriveTable ParseDriveTable(const char* drives_env, const std::string& start_folder,
                           std::vector<std::string>& warnings);

}  // namespace vek
