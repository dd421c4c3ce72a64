#include "engine/support/NumericText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace fendrake {

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Consumes digits from i on; returns how many there were.
size_t SkipDigits(const platform::Text& text, size_t& i) {
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i - start;
}
}  // namespace

std::optional<double> NumericValue(platform::TextView text) {
  const platform::Text trimmed = platform::TrimBlanks(text);
  size_t i = 0;
  if (i < trimmed.size() && (trimmed[i] == U'+' || trimmed[i] == U'-')) ++i;
  size_t digits = SkipDigits(trimmed, i);
  if (i < trimmed.size() && trimmed[i] == U'.') {
    ++i;
    digits += SkipDigits(trimmed, i);
  }
  if (digits == 0) return std::nullopt;
  if (i < trimmed.size() && (trimmed[i] == U'e' || trimmed[i] == U'E')) {
    ++i;
    if (i < trimmed.size() && (trimmed[i] == U'+' || trimmed[i] == U'-')) ++i;
    if (SkipDigits(trimmed, i) == 0) return std::nullopt;
  }
  if (i != trimmed.size()) return std::nullopt;
  // Only ASCII is left, so the narrow form is exact.
  const std::string narrow(trimmed.begin(), trimmed.end());
  return std::strtod(narrow.c_str(), nullptr);
}

std::optional<int32_t> WholeNumber(platform::TextView text) {
  const std::optional<double> value = NumericValue(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (rounded < INT32_MIN || rounded > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(rounded);
}

}  // namespace fendrake
