#pragma once
// Names that a definition gives only when its code runs: dynamic SQL that
// creates an object under a variable's value or a function's value
// («'CREATE TRIGGER ' + QUOTENAME(@s) + '.[TR_Audit] ...'»). Such an
// object cannot be named before the run, so it gets no page.
#include "engine/analysis/ParseContext.h"
#include "platform/Text.h"

namespace fendrake {

// identifier: the name as written (GetIdentifer); rest: what follows it.
// True when a part of the name is a variable («@schema.@name»,
// «dbo.@name»; a bracketed «[@name]» is a name), holds a value that dynamic
// SQL computes, or is a function call that a dot continues
// («QUOTENAME(@s) . QUOTENAME(@t)»).
bool IsNamedAtRunTime(platform::TextView identifier, platform::TextView rest);

// The one log line for such an object of the kind ("view", "trigger" ...).
void ReportRunTimeName(const ParseContext& ctx, platform::TextView kind);

}  // namespace fendrake
