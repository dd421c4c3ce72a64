/*
 * Scans a pattern's raw text without compiling it. The group scan hands each bracketed class to
 * the class scan and passes on its npos, so whatever one cannot follow the other rejects too. The
 * third check is a plain text search that knows nothing of escapes or classes.
 */
#include "platform/PatternSyntax.h"

namespace platform {
namespace {
constexpr size_t kNone = TextView::npos;
}  // namespace

size_t PatternClassEnd(TextView pattern, size_t open, size_t end) {
  size_t i = open + 1;
  if (i < end && pattern[i] == U'^') ++i;
  // In "[]a]" the "]" at 1 is stepped over and 3 is returned.
  if (i < end && pattern[i] == U']') ++i;  // a leading "]" is a member
  for (; i < end; ++i) {
    const char32_t c = pattern[i];
    if (c == U'\\') {
      ++i;
    } else if (c == U'[' && i + 1 < end && TextView(U":.=").find(pattern[i + 1]) != kNone) {
      return kNone;
    } else if (c == U']') {
      return i;
    }
  }
  return kNone;
}

size_t PatternGroupEnd(TextView pattern, size_t open, size_t end) {
  int depth = 0;
  for (size_t i = open; i < end; ++i) {
    const char32_t c = pattern[i];
    if (c == U'\\') {
      ++i;
    } else if (c == U'[') {
      // Parentheses inside a class are literal, so they must not change the depth.
      i = PatternClassEnd(pattern, i, end);
      if (i == kNone) return kNone;
    } else if (c == U'(') {
      ++depth;
    } else if (c == U')' && --depth == 0) {
      return i;
    }
  }
  return kNone;
}

bool HasUnfollowedSyntax(TextView pattern, TextView followedKinds) {
  for (const TextView escape : {TextView(U"\\Q"), TextView(U"\\E"), TextView(U"\\G")}) {
    if (pattern.find(escape) != kNone) return true;
  }
  for (size_t at = pattern.find(U"(?"); at != kNone; at = pattern.find(U"(?", at + 1)) {
    // A pattern that ends right after "(?" also counts as unfollowed.
    if (at + 2 >= pattern.size() || followedKinds.find(pattern[at + 2]) == kNone) return true;
  }
  return false;
}

}  // namespace platform
