#pragma once
// How long one child program (the help compiler, the PDF writer), one
// database login or one catalogue query may take before it is ended and
// its step fails: a hung compiler or a server that never answers must not
// hold the run for ever.
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

// Seconds, when neither the project nor the installation names a limit.
inline constexpr int32_t kDefaultTimeLimit = 3600;
// The largest limit a project or the installation may set (a week).
inline constexpr int32_t kMaxTimeLimit = 7 * 24 * 3600;

// The limit in seconds: the project's (projectValue, when above 0), else
// the installation's ("TimeLimit" in the machine's settings store), else
// the default. A stored value that is not a whole number of seconds in
// 1..kMaxTimeLimit counts as absent.
int32_t TimeLimitSeconds(int32_t projectValue);

// "N seconds", as log lines say it.
platform::Text TimeLimitText(int32_t seconds);

}  // namespace fendrake
