#pragma once
// The groups of the help table of contents, keyed by section key (blanks
// trimmed; hexadecimal when case sensitive). The tree is implicit in the
// keys.
#include <cstdint>
#include <vector>

#include "engine/model/KeyedCollection.h"
#include "engine/model/TrimmedKeys.h"
#include "engine/model/TOCSection.h"
#include "fendrake/Attributes.h"

namespace fendrake {

struct TOCSectionsPolicy : TrimmedKeys<KeyedDefaults<TOCSection>> {
  static constexpr bool kIndexed = false;
  static constexpr std::string_view kClassName = "TOCSections";
  static constexpr std::string_view kCopyOperation = "TOCSections";
  static void OnAdd(TOCSection&, const Text&) {}
  static void OnRename(TOCSection& section, const Text& key) { section.Key = key; }
};

class TOCSections : public KeyedCollection<TOCSection, TOCSectionsPolicy> {
 public:
  bool Sortable() const { return sortable_; }
  void SetSortable(bool value) { sortable_ = value; }

  TOCSectionPtr Add(TextView key, TextView value, bool dataSorted, int32_t leadFixedContent);
  // Stores a copy under the section's CollectionKey, unchanged.
  void AddSection(const TOCSectionPtr& section) { AddCopy(section); }
  void AddSections(const TOCSections& sections);

  // Re-stores the sections in key order; a no-op while not Sortable.
  void SortByKey(enumSortOrder order);
  // With an item: creates the missing ancestors of the key and the key
  // itself. Without: rebuilds the collection so every key part takes the
  // letter case of the section that first bore it.
  void EnsureContinuity(TextView item, TextView replacement);
  // Removes the group and every group below it: the key itself or a key
  // beginning with it and "__", without regard to case.
  void RemoveSubtree(TextView key);

  // Views the contents writers read.
  std::vector<TOCSectionPtr> SortedByKey(enumSortOrder order) const;
  // Every group below key (not key itself), in ascending key order.
  std::vector<TOCSectionPtr> SectionsBelow(TextView key) const;

 private:
  TOCSectionPtr AddChildOf(const TOCSection& parent, TextView key, TextView replacement, bool replace);
  void EnsureAncestors(TextView item, TextView replacement);
  void RebuildContinuity();

  bool sortable_ = true;
};

}  // namespace fendrake
