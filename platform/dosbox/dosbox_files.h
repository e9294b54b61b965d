#pragma once
// The DOSBox settings a catalogue gives: DOSBOX.DBX in the catalogue's folder for
// every DOS program of the collection, and a file named as the start file with the
// extension .DBX beside it for that program alone. Both are optional and found
// without regard to case, as every catalogue file is.

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/dos/dos.h"
#include "platform/dosbox/dosbox_settings.h"

namespace vek {

inline constexpr char kCollectionDosboxFile[] = "DOSBOX.DBX";

// Larger is no configuration: the file is left out unread.
inline constexpr std::size_t kMaxDosboxFileSize = 1 << 20;

enum class DosboxFileState { kMissing, kUsed, kLeftOut };

struct DosboxFile {
  DosboxFileState state = DosboxFileState::kMissing;
  DosboxSettings settings;    // when used
  DosboxSettingsFault fault;  // when left out; line 0 for the file as a whole
};

// "C:\VEK\MARK.COM" gives "C:\VEK\MARK.DBX"; a name without an extension gets one.
Text ProgramDosboxFile(const Text& start_file);

// The folder's path and a name in it: "C:\" and "X" give "C:\X".
Text InDosFolder(const Text& folder, const Text& name);

// Missing when nothing has the name; left out when it is no regular file, cannot be
// read, is too large or is no such configuration.
DosboxFile ReadDosboxFile(Dos& dos, const Text& dos_path);

// The collection's settings, then the program's over them, for the start file (a
// DOS path). Each file left out adds a warning naming it (and its line).
DosboxSettings CatalogueDosboxSettings(Dos& dos, const Text& catalogue_folder, const Text& start_file,
                                       std::vector<std::string>& warnings);

}  // namespace vek
