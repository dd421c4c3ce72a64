#pragma once
// Equality of two texts by their bytes: the character-wise comparison of
// the standard traits is not vectorised, and some callers compare whole
// sources or run for every search.
#include <cstring>

#include "platform/Text.h"

namespace platform {

inline bool SameText(TextView a, TextView b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char32_t)) == 0);
}

}  // namespace platform
