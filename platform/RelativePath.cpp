/*
 * Splits both paths into a root and its components, passes over the components they share from the
 * start, then writes one ".." for each folder left in the first path and appends the rest of the
 * second. Parse settles which form a path has, and that form decides the separator and whether
 * case counts. A path without a root is refused there, which leaves the result empty.
 */
#include "platform/RelativePath.h"

#include <optional>
#include <vector>

namespace platform {
namespace {

struct RootedPath {
  Text root;  // "C:", "\\server\share" or "/"
  bool posix = false;
  std::vector<Text> parts;
};

bool IsSeparator(char32_t c) { return c == U'\\' || c == U'/'; }

std::vector<Text> Components(TextView path) {
  std::vector<Text> parts;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t end = pos;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // Empty stretches give no component, so doubled or trailing separators change nothing:
    // "/a//b/" yields a and b.
    if (end > pos) parts.emplace_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

bool IsDriveLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

std::optional<RootedPath> Parse(TextView path) {
  RootedPath out;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    auto parts = Components(path);
    // Server and share both belong to the root, so ".." never climbs above the share.
    if (parts.size() < 2) return std::nullopt;
    out.root = U"\\\\" + parts[0] + U"\\" + parts[1];
    out.parts.assign(parts.begin() + 2, parts.end());
  } else if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == U':') {
    out.root = Text(1, AsciiUpper(path[0])) + U":";
    out.parts = Components(path.substr(2));
  } else if (!path.empty() && path[0] == U'/') {
    out.root = U"/";
    out.posix = true;
    out.parts = Components(path);
  } else {
    return std::nullopt;
  }
  return out;
}

bool SameComponent(const RootedPath& style, const Text& a, const Text& b) {
  return style.posix ? a == b : EqualsNoCase(a, b);
}

}  // namespace

Text RelativePath(TextView fromFolder, TextView toFile) {
  if (EqualsNoCase(fromFolder, toFile)) return {};
  const auto from = Parse(fromFolder);
  const auto to = Parse(toFile);
  if (!from || !to || from->posix != to->posix || !EqualsNoCase(from->root, to->root)) return {};

  size_t common = 0;
  while (common < from->parts.size() && common < to->parts.size() &&
         SameComponent(*from, from->parts[common], to->parts[common])) {
    ++common;
  }
  const Text separator = from->posix ? U"/" : U"\\";
  Text out;
  const size_t ups = from->parts.size() - common;
  // From C:\a\b to C:\a\c\d.txt one component is shared and one is left, giving "..\c\d.txt"; from
  // C:\a\c none is left, giving ".\d.txt".
  if (ups == 0) out = U".";
  for (size_t k = 0; k < ups; ++k) out += k == 0 ? Text(U"..") : separator + U"..";
  for (size_t k = common; k < to->parts.size(); ++k) out += separator + to->parts[k];
  return out;
}

}  // namespace platform
