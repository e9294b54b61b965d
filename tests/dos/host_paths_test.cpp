// The POSIX path calls against std::filesystem, which the shell used before and
// whose answers its rules were written for.
#include "platform/dos/host_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Paths only the text matters for. Paths made of separators alone are left out:
// the C++ library keeps "//" as it is where the rule (and this code) gives "/".
const char* const kLexicalCases[] = {
    "",       ".",        "..",     "a",         "a/",      "/a",      "/a/",     "a/b",      "a//b",
    "a///b/", "./a",      "a/.",    "a/./",      "a/./b",   "a/..",    "a/../",   "a/../..",  "../a/..",
    "/..",    "/../a",    "/a/..",  "/a/../..",  "a/b/..",  "a/b/../", "../..",   "../../a",  ".././a/.",
    "//a",    "//a//b//", "/./",    "a/b/c/../../d", "x.y/..z/.", "a\\b/..", "...", "a/.../..", "/a/b/./../c/",
};

// The expected text comes from the library and not from a written list, which also covers its less
// obvious answers: "a/b/.." becomes "a/" with the separator kept, and "a/.." becomes ".".
TEST(HostPathsText, NormalisesAsTheLibraryDoes) {
  for (const char* path : kLexicalCases) {
    EXPECT_EQ(LexicallyNormal(path), fs::path(path).lexically_normal().string()) << '"' << path << '"';
  }
  EXPECT_EQ(LexicallyNormal("//"), "/");
}

TEST(HostPathsText, FindsTheParentAsTheLibraryDoes) {
  for (const char* path : kLexicalCases) {
    EXPECT_EQ(ParentFolder(path), fs::path(path).parent_path().string()) << '"' << path << '"';
  }
  // The root is its own parent, so a loop that climbs with ParentFolder must also stop when the
  // path no longer changes. A relative "a" has an empty parent instead.
  EXPECT_EQ(ParentFolder("/"), "/");
}

// The root counts as an element and a trailing separator adds an empty one, so "/a/" splits into
// "/", "a" and an empty text.
TEST(HostPathsText, SplitsIntoTheLibrarysElements) {
  for (const char* path : kLexicalCases) {
    std::vector<std::string> expected;
    for (const fs::path& element : fs::path(path)) expected.push_back(element.string());
    EXPECT_EQ(PathElements(path), expected) << '"' << path << '"';
  }
}

// An absolute name replaces the folder, so "a" and "/b" give "/b". An empty name adds a separator,
// giving "a/", and the backslash in "b\c" is an ordinary character.
TEST(HostPathsText, JoinsAsTheLibraryDoes) {
  for (const char* folder : {"", "a", "a/", "/", "/a", "/a/"}) {
    for (const char* name : {"", "b", "b/", "/b", "b\\c", "..", "."}) {
      EXPECT_EQ(JoinPath(folder, name), (fs::path(folder) / name).string()) << '"' << folder << "\" \"" << name << '"';
    }
  }
}

// A tree of links beside plain folders and files:
//   dir/sub/  dir/file  to_dir -> <tree>/dir  relative -> dir/sub  dangling -> <tree>/nowhere
//   loop -> loop  fifo
class HostPathsTree : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vek-paths-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable string, and
    // pattern holds the real folder afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The tree's own name may pass through links (a TMPDIR that is one).
    tree_ = fs::canonical(pattern).string();
    fs::create_directories(At("dir/sub"));
    std::ofstream(At("dir/file")) << "x";
    fs::create_directory_symlink(At("dir"), At("to_dir"));
    // The target is relative and is resolved from the folder that holds the link, not from the
    // working directory.
    fs::create_directory_symlink("dir/sub", At("relative"));
    fs::create_symlink(At("nowhere"), At("dangling"));
    // The link leads to itself, so following it fails with ELOOP.
    fs::create_symlink(At("loop"), At("loop"));
    ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  }
  void TearDown() override {
    // Tests move the working directory into the tree, so it is restored before the tree is
    // deleted.
    fs::current_path(saved_cwd_);
    fs::remove_all(tree_);
  }

  // Joins as plain text, so dots and trailing separators reach the function under test unchanged,
  // and an empty name gives the tree with a separator at its end.
  std::string At(const std::string& name) const { return tree_ + "/" + name; }

  fs::path saved_cwd_;
  std::string tree_;
};

// What the library answers, nothing where it reports an error.
std::optional<std::string> LibraryWeaklyCanonical(const std::string& path) {
  // The overload with an error code does not throw for a failed lookup, so failure can be compared
  // as an empty value.
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return std::nullopt;
  return resolved.string();
}

// Every part must exist here, while the weak form accepts a missing tail: "dir/new" has an answer
// there and none here.
std::optional<std::string> LibraryCanonical(const std::string& path) {
  std::error_code error;
  const fs::path resolved = fs::canonical(path, error);
  if (error) return std::nullopt;
  return resolved.string();
}

// The cases with ".." behind a link show that links are followed before going up. "relative/.." is
// dir, the parent of dir/sub, where working on the text alone would give the tree itself.
const char* const kTreeCases[] = {
    "",         "dir",           "dir/",         "dir/sub/..",   "dir/file",       "dir/file/",
    "dir/file/x", "dir/new",     "dir/new/",     "dir/new/../x", "new/a/../b",     "to_dir",
    "to_dir/..", "to_dir/sub",   "to_dir/new/.", "relative/..",  "relative/../new", "dangling",
    "dangling/x", "loop",        "loop/x",       "fifo",         "./dir/./sub",    "dir/../../x",
};

TEST_F(HostPathsTree, ResolvesAbsolutePathsAsTheLibraryDoes) {
  for (const char* name : kTreeCases) {
    const std::string path = At(name);
    EXPECT_EQ(WeaklyCanonicalPath(path), LibraryWeaklyCanonical(path)) << path;
    EXPECT_EQ(CanonicalPath(path), LibraryCanonical(path)) << path;
  }
}

TEST_F(HostPathsTree, ResolvesRelativePathsAsTheLibraryDoes) {
  fs::current_path(At("dir"));
  for (const char* name : kTreeCases) {
    // From inside dir, "../" leads back to the tree, so these paths reach the same entries as the
    // absolute ones. The bare names are looked up in dir, where names such as to_dir do not exist,
    // which covers relative paths without a target.
    const std::string path = std::string("../") + name;
    EXPECT_EQ(WeaklyCanonicalPath(path), LibraryWeaklyCanonical(path)) << path;
    EXPECT_EQ(WeaklyCanonicalPath(name), LibraryWeaklyCanonical(name)) << name;
    EXPECT_EQ(CanonicalPath(name), LibraryCanonical(name)) << name;
  }
}

TEST_F(HostPathsTree, ResolvesAgainstTheCurrentFolder) {
  // Entered through a link, yet the current folder is reported by its real path, dir/sub.
  fs::current_path(At("relative"));
  EXPECT_EQ(CurrentFolder(), fs::current_path().string());
  // The folder is merely put in front: ".." stays in the text, an absolute path is returned as it
  // is, and an empty one stays empty.
  EXPECT_EQ(AbsolutePath("x/../y"), (fs::current_path() / "x/../y").string());
  EXPECT_EQ(AbsolutePath("/x/./y"), "/x/./y");
  EXPECT_EQ(AbsolutePath(""), "");
}

// The first two questions follow links, so to_dir counts as a directory and the dangling link as
// neither kind. The third looks at the entry itself and finds both dangling and loop.
TEST_F(HostPathsTree, TellsKindsAsTheLibraryDoes) {
  for (const char* name : {"dir", "dir/file", "to_dir", "relative", "dangling", "loop", "fifo", "missing"}) {
    const std::string path = At(name);
    std::error_code error;
    EXPECT_EQ(IsHostDirectory(path), fs::is_directory(path, error)) << name;
    EXPECT_EQ(IsHostRegularFile(path), fs::is_regular_file(path, error)) << name;
    EXPECT_EQ(ExistsWithoutFollowing(path), fs::exists(fs::symlink_status(path, error))) << name;
  }
  EXPECT_TRUE(ExistsWithoutFollowing(At("dangling")));
  EXPECT_FALSE(IsHostRegularFile(At("fifo")));
}

// Collected in a set because a folder lists its entries in no fixed order.
std::set<std::pair<std::string, bool>> Listing(const std::string& folder) {
  std::set<std::pair<std::string, bool>> entries;
  const int error = VisitFolder(folder, [&](const FolderEntry& entry) {
    entries.emplace(entry.name, entry.directory);
    return true;
  });
  // EXPECT is used because ASSERT returns without a value, which this function's return type does
  // not allow.
  EXPECT_EQ(error, 0) << folder;
  return entries;
}

TEST_F(HostPathsTree, ListsEntriesWithOddNamesAndFollowsLinksForTheirKind) {
  // These names must come back byte for byte, including a line break, wildcard characters and two
  // bytes that are not valid UTF-8.
  const std::vector<std::string> odd = {"a\\b", " lead", "-dash", ".hidden", "new\nline", "\xff\x80", "*?"};
  for (const std::string& name : odd) std::ofstream(At(name)) << "x";
  fs::create_directory(At("Folder\\With\\Backslashes"));
  std::set<std::pair<std::string, bool>> expected;
  for (const fs::directory_entry& entry : fs::directory_iterator(tree_)) {
    std::error_code error;  // the loop link cannot be followed
    expected.emplace(entry.path().filename().string(), entry.is_directory(error));
  }
  EXPECT_EQ(Listing(tree_), expected);
  EXPECT_TRUE(Listing(tree_).contains({"to_dir", true}));
  EXPECT_TRUE(Listing(tree_).contains({"dangling", false}));
  EXPECT_TRUE(Listing(tree_).contains({"Folder\\With\\Backslashes", true}));
}

TEST_F(HostPathsTree, StopsListingWhenAsked) {
  int visited = 0;
  // The visitor returns true at the first entry, as 1 is below 2, and false at the second. Being
  // asked to stop is not an error, so the result is still 0.
  EXPECT_EQ(VisitFolder(tree_, [&](const FolderEntry&) { return ++visited < 2; }), 0);
  EXPECT_EQ(visited, 2);
}

TEST_F(HostPathsTree, ReportsWhyAFolderCannotBeListed) {
  // The visitor must not be called when the folder cannot be listed, so a call is itself a
  // failure.
  const auto never = [](const FolderEntry&) {
    ADD_FAILURE();
    return true;
  };
  EXPECT_EQ(VisitFolder(At("missing"), never), ENOENT);
  EXPECT_EQ(VisitFolder(At("dir/file"), never), ENOTDIR);
  // The answer has to come without waiting for a writer, which an ordinary open of the fifo would
  // do.
  EXPECT_EQ(VisitFolder(At("fifo"), never), ENOTDIR);
  EXPECT_EQ(VisitFolder(At("loop"), never), ELOOP);
}

// Links out of the tree are placed both at the top and one folder down, so the rule is checked in
// the recursion too. Following one of them would delete dir/sub or dir/file, which are looked for
// at the end.
TEST_F(HostPathsTree, RemovesATreeButNothingItsLinksLeadTo) {
  const std::string doomed = At("doomed");
  fs::create_directories(doomed + "/deep/deeper");
  std::ofstream(doomed + "/deep/deeper/file") << "x";
  std::ofstream(doomed + "/a\\b") << "x";
  std::ofstream(doomed + "/deep/.hidden") << "x";
  fs::create_directory_symlink(At("dir"), doomed + "/outside");
  fs::create_directory_symlink(At("dir"), doomed + "/deep/outside_too");
  fs::create_symlink(At("dir/file"), doomed + "/file_outside");
  fs::create_symlink(At("nowhere"), doomed + "/dangling");
  ASSERT_EQ(mkfifo((doomed + "/fifo").c_str(), 0600), 0);

  EXPECT_TRUE(RemoveTree(doomed));
  EXPECT_FALSE(ExistsWithoutFollowing(doomed));
  EXPECT_TRUE(fs::is_directory(At("dir/sub")));
  EXPECT_TRUE(fs::is_regular_file(At("dir/file")));
}

// The same rule holds when the path given is itself a link to a folder. A single file is accepted
// as well.
TEST_F(HostPathsTree, RemovesALinkItselfNotWhatItLeadsTo) {
  EXPECT_TRUE(RemoveTree(At("to_dir")));
  EXPECT_FALSE(ExistsWithoutFollowing(At("to_dir")));
  EXPECT_TRUE(fs::is_directory(At("dir/sub")));
  EXPECT_TRUE(RemoveTree(At("dir/file")));
  EXPECT_FALSE(ExistsWithoutFollowing(At("dir/file")));
}

// Nothing to remove counts as success, so removing a tree a second time reports no failure.
TEST_F(HostPathsTree, FindsNothingToRemoveWhereNothingIs) { EXPECT_TRUE(RemoveTree(At("missing"))); }

}  // namespace
}  // namespace vek
