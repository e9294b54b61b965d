#pragma once
// A temporary folder for a test's own catalogue files, removed with the test.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace vek::testing {

// A DOS text file: CP437 bytes, lines ending in CR LF.
inline void WriteDosFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
}

class CatalogueFolder {
 public:
  // Named for the process and the running test, so tests in parallel never share one.
  explicit CatalogueFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~CatalogueFolder() { std::filesystem::remove_all(path_); }
  CatalogueFolder(const CatalogueFolder&) = delete;
  CatalogueFolder& operator=(const CatalogueFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // A session that starts the shell in this folder.
  SessionOptions Options() const {
    SessionOptions options;
    options.folder = path_;
    return options;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vek::testing
