#pragma once
// "%NAME%" references to environment variables, expanded as the shell's
// ExpandEnvironmentStrings does: a defined name is replaced by its value,
// an undefined one stays as written.
#include "platform/Text.h"

namespace platform {

Text ExpandEnvironmentStrings(TextView text);

}  // namespace platform
