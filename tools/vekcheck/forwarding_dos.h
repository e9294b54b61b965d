#pragma once
// DOS services handed on to another DOS layer, for a layer of the check that
// changes or watches a few of them and leaves the rest as they are.

#include "platform/dos/dos.h"

namespace vek {

class ForwardingDos : public Dos {
 public:
  explicit ForwardingDos(Dos& folder) : folder_(folder) {}

  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override {
    return folder_.OpenBytes(dos_name);
  }
  std::optional<FileIdentity> IdentityOf(const Text& dos_name) override {
    return folder_.IdentityOf(dos_name);
  }
  int CurrentDrive() const override { return folder_.CurrentDrive(); }
  Text CurrentDirectory() const override { return folder_.CurrentDirectory(); }
  int ChangeDirectory(const Text& path) override { return folder_.ChangeDirectory(path); }
  int FindFirst(const Text& path, Byte attributes) override {
    return folder_.FindFirst(path, attributes);
  }
  std::int64_t FreeSpace(int drive) override { return folder_.FreeSpace(drive); }
  std::optional<std::string> HostPath(const Text& dos_path) override {
    return folder_.HostPath(dos_path);
  }
  bool IsPlainFile(const Text& dos_path) override { return folder_.IsPlainFile(dos_path); }
  DirectoryMark MarkDirectory() const override { return folder_.MarkDirectory(); }
  int ReturnToDirectory(const DirectoryMark& mark) override {
    return folder_.ReturnToDirectory(mark);
  }
  std::vector<DriveState> Drives() const override { return folder_.Drives(); }

 protected:
  Dos& folder_;
};

}  // namespace vek
