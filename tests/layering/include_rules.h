#pragma once
// Which folder of the source tree may include which: the layering of the whole
// shell, written once as a table.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek {

// The folder a file or an included path belongs to: "platform/kit",
// "tools/vekcheck", "shell"; the generated "version.h" stands for itself.
std::string FolderOf(std::string_view path);

// Why file may not have this include (angle: written with <>): empty when it may.
std::string IncludeFault(std::string_view file, std::string_view header, bool angle);

// The folder pairs (from, to) the table allows that none of `made` is: a rule
// that allows more than the code does would let the next include pass unseen.
std::vector<std::string> AllowancesUnmade(const std::set<std::pair<std::string, std::string>>& made);

}  // namespace vek
