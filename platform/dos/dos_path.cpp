/*
 * Splits DOS path text into drive, root flag and parts, and tests, shortens and matches single
 * names. The functions work on their arguments alone and keep no state. Case is folded through
 * Upper, which changes ASCII letters only, so other bytes must be equal to match.
 */
#include "platform/dos/dos_path.h"

namespace vek {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Greedy with a return to the last "*": linear in practice, never exponential.
bool Match(const char* p, const char* pe, const char* n, const char* ne) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (n != ne) {
    if (p != pe && *p == '*') {
      // The "*" first stands for an empty run: the pattern moves on while the name stays where it
      // is.
      star = ++p;
      resume = n;
    } else if (p != pe && (*p == '?' || Upper(*p) == Upper(*n))) {
      ++p;
      ++n;
    } else if (star) {
      // On a mismatch the last "*" takes one more character and matching restarts after it. "A*C"
      // on "ABCC" first ends at the third character, then retries from the fourth and succeeds.
      p = star;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p != pe && *p == '*') ++p;
  // Leftover pattern fails the match: "AB?" does not match "AB".
  return p == pe;
}

}  // namespace

DosPath ParseDosPath(const Text& path) {
  DosPath parsed;
  std::size_t at = 0;
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = Upper(path[0]);
    if (letter >= 'A' && letter <= 'Z') {
      parsed.drive = letter - 'A' + 1;
    } else {
      parsed.bad_drive = true;
    }
    at = 2;
  }
  if (at < path.size() && IsSeparator(path[at])) {
    parsed.absolute = true;
    ++at;
  }
  // "C:" and "C:\" end here with no parts; going on would add an empty one.
  if (at >= path.size()) return parsed;
  Text part;
  for (; at < path.size(); ++at) {
    if (IsSeparator(path[at])) {
      // A doubled separator adds an empty part between its neighbours.
      parsed.parts.push_back(part);
      part.clear();
    } else {
      part += path[at];
    }
  }
  parsed.parts.push_back(part);
  return parsed;
}

bool SameNameIgnoringCase(const Text& a, const Text& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsShortName(const Text& name) {
  if (name.empty() || name.find_first_of(" *?\\") != Text::npos) return false;
  const auto dot = name.find('.');
  if (dot == Text::npos) return name.size() <= 8;
  const std::size_t extension = name.size() - dot - 1;
  // "README.TXT" has its dot at 6 and an extension of 10 - 6 - 1 = 3. A leading or a final dot
  // fails.
  return dot >= 1 && dot <= 8 && extension >= 1 && extension <= 3 && name.find('.', dot + 1) == Text::npos;
}

Text ShortenedName(const Text& name) {
  const auto dot = name.rfind('.');
  if (dot == Text::npos) return name.substr(0, 8);
  // "Screenshot.jpeg" becomes "Screensh" plus ".jpe".
  return name.substr(0, dot).substr(0, 8) + name.substr(dot, 4);
}

bool HasWildcards(const Text& pattern) { return pattern.find_first_of("*?") != Text::npos; }

bool MatchesWildcard(const Text& pattern, const Text& name) {
  const char* p = pattern.data();
  const char* n = name.data();
  if (Match(p, p + pattern.size(), n, n + name.size())) return true;
  // "NAME.*" stands for every extension, the empty one included.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == Text::npos) {
    return Match(p, p + pattern.size() - 2, n, n + name.size());
  }
  return false;
}

}  // namespace vek
