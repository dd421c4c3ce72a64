/*
 * Files contents entries into one list per group. AddDatumToGroup finds or creates the list,
 * builds the entry, stores a separate copy and returns the one it built, so the returned object is
 * not the stored one. Lists made here take the group's CaseSensitive.
 */
#include "engine/model/TOCDataGroup.h"

#include "engine/support/ScanText.h"

namespace fendrake {

TOCDataPtr TOCDataGroup::Item(TextView sectionKey) const {
  if (TOCDataPtr found = Find(sectionKey)) return found;
  auto data = std::make_shared<TOCData>();
  data->SetCaseSensitive(CaseSensitive());
  return data;
}

TOCDataPtr TOCDataGroup::Add(TextView sectionKey) {
  return AddWith(sectionKey, [&](TOCData& data, const Text&) { data.SetCaseSensitive(CaseSensitive()); });
}

TOCDatumPtr TOCDataGroup::AddDatumToGroup(TextView group, TextView dataKey, TextView dataValue,
                                          int32_t objectType, TextView indexKey, int32_t iconIndex,
                                          bool fixedContent) {
  TOCDataPtr list = Find(group);
  if (!list) list = Add(group);
  auto datum = std::make_shared<TOCDatum>();
  datum->SetTexts(platform::ToUtf8(TrimView(dataKey)), platform::ToUtf8(dataValue), platform::ToUtf8(indexKey));
  datum->ObjectType = objectType;
  datum->IconIndex = iconIndex;
  datum->FixedContent = fixedContent;
  // Equality ignores the store key, so an entry can match whatever key a list gave it. Only the
  // last one is compared: filing A, A, B, A makes three stored objects.
  if (!lastStored_ || !(*lastStored_ == *datum)) lastStored_ = std::make_shared<TOCDatum>(*datum);
  list->AddSharedDatum(lastStored_);
  return datum;
}

}  // namespace fendrake
