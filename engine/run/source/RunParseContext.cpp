#include "engine/run/source/RunParseContext.h"

namespace fendrake {

ParseContext BindParseContext(RunContext& run) {
  ParseState& state = run.State;
  ParseContext ctx;
  ctx.Settings = &run.Settings;
  ctx.CaseSensitive = &run.CaseSensitive;
  ctx.FileName = &run.FileName;
  ctx.CurrentObjectName = &state.CurrentObjectName;
  ctx.CurrentOverride = &state.CurrentOverride;
  ctx.CurrentExecs = &state.CurrentExecs;
  ctx.CurrentReturnValues = &state.CurrentReturnValues;
  ctx.CurrentWorkingList = &state.CurrentWorkingList;
  ctx.CurrentResultSets = &state.CurrentResultSets;
  ctx.CurrentDataSources = &state.CurrentDataSources;
  ctx.CurrentDataModifications = &state.CurrentDataModifications;
  ctx.CurrentCalledFunctions = &state.CurrentCalledFunctions;
  ctx.Flags = {&state.CurrentTransactional, &state.CurrentUsesCursors,    &state.CurrentExecutes,
               &state.CurrentChangesData,   &state.CurrentUsesTempTables, &state.CurrentUsesExecuteSQL,
               &state.CurrentDynamicContent};
  ctx.StopProcessing = &state.StopProcessing;
  ctx.ProjectPageHeader = &state.ProjectPageHeader;
  ctx.DocumentedProcedures = &run.Model.Current.DocumentedProcedures;
  ctx.DocumentedGenerics = &run.Model.Current.DocumentedGenerics;
  ctx.ObjectIndex = &run.Model.ObjectIndex;
  ctx.CustomSections = &run.Model.CustomSections;
  ctx.CustomGroupData = &run.Model.CustomGroupData;
  ctx.Events = &run.Events();
  return ctx;
}

}  // namespace fendrake
