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

namespace {

// Both lists hold one entry, the same one, under the same case rule.
bool HoldTheSameOneEntry(const LinkDetails& a, const LinkDetails& b) {
  return a.Count() == 1 && b.Count() == 1 && *a.begin() == *b.begin() && a.CaseSensitive() == b.CaseSensitive();
}

}  // namespace

void ShareResultSetSources(CodeObject& object) {
  const LinkDetailsPtr& sources = object.DataSourcesIfAny();
  if (!sources) return;
  for (const ResultSetPtr& set : *object.ResultSets()) {
    const LinkDetailsPtr& read = set->DataSourcesIfAny();
    if (!read) continue;
    sources->ShareEqualEntries(*read);
    // A set that reads the one table its object reads takes the object's
    // list (most small procedures): a list of one entry reads the same
    // however its pages sort it, and nothing adds to either once stored.
    if (HoldTheSameOneEntry(*sources, *read)) set->DataSources() = sources;
  }
}

void ReleaseStoredEmptyLists(std::vector<std::weak_ptr<CodeObject>>& stored, size_t earlier) {
  for (const std::weak_ptr<CodeObject>& weak : stored) {
    if (const std::shared_ptr<CodeObject> object = weak.lock()) object->ReleaseEmptyLists();
  }
  stored.erase(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(std::min(earlier, stored.size())));
}

}  // namespace fendrake
