/*
 * Finds, reads and merges the optional DOSBox settings files of a catalogue.
 * CatalogueDosboxSettings works out the two paths, has ReadDosboxFile read each under a size cap
 * and parse it, and merges the used ones in order, so the program's values win over the
 * collection's. A file that is left out becomes a warning and does not stop the other from being
 * used.
 */
#include "platform/dosbox/dosbox_files.h"

#include <optional>

namespace vek {
namespace {

DosboxFile LeftOut(std::string problem) {
  DosboxFile file;
  file.state = DosboxFileState::kLeftOut;
  file.fault = {0, std::move(problem)};
  return file;
}

// The whole file, or nothing when it cannot be read or is too large.
std::optional<std::string> ReadCapped(ByteStream& in, std::string& problem) {
  std::string bytes;
  char block[16 * 1024];
  for (;;) {
    const long count = in.Read(block, sizeof block);
    if (count < 0) {
      problem = "cannot be read";
      return std::nullopt;
    }
    bytes.append(block, static_cast<std::size_t>(count));
    // Checked after each block, so an oversized file costs at most one 16 KiB block beyond the
    // limit. A file of exactly 1048576 bytes is still accepted.
    if (bytes.size() > kMaxDosboxFileSize) {
      problem = "is larger than " + std::to_string(kMaxDosboxFileSize / 1024) + " KiB";
      return std::nullopt;
    }
    // A block that is not filled is taken as the end of the file.
    if (static_cast<std::size_t>(count) < sizeof block) return bytes;
  }
}

std::string Warning(const Text& dos_path, const DosboxSettingsFault& fault) {
  const std::string where = fault.line == 0 ? dos_path : dos_path + " line " + std::to_string(fault.line);
  return where + " " + fault.problem + ": not used";
}

}  // namespace

// A dot counts only after the last separator: "C:\MY.DIR\GAME" gives "C:\MY.DIR\GAME.DBX", not
// "C:\MY.DBX".
Text ProgramDosboxFile(const Text& start_file) {
  const std::size_t dot = start_file.rfind('.');
  const std::size_t separator = start_file.find_last_of("\\:");
  const bool has_extension = dot != Text::npos && (separator == Text::npos || dot > separator);
  return (has_extension ? start_file.substr(0, dot) : start_file) + ".DBX";
}

Text InDosFolder(const Text& folder, const Text& name) {
  const bool at_root = !folder.empty() && folder.back() == '\\';
  return folder + (at_root ? "" : "\\") + name;
}

DosboxFile ReadDosboxFile(Dos& dos, const Text& dos_path) {
  // The default state is kMissing, which draws no warning: having no such file is normal.
  if (!dos.HostPath(dos_path)) return {};
  const std::unique_ptr<ByteStream> in = dos.OpenBytes(dos_path);
  if (in == nullptr) return LeftOut(dos.IsPlainFile(dos_path) ? "cannot be opened" : "is not a regular file");
  std::string problem;
  const std::optional<std::string> text = ReadCapped(*in, problem);
  if (!text) return LeftOut(problem);
  DosboxFile file;
  if (auto fault = ReadDosboxSettings(*text, file.settings)) {
    file.state = DosboxFileState::kLeftOut;
    file.fault = std::move(*fault);
    return file;
  }
  file.state = DosboxFileState::kUsed;
  return file;
}

DosboxSettings CatalogueDosboxSettings(Dos& dos, const Text& catalogue_folder, const Text& start_file,
                                       std::vector<std::string>& warnings) {
  const Text collection = InDosFolder(catalogue_folder, kCollectionDosboxFile);
  const Text program = ProgramDosboxFile(start_file);
  std::vector<Text> paths = {collection};
  // DOSBOX.COM in the catalogue's folder has the collection's file as its own.
  const auto collection_identity = dos.IdentityOf(collection);
  // Read twice, one file would have its autoexec commands run twice, as merging appends them.
  // Without a collection file there is no identity to compare, and the program's path is always
  // added.
  if (!collection_identity || dos.IdentityOf(program) != collection_identity) paths.push_back(program);

  DosboxSettings merged;
  for (const Text& path : paths) {
    const DosboxFile file = ReadDosboxFile(dos, path);
    if (file.state == DosboxFileState::kUsed) MergeDosboxSettings(merged, file.settings);
    if (file.state == DosboxFileState::kLeftOut) warnings.push_back(Warning(path, file.fault));
  }
  return merged;
}

}  // namespace vek
