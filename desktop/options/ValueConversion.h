#pragma once
// Settings arrive as text (a number as decimal text, a truth value as -1, 1,
// 0, "True" or "False"); these turn them into what a control can take.
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace desktop::options {

// A whole number in the 32-bit range, blanks around it allowed; nothing for
// an empty text or one that is no number.
std::optional<int32_t> ToWholeNumber(platform::TextView text);
// "True", "False" (any case) or a number (true unless 0); nothing otherwise.
std::optional<bool> ToTruth(platform::TextView text);

// As the settings store's values are read: a missing value (empty text) is
// the number 0 and false.
std::optional<int32_t> StoredNumber(platform::TextView text);
std::optional<bool> StoredTruth(platform::TextView text);

// The PDF page size a stored text stands for: an absent or empty one is
// Letter, as in a project file; any other text stays as written.
platform::Text StoredPageSize(platform::TextView text);

}  // namespace desktop::options
