#include "engine/analysis/DropObject.h"

#include <vector>

#include "engine/support/ObjectNames.h"

namespace fendrake {

namespace {

template <class Collection>
DocumentedObjectPtr DropFrom(const ParseContext& ctx, const std::shared_ptr<Collection>* slot, TextView name) {
  if (!slot || !*slot) return nullptr;
  return DropObject(**slot, RunObjectIndex(ctx), name);
}

}  // namespace

DocumentedObjectPtr DropObject(const ParseContext& ctx, DropKind kind, TextView name) {
  switch (kind) {
    case DropKind::Procedure:
      return DropFrom(ctx, ctx.DocumentedProcedures, name);
    case DropKind::Trigger:
      return DropFrom(ctx, ctx.DocumentedTriggers, name);
    case DropKind::Table:
      return DropFrom(ctx, ctx.DocumentedTables, name);
    case DropKind::Index:
      return DropFrom(ctx, ctx.DocumentedIndices, name);
    case DropKind::Function:
      return DropFrom(ctx, ctx.DocumentedFunctions, name);
    case DropKind::View:
      return DropFrom(ctx, ctx.DocumentedViews, name);
    case DropKind::Type:
      return DropFrom(ctx, ctx.SharedUDTs, name);
  }
  return nullptr;
}

void DropIndicesOfTable(IndexDetails& indices, TOCData* objectIndex, TextView tableName) {
  std::vector<Text> keys;
  for (const IndexDetailPtr& index : indices) {
    Text table = index->TableName;
    size_t removed = 0;
    GetCleanedObjectName(table, removed, false, true);
    if (platform::EqualsNoCase(table, tableName)) keys.push_back(IndexKeyName(index->TableName, index->Name));
  }
  for (const Text& key : keys) DropObject(indices, objectIndex, key);
}

}  // namespace fendrake
