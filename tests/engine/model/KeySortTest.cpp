// The contents sorts: ASCII letters compare without case, every other
// character by its code, a key that starts another comes first, and keys
// equal but for case keep their stored order in both directions.
#include "engine/model/KeySort.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<int> ReferencePositions(std::vector<Item> items, enumSortOrder order) {
  std::stable_sort(items.begin(), items.end(), [order](const Item& a, const Item& b) {
    const int c = platform::CompareNoCase(a.first, b.first);
    return order == enumSortOrder::eAscending ? c < 0 : c > 0;
  });
  std::vector<int> positions;
  for (const Item& item : items) positions.push_back(item.second);
  return positions;
}

// A list that is in order already is left as it stands; one out of order
// only at its first or last pair, or given the other way round, is still
// sorted, ties in stored order.
TEST(KeySort, AListInOrderOrNearlySoEndsAsASortWouldLeaveIt) {
  const std::vector<std::vector<Text>> lists = {
      {T("a"), T("A"), T("b"), T("B"), T("c")},
      {T("c"), T("B"), T("b"), T("a"), T("A")},
      {T("a"), T("b"), T("c"), T("0")},
      {T("z"), T("a"), T("b"), T("c")},
      {T("a"), T("a")},
  };
  for (const auto& keys : lists) {
    std::vector<Item> items;
    for (const Text& key : keys) items.push_back({key, static_cast<int>(items.size())});
    for (const enumSortOrder order : {enumSortOrder::eAscending, enumSortOrder::eDescending}) {
      SCOPED_TRACE(platform::ToUtf8(keys.front() + keys.back()));
      EXPECT_EQ(SortedPositions(items, order), ReferencePositions(items, order));
    }
  }
}

TEST(KeySort, ALongListEndsInTheSameOrderAsComparingTheItemsThemselves) {
  std::vector<Item> items;
  for (int i = 0; i < 5000; ++i) {
    const int n = (i * 7919) % 1237;
    items.push_back({(i % 2 ? T("Generic Batch #") : T("generic batch #")) + platform::ToText(n), i});
  }
  EXPECT_EQ(SortedPositions(items, enumSortOrder::eAscending), ReferencePositions(items, enumSortOrder::eAscending));
}

}  // namespace
}  // namespace fendrake
