/*
 * Parses setting texts strictly, giving nothing for malformed input. The Stored functions add the
 * meaning of an empty text and hand the rest to the plain conversions.
 */
#include "desktop/options/ValueConversion.h"

#include <charconv>
#include <string>

namespace desktop::options {

std::optional<int32_t> ToWholeNumber(platform::TextView text) {
  const platform::Text trimmed = platform::TrimBlanks(text);
  if (trimmed.empty() || trimmed.size() > 16) return std::nullopt;
  std::string digits = platform::ToUtf8(trimmed);
  // from_chars takes a minus sign but no plus sign, so "+5" is read as "5".
  if (digits.front() == '+') digits.erase(0, 1);
  int32_t number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The end check refuses "12a", and ec refuses "2147483648", which is past the 32-bit range.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

std::optional<bool> ToTruth(platform::TextView text) {
  const platform::Text trimmed = platform::TrimBlanks(text);
  if (platform::EqualsNoCase(trimmed, U"True")) return true;
  if (platform::EqualsNoCase(trimmed, U"False")) return false;
  if (const auto number = ToWholeNumber(trimmed)) return *number != 0;
  return std::nullopt;
}

std::optional<int32_t> StoredNumber(platform::TextView text) {
  // Only a truly empty text counts as missing; one of blanks goes on and yields nothing.
  if (text.empty()) return 0;
  return ToWholeNumber(text);
}

std::optional<bool> StoredTruth(platform::TextView text) {
  if (text.empty()) return false;
  return ToTruth(text);
}

platform::Text StoredPageSize(platform::TextView text) {
  return text.empty() ? platform::Text(U"Letter") : platform::Text(text);
}

}  // namespace desktop::options
