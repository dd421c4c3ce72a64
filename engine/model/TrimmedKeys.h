#pragma once
// Contents entries, groups and sections and result sets are keyed by the
// text with its outer blanks trimmed: brackets and apostrophes stay.
#include "platform/Text.h"

namespace fendrake {

template <class Base>
struct TrimmedKeys : Base {
  static platform::Text NormaliseKey(platform::TextView key) { return platform::TrimBlanks(key); }
  static bool IsNormalKey(platform::TextView key) { return platform::IsTrimmed(key); }
};

}  // namespace fendrake
