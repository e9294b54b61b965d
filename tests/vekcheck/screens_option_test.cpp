// vekcheck --screens as a user runs it: the page is written where it is named, and
// a page that cannot be written is said so.

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue_folder.h"
#include "shell_quoted.h"
#include "tests/support/program_run.h"

namespace vek {
namespace {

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

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The page is never written over a file the check reads (under any of its names)
// nor into a FIFO, a folder or a link that leads nowhere: each is refused before
// anything is written, and every file stays as it was.
TEST(ScreensOption, ThePageNeverTakesTheCatalogueOrASpecialFile) {
  CatalogueFolder catalogue;
  const std::filesystem::path& folder = catalogue.path();
  ASSERT_EQ(::mkfifo((folder / "PIPE").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "SUB");
  std::filesystem::create_hard_link(folder / "TEST.PRG", folder / "OTHER.NAME");
  std::filesystem::create_symlink("NOWHERE", folder / "DANGLING");
  const std::vector<std::string> names = Names(folder);
  std::map<std::string, std::string> before;
  for (const char* file : {"GLOBAL.VEK", "TEST.MSG", "TEST.PRG", "TEST.SEC", "CHESS.SH"}) {
    before[file] = ReadAll(folder / file);
  }
  struct Case {
    const char* page;
    const char* reason;
  };
  for (const Case& c : {Case{"GLOBAL.VEK", "a file of the catalogue"},
                        Case{"TEST.MSG", "a file of the catalogue"},
                        Case{"SUB/../TEST.SEC", "a file of the catalogue"},
                        Case{"OTHER.NAME", "a file of the catalogue"},
                        Case{"CHESS.SH", "a file of the catalogue"},
                        Case{"PIPE", "not a regular file"},
                        Case{"SUB", "not a regular file"},
                        Case{"DANGLING", "a link that leads nowhere"}}) {
    const std::string page = c.page;
    const ProgramRun run = RunProgram(VEKCHECK_BINARY, {"--screens", page, "."},
                                      InDirectory(folder.string()), std::chrono::seconds(60));
    EXPECT_FALSE(run.timed_out) << page;
    EXPECT_EQ(run.status, 3) << page << ": " << run.err;
    EXPECT_NE(run.err.find("vekcheck: " + page + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << page << ": " << run.err;
    EXPECT_EQ(Names(folder), names) << page;
    for (const auto& [file, bytes] : before) EXPECT_EQ(ReadAll(folder / file), bytes) << page << " " << file;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "PIPE"));
}

// A page that cannot be written whole leaves the old page as it was: the new one
// is written beside it and takes its place only when complete.
TEST(ScreensOption, AFailedWriteKeepsTheOldPage) {
  CatalogueFolder catalogue;
  CatalogueFolder elsewhere;
  const std::filesystem::path old_page = elsewhere.path() / "page.html";
  { std::ofstream(old_page, std::ios::binary) << "the old page"; }
  const std::vector<std::string> names = Names(elsewhere.path());
  RunSetup small_files = InDirectory(elsewhere.path().string());
  small_files.file_size = 4096;  // the page of the screens is far larger
  const ProgramRun run = RunProgram(VEKCHECK_BINARY, {"--screens", "page.html", catalogue.path().string()},
                                    small_files, std::chrono::seconds(60));
  EXPECT_FALSE(run.timed_out);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(ReadAll(old_page), "the old page");
  EXPECT_EQ(Names(elsewhere.path()), names);
}

// Options as command-line programs take them: an unknown one is named, with the
// usage line, before anything is read; -C DIR reads the other names from DIR.
TEST(CommandLine, UnknownOptionsAreNamedAndDirectoryIsWhereNamesStart) {
  CatalogueFolder catalogue;
  CatalogueFolder elsewhere;
  const std::string folder = catalogue.path().string();
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;
  };
  for (const Case& c : {Case{{"--bogus", folder}, "vekcheck: unknown option --bogus\n"},
                        Case{{"-x"}, "vekcheck: unknown option -x\n"},
                        Case{{folder, folder}, "is one too many"},
                        Case{{"-C"}, "-C needs the name of a folder"},
                        Case{{"--screens"}, "--screens needs the name of the page"}}) {
    const ProgramRun run = RunProgram(VEKCHECK_BINARY, c.arguments, InDirectory(elsewhere.path().string()));
    EXPECT_EQ(run.status, 3) << c.problem;
    EXPECT_EQ(run.out, "") << c.problem;
    EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: vekcheck"), std::string::npos) << run.err;
  }
  for (const char* option : {"-C", "--directory"}) {
    const ProgramRun run =
        RunProgram(VEKCHECK_BINARY, {option, folder, "--screens", "page.html"}, InDirectory(elsewhere.path().string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(catalogue.path() / "page.html")) << option;
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "page.html")) << option;
    std::filesystem::remove(catalogue.path() / "page.html");
  }
  for (const char* option : {"--help", "-h", "--version"}) {
    const ProgramRun run = RunProgram(VEKCHECK_BINARY, {option});
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_NE(run.out.find(option[2] == 'v' ? "vekcheck " : "Usage: vekcheck"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace vek
