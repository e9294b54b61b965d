#pragma once
// A catalogue folder on disk for one test: a complete, clean catalogue with one set,
// which each test then breaks in one place.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/vekcheck/report.h"

namespace vek {

class CatalogueFolder {
 public:
  CatalogueFolder();
  ~CatalogueFolder();
  CatalogueFolder(const CatalogueFolder&) = delete;
  CatalogueFolder& operator=(const CatalogueFolder&) = delete;

  // Lines are written with CR LF ends; bytes are kept as they are.
  void Write(const std::string& name, const std::vector<std::string>& lines);
  void WriteBytes(const std::string& name, const std::string& bytes);
  // Adds one line at the end; returns its line number.
  int Append(const std::string& name, const std::string& line);
  void Remove(const std::string& name);
  int LineCount(const std::string& name) const;

  // The message file as the clean catalogue has it, without the messages listed.
  static std::vector<std::string> MessageLines(const std::vector<int>& left_out = {});

  const std::filesystem::path& path() const { return path_; }

  // Runs the check on the folder, its report kept as vekcheck keeps it without --screens.
  CheckReport Check() const;

 private:
  std::filesystem::path path_;
};

}  // namespace vek
