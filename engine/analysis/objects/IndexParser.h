#pragma once
// CREATE INDEX statements of every dialect: one index per named statement,
// stored under its table's name, "." and its own name (the batch
// classifier's form of ProcessIndex is in ObjectParsers.h).
#include "platform/Text.h"

namespace fendrake {

// The head of a CREATE INDEX statement in any of the four dialects (what
// makes an index batch): the options before INDEX (UNIQUE, CLUSTERED or
// NONCLUSTERED, ASC or DESC, VIRTUAL) and the XML forms. The index name
// follows it.
inline constexpr platform::TextView kCreateIndexPattern =
    U"\\bcreate\\s+(virtual\\s+)?(unique\\s+)?(clustered\\s+|nonclustered\\s+)?(asc(ending)?\\s+|desc(ending)?\\s+)?"
    U"index\\s+(as\\s+)?|\\bcreate\\s+(primary\\s+)?xml\\s+index\\s+";

}  // namespace fendrake
