// The contents sorts: ASCII letters compare without case, every other
// character by its code, a key that starts another comes first, and keys
// equal but for case keep their stored order in both directions.
#include "engine/model/KeySort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

using Item = std::pair<Text, int>;  // key, stored position

std::vector<int> SortedPositions(std::vector<Item> items, enumSortOrder order) {
  // The key comes back as a copy, as some callers give it.
  StableSortNoCase(items, order, [](const Item& item) { return item.first; });
  std::vector<int> positions;
  for (const Item& item : items) positions.push_back(item.second);
  return positions;
}

TEST(KeySort, OrdersWithoutCaseAndKeepsTiesInStoredOrder) {
  const std::vector<Item> items = {{T("beta"), 0},  {T("Alpha"), 1}, {T("ALPHA"), 2}, {T("alph"), 3},
                                   {U"\u00e9t\u00e9", 4}, {T("_x"), 5},     {T("alpha"), 6}, {T("Beta"), 7},
                                   {T(""), 8},      {T("Z"), 9}};
  const struct {
    enumSortOrder Order;
    std::vector<int> Positions;
  } cases[] = {
      // "_" (0x5F) lies between the upper-case letters and the lower-case
      // ones they fold to; "é" above every ASCII character.
      {enumSortOrder::eAscending, {8, 5, 3, 1, 2, 6, 0, 7, 9, 4}},
      {enumSortOrder::eDescending, {4, 9, 0, 7, 1, 2, 6, 3, 5, 8}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortedPositions(items, c.Order), c.Positions);
  }
}

TEST(KeySort, ALongListEndsInTheSameOrderAsComparingTheItemsThemselves) {
  std::vector<Item> items;
  for (int i = 0; i < 5000; ++i) {
    const int n = (i * 7919) % 1237;
    items.push_back({(i % 2 ? T("Generic Batch #") : T("generic batch #")) + platform::ToText(n), i});
  }
  std::vector<Item> expected = items;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Item& a, const Item& b) { return platform::CompareNoCase(a.first, b.first) < 0; });
  std::vector<int> positions;
  for (const Item& item : expected) positions.push_back(item.second);
  EXPECT_EQ(SortedPositions(items, enumSortOrder::eAscending), positions);
}

}  // namespace
}  // namespace fendrake
