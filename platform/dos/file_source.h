#pragma once
// Opening the shell's own files (catalogue files, documents) by their DOS name in
// the current directory, without regard to case.

#include <istream>
#include <memory>
#include <optional>

#include "platform/dos/byte_stream.h"
#include "platform/kit/types.h"

namespace vek {

class FileSource {
 public:
  virtual ~FileSource() = default;
  // An open binary stream, or nullptr when the file cannot be opened for reading
  // (missing, a directory, no permission).
  virtual std::unique_ptr<std::istream> OpenForReading(const Text& dos_name) = 0;
  // The same file for reading in blocks; what the shell itself reads through. A
  // source of its own files reads them without streams.
  virtual std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) {
    std::unique_ptr<std::istream> stream = OpenForReading(dos_name);
    if (stream == nullptr) return nullptr;
    return std::make_unique<IstreamBytes>(std::move(stream));
  }
  // Which file the name stands for; nothing when that cannot be told.
  virtual std::optional<FileIdentity> IdentityOf(const Text& /*dos_name*/) { return std::nullopt; }
};

}  // namespace vek
