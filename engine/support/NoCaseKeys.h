#pragma once
// Hash and equality of text keys that ignore ASCII letter case, for hash
// indexes that find a key as written without keeping a folded copy of it.
// Both are transparent: a view can be looked up in a map of texts.
#include <cstddef>
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

struct NoCaseHash {
  using is_transparent = void;
  size_t operator()(platform::TextView key) const noexcept {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char32_t c : key) {
      h ^= static_cast<uint64_t>(platform::AsciiLower(c));
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};

struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(platform::TextView a, platform::TextView b) const noexcept { return platform::EqualsNoCase(a, b); }
};

}  // namespace fendrake
