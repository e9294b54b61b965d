#pragma once
// What DOSBox is told for one run: a configuration whose [autoexec] section mounts
// the drives, gives each its current directory, makes the current drive current,
// runs the command line and ends DOSBox. DOSBox reads that section as commands, so
// the only host text the shell puts in it is the folders DOSBox mounts (links of
// the runner's own, checked here as well) and names that DOSBox's command syntax
// takes as they stand; a name it could misread is left out with a warning, never
// quoted or escaped. The catalogue's own settings and commands are its keeper's,
// as trusted as the start files, and go in as they are.

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/dosbox/dosbox_settings.h"

namespace vek {

// A start file that runs in DOSBox: its name ends in .COM, .EXE or .BAT (any case).
bool IsDosStartFile(const Text& start_file);

// An absolute host path that DOSBox takes as one word: letters, digits, "_", "-",
// "." and "/" alone, no "." or ".." among its names, short enough for MOUNT.
bool IsSafeMountFolder(const std::string& folder);

struct DosboxDrive {
  int drive = 0;                       // 1 = A
  std::string mount_folder;            // the host folder DOSBox mounts at the letter
  std::vector<std::string> directory;  // the drive's current directory: host names below its root
};

struct DosboxStartup {
  bool ready = false;  // false: DOSBox must not be started, the warnings say why
  std::string configuration;
  std::vector<std::string> warnings;
};

// Z: is DOSBox's own drive and is never mounted. A drive whose current directory
// DOSBox cannot be told starts at its root; when that is the current drive, or the
// command line cannot be given as it stands, the run is not ready. The catalogue's
// settings are merged over the shell's own; their [autoexec] commands run after the
// mounts and before the drives' directories and the command line.
DosboxStartup MakeDosboxStartup(const std::vector<DosboxDrive>& drives, int current_drive, const Text& command_line,
                                const DosboxSettings& catalogue_settings = {});

}  // namespace vek
