#pragma once
// The demo catalogue as shipped (the files git tracks, listed when the build was
// configured), copied for a test that runs the shell on it: whatever a run of the
// demo left in its folder is not copied, and the test never writes there.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace vek::testing {

inline void CopyShippedDemo(const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  std::ifstream list(VEKSHELL_DEMO_FILES);
  int copied = 0;
  for (std::string name; std::getline(list, name);) {
    if (name.empty()) continue;
    const fs::path target = to / name;
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(VEKSHELL_DEMO_SOURCE) / name, target, fs::copy_options::overwrite_existing);
    ++copied;
  }
  if (copied == 0) ADD_FAILURE() << "no demo file listed in " << VEKSHELL_DEMO_FILES;
}

// A copy of the shipped demo in a temporary folder of the test's own, removed with it.
class ShippedDemoFolder {
 public:
  ShippedDemoFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vek-demo-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests are named Suite/Test/N
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    CopyShippedDemo(path_);
  }
  ~ShippedDemoFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ShippedDemoFolder(const ShippedDemoFolder&) = delete;
  ShippedDemoFolder& operator=(const ShippedDemoFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vek::testing
