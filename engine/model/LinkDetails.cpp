#include "engine/model/LinkDetails.h"

#include <vector>

#include "engine/model/KeySort.h"
#include "engine/support/modHost.h"

namespace fendrake {

LinkDetailPtr LinkDetails::Add(TextView linkName, TextView description, TextView indexKey) {
  if (LinkDetailPtr held = Find(linkName, true)) {
    held->Description = NormaliseDescription(description);
    return held;
  }
  return AddWith(linkName, [&](LinkDetail& entry, const Text& normalised) {
    LinkDetailsPolicy::Name(entry, normalised);
    entry.Description = Text(description);
    entry.IndexKeyString = Text(indexKey);
  });
}

LinkDetailPtr LinkDetails::AddLinkDetail(const LinkDetailPtr& input) { return AddCopy(input); }

void LinkDetails::AddLinkDetails(const LinkDetails& list) {
  // A snapshot, so a list copied into itself ends.
  for (const LinkDetailPtr& entry : list.Members()) {
    AddLinkDetail(entry);
    LetHostRunOrStop();
  }
}

namespace {

bool SameEntry(const LinkDetail& a, const LinkDetail& b) {
  return a.ObjectName == b.ObjectName && LinkDetailsPolicy::StoredKey(a) == LinkDetailsPolicy::StoredKey(b) && a.Description == b.Description &&
         a.IndexKeyString == b.IndexKeyString && a.ShowLink == b.ShowLink;
}

}  // namespace

void LinkDetails::ShareEqualEntries(const LinkDetails& from) {
  if (&from == this) return;
  for (const LinkDetailPtr& entry : from) {
    const Text& key = LinkDetailsPolicy::StoredKey(*entry);
    const auto* held = RawStore().Find(key);
    if (!held || held->value == entry || !SameEntry(*held->value, *entry)) continue;
    // The same key, so the entry keeps its place in the order.
    RawStore().Rekey(key, key, [&](LinkDetailPtr& value) { value = entry; });
  }
}

void LinkDetails::SortByKey(int32_t order) {
  // Sorted by the stored keys themselves: looking them up again as names
  // would encode the hexadecimal keys of a case-sensitive list twice.
  struct Keyed {
    Text key;
    LinkDetailPtr entry;
  };
  std::vector<Keyed> entries;
  entries.reserve(RawStore().size());
  for (const auto& stored : RawStore()) entries.push_back({Text(stored.Key()), stored.value});
  StableSortNoCase(entries, SortOrderFrom(order), [](const Keyed& k) -> const Text& { return k.key; });
  RawStore().Clear();
  for (Keyed& keyed : entries) RawStore().Put(std::move(keyed.key), std::move(keyed.entry));
}

}  // namespace fendrake
