#include "engine/run/source/RunParseContext.h"

#include "engine/model/UDTDetails.h"

namespace fendrake {

ParseContext BindParseContext(RunContext& run) {
  ParseState& state = run.State;
  ParseContext ctx;
  ctx.Settings = &run.Settings;
  ctx.CaseSensitive = &run.CaseSensitive;
  ctx.FileName = &run.FileName;
  ctx.SourceFile = &state.SourceFile;
  ctx.CurrentObjectName = &state.CurrentObjectName;
  ctx.CurrentOverride = &state.CurrentOverride;
  ctx.CurrentExecs = &state.CurrentExecs;
  ctx.CurrentReturnValues = &state.CurrentReturnValues;
  ctx.CurrentWorkingList = &state.CurrentWorkingList;
  ctx.CurrentResultSets = &state.CurrentResultSets;
  ctx.CurrentDataSources = &state.CurrentDataSources;
  ctx.CurrentDataModifications = &state.CurrentDataModifications;
  ctx.CurrentCalledFunctions = &state.CurrentCalledFunctions;
  ctx.StoredObjects = &state.StoredObjects;
  ctx.Flags = {&state.CurrentTransactional, &state.CurrentUsesCursors,    &state.CurrentExecutes,
               &state.CurrentChangesData,   &state.CurrentUsesTempTables, &state.CurrentUsesExecuteSQL,
               &state.CurrentDynamicContent};
  ctx.StopProcessing = &state.StopProcessing;
  ctx.ProjectPageHeader = &state.ProjectPageHeader;
  ctx.DocumentedProcedures = &run.Model.Current.DocumentedProcedures;
  ctx.DocumentedGenerics = &run.Model.Current.DocumentedGenerics;
  ctx.DocumentedViews = &run.Model.Current.DocumentedViews;
  ctx.DocumentedTriggers = &run.Model.Current.DocumentedTriggers;
  ctx.DocumentedFunctions = &run.Model.Current.DocumentedFunctions;
  ctx.DocumentedTables = &run.Model.Current.DocumentedTables;
  ctx.DocumentedIndices = &run.Model.Current.DocumentedIndices;
  ctx.DocumentedSynonyms = &run.Model.Current.DocumentedSynonyms;
  ctx.Roles = &run.Model.Current.Roles;
  // Made here, so the type look-up of the model writers is in place
  // before the first type is parsed.
  run.Engine->UDTs();
  ctx.SharedUDTs = &run.Engine->SharedUDTs;
  ctx.SystemMessages = &run.Model.SystemMessages;
  ctx.ObjectIndex = &run.Model.ObjectIndex;
  ctx.CustomSections = &run.Model.CustomSections;
  ctx.CustomGroupData = &run.Model.CustomGroupData;
  ctx.Events = &run.Events();
  return ctx;
}

}  // namespace fendrake
