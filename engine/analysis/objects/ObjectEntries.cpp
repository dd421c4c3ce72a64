/*
 * Finds, removes and renames an object's entries in contents lists. Removing and renaming both go
 * through EntryOf for the key the entry is really held under; a null list or no matching entry
 * leaves the list as it was.
 */
#include "engine/analysis/objects/ObjectEntries.h"

#include <array>
#include <string>

#include "engine/model/ObjectKeys.h"

namespace fendrake {

TOCDatumPtr EntryOf(const TOCData& list, const DocumentedObject& object, TextView name, Text& key) {
  const std::string pageKey = platform::ToUtf8(object.IndexKeyString());
  const std::array<Text, 3> names = {object.Name, Text(name), OwnerRetryName(name)};
  for (const Text& candidate : names) {
    TOCDatumPtr entry = list.Find(candidate);
    // A matching name is not enough: an entry that opens another page is passed over and the next
    // spelling tried.
    if (entry && entry->IndexKey() == pageKey) {
      key = candidate;
      return entry;
    }
  }
  return nullptr;
}

void RemoveEntryOf(TOCData* list, const DocumentedObject& object, TextView name) {
  if (!list) return;
  Text key;
  if (EntryOf(*list, object, name, key)) list->Remove(key);
}

void RenameEntryOf(TOCData* list, const DocumentedObject& object, TextView oldName, TextView newName) {
  if (!list) return;
  Text key;
  const TOCDatumPtr entry = EntryOf(*list, object, oldName, key);
  if (!entry) return;
  // Removed before the add, so a new name equal to the old key cannot meet the old entry; entry
  // keeps the datum alive for the copies below.
  list->Remove(key);
  const TOCDatumPtr moved = list->AddUtf8(platform::ToUtf8(newName), entry->Value(), entry->IndexKey());
  moved->ObjectType = entry->ObjectType;
  moved->IconIndex = entry->IconIndex;
  moved->FixedContent = entry->FixedContent;
}

std::vector<TOCData*> CustomGroups(const ParseContext& ctx) {
  std::vector<TOCData*> groups;
  if (!ctx.CustomSections || !*ctx.CustomSections || !ctx.CustomGroupData || !*ctx.CustomGroupData) return groups;
  for (const TOCSectionPtr& section : **ctx.CustomSections) {
    // The pointers are borrowed from CustomGroupData, which must outlive them.
    if (const TOCDataPtr group = (*ctx.CustomGroupData)->Find(section->Key)) groups.push_back(group.get());
  }
  return groups;
}

TOCData* RunObjectIndex(const ParseContext& ctx) { return ctx.ObjectIndex ? ctx.ObjectIndex->get() : nullptr; }

}  // namespace fendrake
