/*
 * Splits a path at its delimiters and cuts each piece between them separately, copying the
 * delimiters through unchanged.
 */
#include "launch/path_shortening.h"

namespace vek {
namespace {

bool IsDelimiter(char c) { return c == ':' || c == '\\' || c == '\0'; }

Text ShortenComponent(const Text& component) {
  const auto dot = component.rfind('.');
  if (dot == Text::npos) return component.substr(0, 8);
  // The extension's 4 characters include the dot: LONGFILENAME.TEXT becomes LONGFILE.TEX.
  return component.substr(0, dot).substr(0, 8) + component.substr(dot, 4);
}

}  // namespace

Text ShortenPath(const Text& path) {
  Text result;
  Text component;
  for (char c : path) {
    if (IsDelimiter(c)) {
      result += ShortenComponent(component);
      result += c;
      component.clear();
    } else {
      component += c;
    }
  }
  // The last component has no delimiter after it to flush it.
  result += ShortenComponent(component);
  return result;
}

bool HasDriveColon(const Text& path) { return path.find(':') == 1; }

}  // namespace vek
