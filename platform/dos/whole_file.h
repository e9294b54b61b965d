#pragma once
// Host files read and replaced whole, for tools that rewrite catalogue files: a
// file is replaced only by a complete new one, never left cut or half written.

#include <string>

namespace vek {

// Reads a regular file (after links). On failure `error` says why.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Writes `bytes` beside `path`, syncs, and renames it over `path` (the target of a
// link, so the link stays). The permissions are those of `path` when it exists,
// otherwise those of `mode_source` (or the defaults when that is empty). On failure
// nothing is left behind and `path` is as it was.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes,
                      const std::string& mode_source, std::string& error);

}  // namespace vek
