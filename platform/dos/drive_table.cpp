/*
 * Builds the drive table in one pass over a list separated by semicolons. Each entry is checked
 * for its form, then its folder, then a repeated letter, and the first failure gives its one
 * warning. The defaults for C: and Z: fill in only what the list left open.
 */
#include "platform/dos/drive_table.h"

namespace vek {
namespace {

int DriveIndex(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}

std::string Warning(const std::string& entry, const std::string& why) {
  return "VEKSHELL_DRIVES entry \"" + entry + "\" ignored: " + why;
}

}  // namespace

DriveTable ParseDriveTable(const char* drives_env, const std::string& start_folder,
                           std::vector<std::string>& warnings) {
  DriveTable table;
  const std::string table_text = drives_env ? drives_env : "";
  std::size_t begin = 0;
  while (begin <= table_text.size()) {
    std::size_t end = table_text.find(';', begin);
    if (end == std::string::npos) end = table_text.size();
    const std::string entry = table_text.substr(begin, end - begin);
    // For the last entry this moves begin past the size, which ends the loop; an empty list runs
    // once and is skipped.
    begin = end + 1;
    if (entry.empty()) continue;

    const int index = entry.size() >= 2 && entry[1] == '=' ? DriveIndex(entry[0]) : -1;
    if (index < 0) {
      warnings.push_back(Warning(entry, "expected a drive letter, \"=\" and a folder"));
      continue;
    }
    const std::string folder = entry.substr(2);
    if (folder.empty() || folder[0] != '/') {
      warnings.push_back(Warning(entry, "the folder must be an absolute path"));
      continue;
    }
    // The first usable entry keeps the letter; a rejected one does not claim it.
    if (table[index]) {
      warnings.push_back(Warning(entry, "the drive is already named"));
      continue;
    }
    table[index] = folder;
  }
  if (!table['C' - 'A']) table['C' - 'A'] = start_folder;
  if (!table['Z' - 'A']) table['Z' - 'A'] = "/";
  return table;
}

}  // namespace vek
