#pragma once
// Opening the shell's own files (catalogue files, documents) by their DOS name in
// the current directory, without regard to case.

#include <memory>
#include <optional>

#include "platform/base/types.h"
#include "platform/dos/byte_stream.h"

namespace vek {

class FileSource {
 public:
  virtual ~FileSource() = default;
  // The file for reading in blocks, or nullptr when it cannot be opened for reading
  // (missing, a directory, not a regular file, no permission).
  virtual std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) = 0;
  // Which file the name stands for; nothing when that cannot be told.
  virtual std::optional<FileIdentity> IdentityOf(const Text& /*dos_name*/) { return std::nullopt; }
};

}  // namespace vek
