#pragma once
// Numbers written as text in SQL and in help tags: a severity, a message
// number, an icon number. A text is numeric when, blanks aside, it is an
// optional sign, digits with at most one decimal point and an optional
// exponent; anything else (an empty text included) is not.
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace fendrake {

std::optional<double> NumericValue(platform::TextView text);
inline bool IsNumericText(platform::TextView text) { return NumericValue(text).has_value(); }

// The whole number a numeric text rounds to (halves to even), when it fits
// a 32-bit integer.
std::optional<int32_t> WholeNumber(platform::TextView text);

}  // namespace fendrake
