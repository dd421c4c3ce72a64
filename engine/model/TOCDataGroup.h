#pragma once
// One entry list per contents group, keyed by the trimmed section key
// (never hexadecimal: the group's CaseSensitive only passes to the lists
// it creates).
#include <cstdint>

#include "engine/model/KeyedCollection.h"
#include "engine/model/TrimmedKeys.h"
#include "engine/model/TOCData.h"

namespace fendrake {

struct TOCDataGroupPolicy : TrimmedKeys<KeyedDefaults<TOCData>> {
  static constexpr bool kIndexed = false;
  static constexpr bool kHexKeys = false;
  static constexpr std::string_view kClassName = "TOCDataGroup";
  static void SetCollectionKey(TOCData& data, const Text& key) { data.Key = key; }
  static constexpr bool kKeyInMember = false;
};

class TOCDataGroup : public KeyedCollection<TOCData, TOCDataGroupPolicy> {
 public:
  // The stored list, or a new empty one (not stored) with this group's
  // CaseSensitive.
  TOCDataPtr Item(TextView sectionKey) const;
  // A new empty list stored under the trimmed key.
  TOCDataPtr Add(TextView sectionKey);
  // Adds a copy of the entry built from the arguments to the group's list
  // (created when missing) and returns the entry built. An object is filed
  // in several groups in a row (a page under its section and categories, a
  // source page under two groups): an entry equal to the one stored last
  // is stored as that same entry, not as another copy.
  TOCDatumPtr AddDatumToGroup(TextView group, TextView dataKey, TextView dataValue, int32_t objectType,
                              TextView indexKey, int32_t iconIndex, bool fixedContent);

 private:
  TOCDatumPtr lastStored_;
};

}  // namespace fendrake
