#pragma once
// The order of the contents sorts: stable, ASCII case-insensitive, so keys
// that differ only in letter case keep their stored order in both
// directions.
#include <algorithm>
#include <vector>

#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

// keyOf(item) gives the text compared.
template <class T, class KeyOf>
void StableSortNoCase(std::vector<T>& items, enumSortOrder order, KeyOf keyOf) {
  const bool ascending = order == enumSortOrder::eAscending;
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    const int c = platform::CompareNoCase(keyOf(a), keyOf(b));
    return ascending ? c < 0 : c > 0;
  });
}

// A number read from an old interface: 1 is ascending, anything else
// descending.
inline enumSortOrder SortOrderFrom(int32_t value) {
  return value == 1 ? enumSortOrder::eAscending : enumSortOrder::eDescending;
}

}  // namespace fendrake
