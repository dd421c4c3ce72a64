#include "engine/analysis/statements/BodyAnalysis.h"

#include <algorithm>

namespace fendrake {

void StoreWorkingState(const ParseContext& ctx, const std::shared_ptr<CodeObject>& stored) {
  CodeObject& object = *stored;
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
  RememberStoredObject(ctx, stored);
}

void RememberStoredObject(const ParseContext& ctx, const std::shared_ptr<CodeObject>& stored) {
  if (ctx.StoredObjects) ctx.StoredObjects->push_back(stored);
}

void ShareResultSetSources(CodeObject& object) {
  const LinkDetailsPtr& sources = object.DataSourcesIfAny();
  if (!sources) return;
  for (const ResultSetPtr& set : *object.ResultSets()) {
    if (const LinkDetailsPtr& read = set->DataSourcesIfAny()) sources->ShareEqualEntries(*read);
  }
}

void ReleaseStoredEmptyLists(std::vector<std::weak_ptr<CodeObject>>& stored, size_t earlier) {
  for (const std::weak_ptr<CodeObject>& weak : stored) {
    if (const std::shared_ptr<CodeObject> object = weak.lock()) object->ReleaseEmptyLists();
  }
  stored.erase(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(std::min(earlier, stored.size())));
}

}  // namespace fendrake
