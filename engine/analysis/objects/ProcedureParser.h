#pragma once
// Documents the stored procedures a batch creates or alters, and blanks
// their bodies out of the code, so that the parsers that read the same
// batch afterwards do not take a statement inside a body for a definition
// of their own.
#include "engine/analysis/ParseContext.h"

namespace fendrake {

// code: the batch's code without comments; changed in place to hold only
// each definition's header, the bodies blanked (its length stays).
void ProcessProcedure(const ParseContext& ctx, Text& code, TextView source, TextView comments);

}  // namespace fendrake
