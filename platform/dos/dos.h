#pragma once
// DOS services over the host file system: a table of drive letters naming host
// folders, a current directory per drive, directory search with DOS error codes and
// free space. The shell and the launcher see only this interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/dos/file_source.h"

namespace vek {

// DOS error codes.
inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidDrive = 15;
inline constexpr int kDosNoMoreFiles = 18;

// Directory entry attributes, also the search mask.
inline constexpr Byte kAttrReadOnly = 0x01;
inline constexpr Byte kAttrHidden = 0x02;
inline constexpr Byte kAttrSystem = 0x04;
inline constexpr Byte kAttrVolume = 0x08;
inline constexpr Byte kAttrDirectory = 0x10;
inline constexpr Byte kAttrArchive = 0x20;
inline constexpr Byte kAttrAny = 0x3F;

// The current drive and directory, kept so that going back to them always works,
// even through a host folder whose name a DOS path cannot spell (one holding "\").
struct DirectoryMark {
  int drive = 0;
  Text dos_path;                       // as CurrentDirectory reports it
  std::vector<std::string> host_names; // the host folders below the drive's root
};

// One drive of the table as a DOS emulator needs it to show the same drive.
struct DriveState {
  int drive = 0;                       // 1 = A
  std::string folder;                  // the host folder the drive names
  std::vector<std::string> directory;  // its current directory: host names below the folder
};

class Dos : public FileSource {
 public:
  // 1 = A.
  virtual int CurrentDrive() const = 0;
  // The current drive and directory as DOS reports it: "C:\GAMES", "C:\" at the root.
  virtual Text CurrentDirectory() const = 0;
  // "D:" alone makes D: current with its own current directory; "D:\X" or "D:X"
  // also changes D:'s directory; a path without a drive works on the current one.
  // Nothing changes unless the whole change succeeds. Returns a DOS error code.
  virtual int ChangeDirectory(const Text& path) = 0;
  // Searches for the first entry matching the path (wildcards * and ? in its last
  // component) whose attributes the mask admits. Returns a DOS error code:
  // 0 found, 2 file not found, 3 path not found (also an invalid drive),
  // 5 access denied, 18 no more files.
  virtual int FindFirst(const Text& path, Byte attributes) = 0;
  // Bytes available to the user on the drive (1 = A); -1 for a drive the table
  // does not name or whose folder cannot be queried.
  virtual std::int64_t FreeSpace(int drive) = 0;
  // The host path of an existing entry named by a DOS path; nothing when it does
  // not resolve.
  virtual std::optional<std::string> HostPath(const Text& dos_path) = 0;
  // True when the DOS path names a regular file once links are followed: the only
  // kind of file the shell reads or starts.
  virtual bool IsPlainFile(const Text& dos_path) = 0;

  virtual DirectoryMark MarkDirectory() const { return {CurrentDrive(), CurrentDirectory(), {}}; }
  // Makes the marked drive current with the marked directory. Returns a DOS error code.
  virtual int ReturnToDirectory(const DirectoryMark& mark) { return ChangeDirectory(mark.dos_path); }
  // Every drive of the table, A: first. A DOS layer that maps no host folders has none.
  virtual std::vector<DriveState> Drives() const { return {}; }
};

// The host implementation. drives_env is VEKSHELL_DRIVES (or nullptr), for example
// "C=/home/ann/dos;D=/media/cdrom". C: defaults to start_folder and Z: to "/"
// unless the table names them. Every entry that cannot be used adds one text to
// warnings and is ignored. The process's working directory follows the current
// drive's current directory from here on.
std::unique_ptr<Dos> MakeHostDos(const char* drives_env, const std::string& start_folder,
                                 std::vector<std::string>& warnings);

}  // namespace vek
