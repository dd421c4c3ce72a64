#pragma once
// The order of the contents sorts: stable, ASCII case-insensitive, so keys
// that differ only in letter case keep their stored order in both
// directions.
#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

// Two keys compared without regard to ASCII case: keys held as UTF-8 as
// bytes, which gives the order of the texts they encode.
inline int CompareKeysNoCase(std::string_view a, std::string_view b) { return platform::CompareNoCaseUtf8(a, b); }
inline int CompareKeysNoCase(platform::TextView a, platform::TextView b) { return platform::CompareNoCase(a, b); }

// Whether the items already stand as the sort would leave them: no key
// comes before one it should follow. Scripts often define their objects in
// name order, and such a list needs neither a sort nor a sorted copy.
template <class It, class KeyOf>
bool InOrderNoCase(It first, It last, enumSortOrder order, KeyOf keyOf) {
  const bool ascending = order == enumSortOrder::eAscending;
  if (first == last) return true;
  for (It prev = first++; first != last; prev = first++) {
    const int c = CompareKeysNoCase(keyOf(*prev), keyOf(*first));
    if (ascending ? c > 0 : c < 0) return false;
  }
  return true;
}

// keyOf(item) gives the text compared. The sort compares the keys gathered
// once beside their items' places: reaching each key through its item
// again at every step costs, for a list of a hundred thousand entries
// spread over the heap, more than the comparing itself. A key given as a
// copy is kept for the sort. A list already in order is left as it stands
// (a stable sort would not move it either).
template <class T, class KeyOf>
void StableSortNoCase(std::vector<T>& items, enumSortOrder order, KeyOf keyOf) {
  if (InOrderNoCase(items.begin(), items.end(), order, keyOf)) return;
  using Key = decltype(keyOf(items.front()));
  using BareKey = std::remove_cvref_t<Key>;
  constexpr bool kNarrow = std::is_same_v<BareKey, std::string> || std::is_same_v<BareKey, std::string_view>;
  using View = std::conditional_t<kNarrow, std::string_view, platform::TextView>;
  using Held = std::conditional_t<kNarrow, std::string, platform::Text>;
  const bool ascending = order == enumSortOrder::eAscending;
  constexpr bool kKeyOutlivesCall = std::is_reference_v<Key> || std::is_same_v<Key, View>;
  std::vector<Held> copies;
  if constexpr (!kKeyOutlivesCall) copies.reserve(items.size());
  struct Place {
    View Key;
    size_t Item;
  };
  std::vector<Place> places;
  places.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if constexpr (kKeyOutlivesCall) {
      places.push_back({View(keyOf(items[i])), i});
    } else {
      copies.emplace_back(keyOf(items[i]));
      places.push_back({copies.back(), i});
    }
  }
  std::stable_sort(places.begin(), places.end(), [&](const Place& a, const Place& b) {
    const int c = CompareKeysNoCase(a.Key, b.Key);
    return ascending ? c < 0 : c > 0;
  });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const Place& place : places) sorted.push_back(std::move(items[place.Item]));
  items.swap(sorted);
}

// A number read from an old interface: 1 is ascending, anything else
// descending.
inline enumSortOrder SortOrderFrom(int32_t value) {
  return value == 1 ? enumSortOrder::eAscending : enumSortOrder::eDescending;
}

}  // namespace fendrake
