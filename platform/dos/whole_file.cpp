/*
 * Gathers a file's blocks into one string, and replaces a file in three steps that must follow in
 * order: begin, write, commit.
 */
#include "platform/dos/whole_file.h"

#include <memory>

#include "platform/dos/file_blocks.h"

namespace vek {

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  const std::unique_ptr<FileBlocks> file = FileBlocks::Open(path, error);
  if (file == nullptr) return false;
  // Cleared only after the open succeeds, so a failed open leaves the caller's old content.
  bytes.clear();
  return file->ReadEach([&](std::string_view block) { bytes.append(block); }, error);
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes, const ReplaceRules& rules,
                      std::string& error) {
  ReplaceRefusal refusal;
  const std::unique_ptr<FileReplacement> replacement = FileReplacement::Begin(path, rules, refusal);
  if (replacement == nullptr) {
    error = refusal.reason;
    return false;
  }
  // A failed Write short-circuits, so Commit is not reached.
  return replacement->Write(bytes, error) && replacement->Commit(error);
}

}  // namespace vek
