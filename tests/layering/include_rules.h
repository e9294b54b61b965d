#pragma once
// Which folder of the source tree may include which: the layering of the whole
// shell, written once as a table.

#include <string>
#include <string_view>

namespace vek {

// The folder a file or an included path belongs to: "platform/kit",
// "tools/vekcheck", "shell"; the generated "version.h" stands for itself.
std::string FolderOf(std::string_view path);

// Why file may not have this include (angle: written with <>): empty when it may.
std::string IncludeFault(std::string_view file, std::string_view header, bool angle);

}  // namespace vek
