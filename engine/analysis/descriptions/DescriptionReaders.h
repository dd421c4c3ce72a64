#pragma once
// The readers of statements and comments that document objects an earlier
// batch defined: extended properties, COMMENT ON and example blocks that
// name their object.
#include "engine/analysis/ParseContext.h"
#include "fendrake/Attributes.h"

namespace fendrake {

// One extended-property name pattern with its filing code; the list is
// shared by the calls of one batch.
void ProcessEMDescription(const ParseContext& ctx, TextView code, TextView batch, TextView comments,
                          TextView propertyPattern, int32_t propertyCode, Attributes& seen, bool includeEMSource);
void ProcessSQLxComment(const ParseContext& ctx, TextView code, TextView batch, TextView comments,
                        Attributes& seen, bool includeEMSource);
void ProcessSoloExamples(const ParseContext& ctx, TextView comments);

}  // namespace fendrake
