/*
 * Copies the working values of the current parse from the context into a code object, the flags
 * first and then the four collections. Each assignment replaces what the object held and reads
 * through a context pointer, so those pointers must be set.
 */
#include "engine/analysis/BodyAnalysis.h"

namespace fendrake {

void StoreWorkingState(const ParseContext& ctx, CodeObject& object) {
  const WorkingFlags& flags = ctx.Flags;
  object.Override = *ctx.CurrentOverride;
  object.ChangesData = *flags.ChangesData;
  object.Transactional = *flags.Transactional;
  object.UsesCursors = *flags.UsesCursors;
  object.Executes = *flags.Executes;
  object.UsesTempTables = *flags.UsesTempTables;
  object.DynamicContent = *flags.DynamicContent;
  object.Execs() = *ctx.CurrentExecs;
  object.DataModifications() = *ctx.CurrentDataModifications;
  object.DataSources() = *ctx.CurrentDataSources;
  object.CalledFunctions() = *ctx.CurrentCalledFunctions;
}

}  // namespace fendrake
