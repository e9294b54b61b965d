/*
 * Holds the source tree to its layering table from several sides. A parameterised test puts
 * hand-picked includes to IncludeFault and compares the answers. Two more tests scan the real
 * sources through IncludesOfTree: one asks IncludeFault about each include found, the other
 * gathers the folder pairs of the quoted ones and asks AllowancesUnmade which allowances nothing
 * uses. The last test leaves the sources alone and reads the link lists the build hands in as
 * macros.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "include_rules.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

struct IncludeCase {
  const char* file;
  const char* header;
  bool angle;
  const char* fault;  // a part of the fault, "" when the include is allowed
};

class IncludeRules : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRules, AllowOnlyWhatTheLayeringAllows) {
  const IncludeCase& c = GetParam();
  const std::string fault = IncludeFault(c.file, c.header, c.angle);
  // An allowed include has to be compared whole: find("") succeeds at 0 in any string, so the
  // search below would let every fault pass.
  if (std::string(c.fault).empty()) {
    EXPECT_EQ(fault, "") << c.file << " including " << c.header;
  } else {
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.file << " including " << c.header << ": " << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRules,
    testing::Values(IncludeCase{"shell/shell.cpp", "screens/ui.h", false, ""},
                    IncludeCase{"screens/ui.h", "shell/colour_scheme.h", false, "screens may not include shell"},
                    IncludeCase{"catalogue/tables.h", "launch/start_program.h", false, "may not include launch"},
                    IncludeCase{"platform/kit/kit.h", "catalogue/tables.h", false, "may not include catalogue"},
                    IncludeCase{"platform/dos/dos.h", "platform/kit/types.h", false, "may not include platform/kit"},
                    IncludeCase{"platform/host/spawn.cpp", "platform/kit/kit.h", false, "may not include platform/kit"},
                    IncludeCase{"platform/term/terminal_restore.cpp", "platform/run/run.h", false,
                                "may not include platform/run"},
                    IncludeCase{"tools/vekconv/main.cpp", "platform/term/cp437.h", false,
                                "may not include platform/term"},
                    IncludeCase{"tools/vekcheck/encoding_checks.cpp", "tools/vekconv/conversion.h", false,
                                "may not include tools/vekconv"},
                    IncludeCase{"platform/term/curses/curses_terminal.cpp", "curses.h", true, ""},
                    IncludeCase{"platform/term/terminal_description.cpp", "term.h", true, ""},
                    IncludeCase{"platform/term/terminal_session.cpp", "curses.h", true, "includes curses"},
                    IncludeCase{"platform/term/keys/key_decoding.cpp", "term.h", true, "includes curses"},
                    IncludeCase{"launch/start_program.cpp", "unistd.h", true, "system header"},
                    IncludeCase{"screens/ui.h", "sys/ioctl.h", true, "system header"},
                    IncludeCase{"shell/shell.cpp", "vector", true, ""},
                    IncludeCase{"app/main.cpp", "version.h", false, ""},
                    IncludeCase{"newfolder/thing.cpp", "platform/base/types.h", false, "no place in the layering"}));

// Every include of the shell, its tools and its platform, as the file, its line
// number, the line, and the folder it comes from and goes to.
struct TreeInclude {
  std::string file;
  int number;
  std::string line;
  std::string header;
  bool angle;
};

// Reads lines as they stand, without preprocessing: an include in an inactive #if branch counts,
// one behind // does not, since only blanks may come before the #.
std::vector<TreeInclude> IncludesOfTree(const fs::path& top) {
  // Group 1 is the opening delimiter, group 2 the name: #include "screens/ui.h" gives the quote
  // and screens/ui.h.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<TreeInclude> includes;
  // The tests folder is not among the roots, so what the tests include is not held to the table.
  for (const char* root : {"app", "shell", "screens", "launch", "catalogue", "platform", "tools"}) {
    // recursive_directory_iterator throws on a folder that does not exist; a missing root is
    // passed over instead.
    if (!fs::exists(top / root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top / root)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
      // Relative to top and with forward slashes, the form the table's folders are written in:
      // shell/shell.cpp.
      const std::string file = fs::relative(path, top).generic_string();
      std::ifstream in(path);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) continue;
        includes.push_back({file, number, line, match[2].str(), match[1].str() == "<"});
      }
    }
  }
  return includes;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::ostringstream listed;
  for (const std::string& line : lines) listed << line << "\n";
  return listed.str();
}

TEST(Layering, EveryIncludeOfTheTreeKeepsToIt) {
  // Faults are gathered first and judged once, so that a single run lists every misplaced include
  // as file:number: line: fault.
  std::vector<std::string> faults;
  for (const TreeInclude& include : IncludesOfTree(VEKSHELL_SOURCE_DIR)) {
    const std::string fault = IncludeFault(include.file, include.header, include.angle);
    if (!fault.empty()) faults.push_back(include.file + ":" + std::to_string(include.number) + ": " + include.line + ": " + fault);
  }
  EXPECT_TRUE(faults.empty()) << Listed(faults);
}

TEST(Layering, AllowsNoIncludeTheTreeDoesNotMake) {
  std::set<std::pair<std::string, std::string>> made;
  for (const TreeInclude& include : IncludesOfTree(VEKSHELL_SOURCE_DIR)) {
    // Only quoted includes make pairs, and the set folds repeated ones: however many files of
    // shell include from screens, the pair (shell, screens) is there once.
    if (!include.angle) made.insert({FolderOf(include.file), FolderOf(include.header)});
  }
  const std::vector<std::string> unmade = AllowancesUnmade(made);
  EXPECT_TRUE(unmade.empty()) << "allowed, but made by no include:\n" << Listed(unmade);
}

// Cuts at commas. "a,b," gives a and b, an empty list gives no items, but an empty item between
// two commas is kept.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

TEST(Layering, TheToolsLinkNoTerminalLibraryAndNoCurses) {
  // The first pair names its type so that the type of the list can be deduced; the second is built
  // to fit it.
  for (const auto& [tool, list] : {std::pair{"vekconv", VEKCONV_LINKS}, {"vekcheck", VEKCHECK_LINKS}}) {
    const std::vector<std::string> links = Split(list);
    // The list is read from the build: a tool that links nothing of the project
    // would mean it was read wrong.
    EXPECT_NE(std::find(links.begin(), links.end(), "vek_text"), links.end()) << tool << " links " << list;
    // Names are compared whole, so a library whose name merely contains one of these two does not
    // count.
    for (const std::string& link : links) {
      EXPECT_NE(link, "vek_term") << tool << " links " << list;
      EXPECT_NE(link, "curses") << tool << " links " << list;
    }
  }
}

}  // namespace
}  // namespace vek
