#pragma once
// The shell's relative-path rule as a pure function of path texts. Drive
// letters ("C:\..."), UNC paths ("\\server\share\...") and POSIX paths
// ("/...") are understood; "\" and "/" both separate components. Windows
// paths compare without regard to case, POSIX paths exactly.
#include "platform/Text.h"

namespace platform {

// The path of toFile relative to the folder fromFolder: ".\name" below it,
// "..\" per level above it (with "/" for POSIX paths). Empty when the two
// texts are equal ignoring case or when the paths share no root (different
// drives or shares, a relative path on either side).
Text RelativePath(TextView fromFolder, TextView toFile);

}  // namespace platform
