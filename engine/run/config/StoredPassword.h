#pragma once
#include "platform/Text.h"

namespace fendrake {

// The SQL password as the run uses it: a sealed value opened with this
// user's key, a plain value taken as it is (with a warning that names no
// part of it). holder names the file it came from in the warning.
platform::Text OpenedPassword(const platform::Text& stored, const platform::Text& holder);

}  // namespace fendrake
