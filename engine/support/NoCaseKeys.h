#pragma once
// Hash and equality of text keys that ignore ASCII letter case, for hash
// indexes that find a key as written without keeping a folded copy of it.
// Both are transparent: a view can be looked up in a map of texts. Each
// also takes UTF-8 bytes, for stores keyed by narrow text.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
  size_t operator()(std::string_view key) const noexcept {
    uint64_t h = 1469598103934665603ull;
    for (char c : key) {
      h ^= static_cast<unsigned char>(platform::AsciiLowerByte(c));
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};

struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(platform::TextView a, platform::TextView b) const noexcept { return platform::EqualsNoCase(a, b); }
  bool operator()(std::string_view a, std::string_view b) const noexcept { return platform::EqualsNoCaseUtf8(a, b); }
};

}  // namespace fendrake
