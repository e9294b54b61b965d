#pragma once
// Host files read and replaced whole, for tools that write small files: a file is
// replaced only by a complete new one, never left cut or half written.

#include <string>

#include "platform/dos/file_replacement.h"

namespace vek {

// Reads a regular file (after links). On failure `error` says why.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Replaces `path` with `bytes` as FileReplacement does. On failure or refusal
// `error` says why and nothing is left behind: `path` is as it was.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes, const ReplaceRules& rules,
                      std::string& error);

}  // namespace vek
