#include "platform/dosbox/dosbox_startup.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/dos/dos_path.h"

namespace vek {
namespace {

constexpr int kDosboxOwnDrive = 'Z' - 'A' + 1;
// DOS keeps a current directory of at most 64 characters, its leading "\" included.
constexpr std::size_t kMaxDirectory = 64;
// DOSBox gives a program such as MOUNT only 126 characters after its name.
constexpr std::size_t kMaxMountFolder = 100;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAlphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
std::string DriveName(int drive) { return {static_cast<char>('A' + drive - 1), ':'}; }

// Characters of DOS names that mean nothing else on DOSBox's command line: no blank,
// separator, quote, redirection, or "%" (which starts a variable in the autoexec).
bool IsNameCharacter(char c) {
  return IsAlphanumeric(c) || std::string_view("_-~!#$@(){}").find(c) != std::string_view::npos;
}

// A short DOS name, 1 to 8 characters and an optional extension of 1 to 3: DOSBox
// shows such a host entry under that name (in capitals) and makes up no other.
bool IsPlainDosName(const std::string& name) {
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), IsNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), IsNameCharacter);
}

// "\GAMES\CHESS" as DOSBox is told it; nothing when a name cannot be told.
std::optional<std::string> DosboxDirectory(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) {
    if (!IsPlainDosName(name)) return std::nullopt;
    path += '\\';
    for (char c : name) path += Upper(c);
  }
  if (path.size() > kMaxDirectory) return std::nullopt;
  return path;
}

// Host text in a warning: control bytes would be obeyed by the terminal.
std::string Printable(const std::string& text) {
  std::string shown = text;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

std::string ShownPath(int drive, const std::vector<std::string>& names) {
  std::string path = DriveName(drive) + "\\";
  for (std::size_t i = 0; i < names.size(); ++i) path += (i ? "\\" : "") + names[i];
  return Printable(path);
}

std::string Warning(const std::string& text) { return "DOSBox: " + text; }

bool EndsWithIgnoringCase(const Text& text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return SameNameIgnoringCase(text.substr(text.size() - end.size()), Text(end));
}

// "C:\GAMES\CHESS.EXE" as DOSBox is told it, run from a drive of the list.
std::optional<std::string> DosboxCommand(const Text& command_line, int current_drive,
                                         const std::vector<int>& mounted) {
  const DosPath parsed = ParseDosPath(command_line);
  const int drive = parsed.drive ? parsed.drive : current_drive;
  if (parsed.bad_drive || parsed.parts.empty()) return std::nullopt;
  if (std::find(mounted.begin(), mounted.end(), drive) == mounted.end()) return std::nullopt;
  const std::vector<std::string> folders(parsed.parts.begin(), parsed.parts.end() - 1);
  auto directory = DosboxDirectory(folders);
  if (!directory || !IsPlainDosName(parsed.parts.back())) return std::nullopt;
  std::string name;
  for (char c : parsed.parts.back()) name += Upper(c);
  if (!parsed.absolute) {
    if (directory->empty()) return DriveName(drive) + name;
    directory->erase(0, 1);
  }
  return DriveName(drive) + *directory + '\\' + name;
}

std::string NotMounted(int drive) {
  if (drive == kDosboxOwnDrive) return "Z: is DOSBox's own drive";
  return (drive >= 1 && drive < kDosboxOwnDrive ? DriveName(drive) : std::string("the drive")) + " is not mounted";
}

}  // namespace

bool IsSafeMountFolder(const std::string& folder) {
  if (folder.empty() || folder[0] != '/' || folder.size() > kMaxMountFolder) return false;
  const bool plain = std::all_of(folder.begin(), folder.end(), [](char c) {
    return IsAlphanumeric(c) || c == '/' || c == '.' || c == '_' || c == '-';
  });
  if (!plain) return false;
  const std::string names = folder + "/";
  return names.find("/./") == std::string::npos && names.find("/../") == std::string::npos;
}

bool IsDosStartFile(const Text& start_file) {
  return EndsWithIgnoringCase(start_file, ".COM") || EndsWithIgnoringCase(start_file, ".EXE") ||
         EndsWithIgnoringCase(start_file, ".BAT");
}

DosboxStartup MakeDosboxStartup(const std::vector<DosboxDrive>& drives, int current_drive, const Text& command_line,
                                const DosboxSettings& catalogue_settings) {
  DosboxStartup startup;
  std::vector<std::string> mounts;
  std::vector<std::string> directories;
  std::vector<std::string> current_lines;
  std::vector<int> mounted;
  for (const DosboxDrive& drive : drives) {
    if (drive.drive < 1 || drive.drive >= kDosboxOwnDrive) continue;
    const std::string letter = DriveName(drive.drive);
    if (!IsSafeMountFolder(drive.mount_folder)) {
      startup.warnings.push_back(Warning(letter + " is left out: its folder cannot be mounted safely"));
      continue;
    }
    mounts.push_back("mount " + letter.substr(0, 1) + " " + drive.mount_folder + " > NUL");
    mounted.push_back(drive.drive);

    const auto directory = DosboxDirectory(drive.directory);
    if (!directory) {
      startup.warnings.push_back(Warning(ShownPath(drive.drive, drive.directory) + " cannot be named in DOSBox; " +
                                         (drive.drive == current_drive ? "the program is not started"
                                                                       : "the drive starts at its root")));
      continue;
    }
    std::vector<std::string> lines = {letter};
    if (!directory->empty()) lines.push_back("cd " + *directory);
    if (drive.drive == current_drive) {
      current_lines = lines;
    } else if (lines.size() > 1) {
      directories.insert(directories.end(), lines.begin(), lines.end());
    }
  }

  if (std::find(mounted.begin(), mounted.end(), current_drive) == mounted.end()) {
    startup.warnings.push_back(Warning(NotMounted(current_drive) + "; the program is not started"));
    return startup;
  }
  if (current_lines.empty()) return startup;  // its directory was warned about: never run outside the target
  const auto command = DosboxCommand(command_line, current_drive, mounted);
  if (!command) {
    startup.warnings.push_back(
        Warning(Printable(command_line) + " cannot be named in DOSBox; the program is not started"));
    return startup;
  }

  // The catalogue's commands come after the mounts, so that they can use the
  // shell's drives, and before the target is entered, so that the program still
  // starts there whatever drive or directory they leave current.
  DosboxSettings settings;
  settings.autoexec = {"@echo off"};
  settings.autoexec.insert(settings.autoexec.end(), mounts.begin(), mounts.end());
  MergeDosboxSettings(settings, catalogue_settings);
  std::vector<std::string>& autoexec = settings.autoexec;
  autoexec.insert(autoexec.end(), directories.begin(), directories.end());
  autoexec.insert(autoexec.end(), current_lines.begin(), current_lines.end());
  // A batch file is CALLed so that control comes back to the EXIT after it.
  const bool batch = EndsWithIgnoringCase(command_line, ".BAT");
  autoexec.push_back((batch ? "call " : "") + *command);
  autoexec.push_back("exit");
  startup.configuration = DosboxSettingsText(settings);
  startup.ready = true;
  return startup;
}

}  // namespace vek
