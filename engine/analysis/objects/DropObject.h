#pragma once
// Removing a documented object that a later statement drops (DROP, or a
// Firebird RECREATE that replaces it): from its collection and from the
// object index, so that no page and no contents entry remain for it.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/analysis/ParseContext.h"
#include "engine/analysis/objects/ObjectEntries.h"
#include "engine/model/DocumentedObject.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/TOCData.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using DocumentedObjectPtr = std::shared_ptr<DocumentedObject>;

// The kinds of object a statement can drop, each bound to its collection
// of the run.
enum class DropKind { Procedure, Trigger, Table, Index, Function, View, Type };

// Removes the object that the collection holds under the name (the "dbo."
// retry included where the collection has it) under the key it is stored
// by, logs "Dropping object [name]" and removes its object index entry when
// an index is given. Returns the object removed; null, and no log line,
// when the collection holds nothing under the name.
template <class Collection>
DocumentedObjectPtr DropObject(Collection& collection, TOCData* objectIndex, TextView name) {
  return Guarded("HTMLGenerator", "DropObject", [&]() -> DocumentedObjectPtr {
    const auto member = collection.Find(name, true);
    if (!member) return nullptr;
    WriteLog(platform::T("Dropping object [") + Text(name) + platform::T("]"), 4);
    RemoveEntryOf(objectIndex, *member, name);
    collection.RemoveMember(*member);
    return member;
  }, ErrorForm::Module);
}

// The same on the run's collection of the kind and the run's object index.
DocumentedObjectPtr DropObject(const ParseContext& ctx, DropKind kind, TextView name);

// A name folded for comparison: without quoting or brackets, in lower case.
Text FoldedObjectName(TextView name);

// The indices of a run by the table each is on, read when first asked for:
// a DROP that lists many tables costs one pass over the indices.
class IndicesByTable {
 public:
  explicit IndicesByTable(IndexDetails& indices) : indices_(indices) {}

  // Removes every index on the table named by any of tableNames (its table
  // name cleaned; any case or quoting; with or without the owner "dbo.")
  // from the indices and from each of the lists (the object index, contents
  // groups) that holds its entry, logging "Dropping object [key]".
  void Drop(const std::vector<Text>& tableNames, const std::vector<TOCData*>& lists);

 private:
  void Read();

  IndexDetails& indices_;
  bool read_ = false;
  std::unordered_multimap<Text, IndexDetailPtr> byTable_;
  std::unordered_set<const IndexDetail*> gone_;
};

// Drops every index on a dropped table, named as the statement names it
// and, when the table was found, as it was stored: from the indices and
// from each of the lists that holds its entry. A DROP of many tables and a
// RECREATE of one both come here.
void DropIndicesOfTable(IndicesByTable& indices, TextView tableName, const DocumentedObject* table,
                        const std::vector<TOCData*>& lists);

}  // namespace fendrake
