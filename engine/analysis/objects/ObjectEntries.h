#pragma once
// The contents entries of a documented object: the object index and the
// custom groups hold one entry per object, keyed by the object's name and
// opening its page. A parser that removes or renames an object removes or
// renames its entries with it.
#include <vector>

#include "engine/analysis/ParseContext.h"
#include "engine/model/DocumentedObject.h"
#include "engine/model/TOCData.h"

namespace fendrake {

// The entry of the list that opens the object's page, held under the
// object's stored name or the name as given (with or without "dbo."); an
// entry of another object under the same name is not it. key receives the
// name it is held under.
TOCDatumPtr EntryOf(const TOCData& list, const DocumentedObject& object, TextView name, Text& key);

// Removes that entry; nothing when the list holds none (or is null).
void RemoveEntryOf(TOCData* list, const DocumentedObject& object, TextView name);

// Moves that entry to the new name, keeping its page, type and icon.
void RenameEntryOf(TOCData* list, const DocumentedObject& object, TextView oldName, TextView newName);

// The run's custom contents groups that exist.
std::vector<TOCData*> CustomGroups(const ParseContext& ctx);

// The run's object index, or null.
TOCData* RunObjectIndex(const ParseContext& ctx);

}  // namespace fendrake
