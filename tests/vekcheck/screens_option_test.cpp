// vekcheck --screens as a user runs it: the page is written where it is named, and
// a page that cannot be written is said so.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "catalogue_folder.h"

namespace vek {
namespace {

// Built by appending: GCC 12 at -O3 takes "literal" + std::string&& for an
// overlapping copy (-Wrestrict).
std::string InQuotes(const std::string& text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

int RunVekcheck(const std::filesystem::path& working_directory, const std::string& arguments) {
  std::string command = "cd ";
  command += InQuotes(working_directory.string());
  // A run that hangs is ended, and its status (124) fails the test.
  command += " && timeout 20 " + InQuotes(VEKCHECK_BINARY) + " ";
  command += arguments;
  command += " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A relative name is taken from where vekcheck was started, not from the catalogue
// folder it reads.
TEST(ScreensOption, RelativePageIsWrittenWhereVekcheckRuns) {
  CatalogueFolder catalogue;
  CatalogueFolder elsewhere;
  EXPECT_EQ(RunVekcheck(elsewhere.path(), "--screens page.html " + InQuotes(catalogue.path().string())), 0);
  EXPECT_TRUE(std::filesystem::exists(elsewhere.path() / "page.html"));
  EXPECT_FALSE(std::filesystem::exists(catalogue.path() / "page.html"));
  std::ifstream page(elsewhere.path() / "page.html");
  std::string first;
  std::getline(page, first);
  EXPECT_EQ(first, "<!DOCTYPE html>");
}

TEST(ScreensOption, UsageAndUnwritablePageExitWithThree) {
  CatalogueFolder catalogue;
  const std::string folder = InQuotes(catalogue.path().string());
  EXPECT_EQ(RunVekcheck(catalogue.path(), "--screens"), 3);
  EXPECT_EQ(RunVekcheck(catalogue.path(), "--screens '' " + folder), 3);
  EXPECT_EQ(RunVekcheck(catalogue.path(), "--screens no-such-folder/page.html " + folder), 3);
  EXPECT_FALSE(std::filesystem::exists(catalogue.path() / "no-such-folder"));
}

}  // namespace
}  // namespace vek
