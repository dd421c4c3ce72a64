/*
 * Removes dropped objects from the run's collections and its object index. DropObject picks the
 * collection for a kind and hands it to the template of the same name. Indices of a dropped table
 * go through IndicesByTable, which maps folded table names to indices on the first Drop and
 * answers later ones from that map.
 */
#include "engine/analysis/objects/DropObject.h"

#include <vector>

#include "engine/model/ObjectKeys.h"
#include "engine/support/ObjectNames.h"

namespace fendrake {

namespace {

template <class Collection>
DocumentedObjectPtr DropFrom(const ParseContext& ctx, const std::shared_ptr<Collection>* slot, TextView name) {
  // Either the slot or the collection it points to may be null; both count as nothing to drop.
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

Text FoldedObjectName(TextView name) { return platform::LowerAscii(NormaliseName(name)); }

void IndicesByTable::Read() {
  read_ = true;
  for (const IndexDetailPtr& index : indices_) {
    // A copy, because the cleaning works in place and the index must keep its table name as
    // stored.
    Text table = index->TableName;
    size_t removed = 0;
    GetCleanedObjectName(table, removed, false, true);
    byTable_.emplace(FoldedObjectName(table), index);
    // The second key lets a table named with or without its owner reach the same index.
    byTable_.emplace(FoldedObjectName(OwnerRetryName(table)), index);
  }
}

void IndicesByTable::Drop(const std::vector<Text>& tableNames, const std::vector<TOCData*>& lists) {
  // Built once: an index added to the collection after the first call is not found here.
  if (!read_) Read();
  for (const Text& tableName : tableNames) {
    const auto [first, last] = byTable_.equal_range(FoldedObjectName(tableName));
    for (auto it = first; it != last; ++it) {
      const IndexDetail& index = *it->second;
      // An index can be reached twice, through its two keys or through repeated table names, and
      // its map entries outlive its removal. The set makes sure it is logged and removed once.
      if (!gone_.insert(&index).second) continue;
      const Text key = IndexKeyName(index.TableName, index.Name);
      WriteLog(platform::T("Dropping object [") + key + platform::T("]"), 4);
      for (TOCData* list : lists) RemoveEntryOf(list, index, key);
      indices_.RemoveMember(index);
    }
  }
}

void DropIndicesOfTable(IndicesByTable& indices, TextView tableName, const DocumentedObject* table,
                        const std::vector<TOCData*>& lists) {
  // The written and the stored name may fold to the same key; the repeat does no harm, since Drop
  // passes over indices already gone.
  std::vector<Text> names = {Text(tableName)};
  if (table) names.push_back(table->Name);
  indices.Drop(names, lists);
}

}  // namespace fendrake
