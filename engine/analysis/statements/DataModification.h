#pragma once
// Recording the tables an object's code changes. The statement scans
// themselves (CheckInserts, CheckUpdates, CheckDeletes, AdjustInsertSelect)
// are declared with the rest of the body analysis.
#include "engine/analysis/ParseContext.h"

namespace fendrake {

// Adds the table to CurrentDataModifications (description = its name)
// unless it is temporary and SuppressTempDataModifications is set.
void RecordDataModification(const ParseContext& ctx, TextView name);

// The same for a target as written in the code: quoting and the
// statement's ";" dropped first.
void RecordWrittenTarget(const ParseContext& ctx, TextView written);

}  // namespace fendrake
