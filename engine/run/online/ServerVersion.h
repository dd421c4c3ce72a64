#pragma once
// Which catalogue and scripting forms a server takes, from its version
// banner: SQL Server 7 and 2000 (and 6.x) script in 2000 mode, 2005 and
// 2008 in 2005 mode; a later or unknown version is logged and scripted in
// the nearest mode.
#include "platform/Text.h"

namespace fendrake {

enum class ServerMode { Sql2000, Sql2005 };

// "Microsoft SQL Server  2000 - 8.00.2039 (Intel X86) ..." gives 2000 mode;
// the build number's fourth part is optional, as 7 and 2000 report three.
ServerMode ServerModeOf(const platform::Text& version);

}  // namespace fendrake
