#pragma once
// Removing a documented object that a later statement drops (DROP, or a
// Firebird RECREATE that replaces it): from its collection and from the
// object index, so that no page and no contents entry remain for it.
#include <memory>

#include "engine/analysis/ObjectEntries.h"
#include "engine/analysis/ParseContext.h"
#include "engine/model/DocumentedObject.h"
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

// Drops every index on the table (its table name cleaned, any case) from
// the indices and, when given, from the object index.
void DropIndicesOfTable(IndexDetails& indices, TOCData* objectIndex, TextView tableName);

}  // namespace fendrake
