#pragma once
// Roles and permissions are keyed by the name exactly as written: no
// quoting removed, no trimming. Add stores the name and the description
// unchanged as well.
#include "platform/Text.h"

namespace fendrake {

template <class Base>
struct ExactNameKeys : Base {
  static platform::Text NormaliseKey(platform::TextView name) { return platform::Text(name); }
  static bool IsNormalKey(platform::TextView) { return true; }
};

}  // namespace fendrake
