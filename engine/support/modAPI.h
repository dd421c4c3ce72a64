#pragma once
// Services the engine took from the operating system's shell.
#include "platform/Text.h"

namespace fendrake::modAPI {

// The path of strTo (taken as a file) relative to the folder strFrom; empty
// when the two are equal ignoring case or cannot be related. Never raises.
platform::Text GetRelativePath(platform::TextView strFrom, platform::TextView strTo);

}  // namespace fendrake::modAPI
