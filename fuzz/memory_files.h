#pragma once
// A file source holding one file in memory, for feeding fuzz input to the readers.
#include "platform/dos/file_source.h"

namespace vek {

class MemoryFiles : public FileSource {
 public:
  MemoryFiles(const char* name, const std::uint8_t* data, std::size_t size)
      : name_(name), bytes_(reinterpret_cast<const char*>(data), size) {}
  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override {
    if (dos_name != name_) return nullptr;
    return std::make_unique<MemoryBytes>(bytes_);
  }

 private:
  Text name_;
  std::string bytes_;
};

// Counts the events so the observer paths run too.
struct CountingObserver : CatalogueObserver {
  void OnCatalogueEvent(const CatalogueEvent& event) override {
    events += 1;
    if (event.line.size() > 255) __builtin_trap();
    (void)DescribeCatalogueEvent(event);
  }
  long events = 0;
};

}  // namespace vek
