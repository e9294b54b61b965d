#pragma once
// The files the check opens or looks for, known by what they are on the disk
// (links followed), so that the page vekcheck writes is never one of them.

#include <algorithm>
#include <vector>

#include "tools/vekcheck/forwarding_dos.h"

namespace vek {

class FilesRead : public ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;

  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override {
    Note(dos_name);
    return folder_.OpenBytes(dos_name);
  }
  bool IsPlainFile(const Text& dos_path) override {
    Note(dos_path);
    return folder_.IsPlainFile(dos_path);
  }
  bool Holds(const FileIdentity& file) const {
    return std::find(files_.begin(), files_.end(), file) != files_.end();
  }

 private:
  void Note(const Text& dos_name) {
    const std::optional<FileIdentity> file = folder_.IdentityOf(dos_name);
    if (file && !Holds(*file)) files_.push_back(*file);
  }

  std::vector<FileIdentity> files_;
};

}  // namespace vek
