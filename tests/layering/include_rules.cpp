/*
 * Decides whether one source file may include one header, using a table of folders and the folders
 * each may reach. IncludeFault cuts both paths down to their folders with FolderOf, looks up the
 * including side and returns a sentence about the fault, or an empty string when there is none.
 * AllowancesUnmade reads the same table the other way round and lists the permissions that no
 * include has used, so the table can be kept as narrow as the code needs.
 */
#include "include_rules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vek {
namespace {

// The list holds direct permissions only: that shell may include launch, and launch may include
// screens, gives shell nothing by itself. A folder's own headers need no entry.
struct FolderRule {
  const char* folder;
  bool above_platform;  // may include no curses, POSIX or Linux header
  std::vector<std::string_view> may_include;
};

// app -> shell -> screens, launch, catalogue -> platform. Inside platform/ the
// file services and the runner need no screen kit, the terminal no runner; the
// tools reach no terminal back end.
const std::array<FolderRule, 17>& Rules() {
  // The table is built on the first call and lives until the program ends, so pointers to its rows
  // stay good. The 17 must match the rows: a row too few would leave an entry with a null folder
  // name, which the comparison in RuleFor cannot take.
  static const std::array<FolderRule, 17> rules = {{
      {"app", true, {"shell", "platform/kit", "platform/term", "platform/dos", "platform/dosbox", "platform/run",
                     "platform/ports", "platform/host", "platform/text", "platform/base", "version.h"}},
      {"shell", true, {"screens", "launch", "catalogue", "platform/dos", "platform/ports", "platform/text",
                       "platform/base"}},
      {"launch", true, {"screens", "catalogue", "platform/dos", "platform/ports", "platform/base"}},
      {"screens", true, {"catalogue", "platform/kit", "platform/base"}},
      {"catalogue", true, {"platform/dos", "platform/text", "platform/base"}},
      {"tools/vekcheck", true, {"shell", "screens", "launch", "catalogue", "platform/kit",
                                "platform/dos", "platform/dosbox", "platform/ports", "platform/text",
                                "platform/base", "version.h"}},
      {"tools/vekconv", true, {"platform/dos", "platform/text", "platform/base", "version.h"}},
      {"platform/kit", false, {"platform/base"}},
      {"platform/term", false, {"platform/kit", "platform/host", "platform/text", "platform/base"}},
      {"platform/dos", false, {"platform/base"}},
      {"platform/dosbox", false, {"platform/dos", "platform/host", "platform/base"}},
      {"platform/run", false, {"platform/dosbox", "platform/dos", "platform/host", "platform/base"}},
      {"platform/ports", false, {"platform/dos", "platform/host", "platform/base"}},
      {"platform/host", false, {"platform/base"}},
      {"platform/text", false, {"platform/base"}},
      {"platform/base", false, {}},
      {"version.h", false, {}},
  }};
  return rules;
}

// The name must match exactly, so callers pass what FolderOf returns; null means the folder has no
// row.
const FolderRule* RuleFor(std::string_view folder) {
  for (const FolderRule& rule : Rules()) {
    if (folder == rule.folder) return &rule;
  }
  return nullptr;
}

// <cstdio> is the C++ library; <unistd.h>, <sys/ioctl.h> and <curses.h> are the system's.
bool IsSystemHeader(std::string_view header) {
  // A slash or a ".h" ending marks the header, so <stdio.h> counts as a system header where
  // <cstdio> does not.
  return header.find('/') != std::string_view::npos || header.ends_with(".h");
}

// Curses' headers declare macros by the hundred (OK, ERR, lines, columns): they
// stay with the back end that draws through curses and the description reader.
bool MayIncludeCurses(std::string_view file) {
  // The slash at the end of the prefix keeps a neighbouring folder whose name merely begins with
  // "curses" from matching.
  return file.starts_with("platform/term/curses/") || file == "platform/term/terminal_description.cpp";
}

bool IsCursesHeader(std::string_view header) { return header == "curses.h" || header == "term.h"; }

}  // namespace

// Gives the name under which a path stands in the table: "shell/menu/a.cpp" becomes "shell", and
// "platform/kit/a.h" becomes "platform/kit", since platform and tools are divided one level
// deeper. A path without a slash is its own name, which is how "version.h" gets a row.
std::string FolderOf(std::string_view path) {
  const std::size_t first = path.find('/');
  if (first == std::string_view::npos) return std::string(path);
  const std::string_view top = path.substr(0, first);
  if (top != "platform" && top != "tools") return std::string(top);
  const std::size_t second = path.find('/', first + 1);
  // With no second slash the search gives npos and the whole path is returned.
  return std::string(path.substr(0, second));
}

std::string IncludeFault(std::string_view file, std::string_view header, bool angle) {
  const std::string from = FolderOf(file);
  const FolderRule* rule = RuleFor(from);
  // This comes before the header is looked at, so a file in an unlisted folder is reported
  // whatever it includes.
  if (rule == nullptr) return from + " has no place in the layering";
  if (angle) {
    // Curses is tested first because it is barred inside platform/ too, where the next test lets
    // system headers through.
    if (IsCursesHeader(header) && !MayIncludeCurses(file)) {
      return std::string(file) + " includes curses, which only the curses back end and the description reader do";
    }
    if (rule->above_platform && IsSystemHeader(header)) return from + " is above platform/ and includes a system header";
    return {};
  }
  const std::string to = FolderOf(header);
  // This has to precede the search in the list, as the rows do not name their own folder.
  if (to == from) return {};
  if (RuleFor(to) == nullptr) return to + " is no folder of the layering";
  // For example, "screens/a.cpp" with "platform/dos/b.h" gives "screens may not include
  // platform/dos", although catalogue, which screens may include, is allowed to.
  if (std::find(rule->may_include.begin(), rule->may_include.end(), to) == rule->may_include.end()) {
    return from + " may not include " + to;
  }
  return {};
}

// The pairs hold the including folder first and the included one second, both spelled as FolderOf
// gives them; full file paths would match nothing and every permission would be listed. The result
// follows the order of the table.
std::vector<std::string> AllowancesUnmade(const std::set<std::pair<std::string, std::string>>& made) {
  std::vector<std::string> unmade;
  for (const FolderRule& rule : Rules()) {
    for (std::string_view to : rule.may_include) {
      if (!made.contains({rule.folder, std::string(to)})) unmade.push_back(std::string(rule.folder) + " -> " + std::string(to));
    }
  }
  return unmade;
}

}  // namespace vek
