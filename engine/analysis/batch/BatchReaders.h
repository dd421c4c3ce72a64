#pragma once
// The readers of whole batches that define no object of their own: DROP,
// sp_rename and the generic batch.
#include "engine/analysis/ParseContext.h"

namespace fendrake {

void ProcessDrop(const ParseContext& ctx, TextView code);
void ProcessRename(const ParseContext& ctx, TextView code);
void ProcessGeneric(const ParseContext& ctx, TextView code, TextView batch, TextView comments);

}  // namespace fendrake
