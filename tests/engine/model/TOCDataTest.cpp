#include "engine/model/TOCData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSection.h"

namespace fendrake {
namespace {

using platform::T;

std::vector<Text> KeysOf(const std::vector<TOCDatumPtr>& entries) {
  std::vector<Text> keys;
  for (const auto& e : entries) keys.push_back(e->Key);
  return keys;
}
std::vector<Text> Texts(std::initializer_list<const char*> items) {
  std::vector<Text> out;
  for (const char* s : items) out.push_back(T(s));
  return out;
}

void FillMixed(TOCData& data) {
  for (const char* key : {"zeta", "b", "alpha", "a"}) {
    auto entry = data.Add(T(key), T("f.html"), T("1_1"));
    entry->FixedContent = (Text(T(key)).size() > 1);
    entry->ObjectType = entry->FixedContent ? kTypeFixedContent : kTypeProcedure;
  }
}

TEST(TOCData, SortByKeyWithLead) {
  struct Case {
    enumSortOrder order;
    int32_t lead;
    std::vector<Text> expected;
  } cases[] = {
      {enumSortOrder::eAscending, kLeadUnsorted, Texts({"zeta", "alpha", "a", "b"})},
      {enumSortOrder::eAscending, kLeadSorted, Texts({"alpha", "zeta", "a", "b"})},
      {enumSortOrder::eAscending, kLeadNone, Texts({"a", "alpha", "b", "zeta"})},
      {enumSortOrder::eDescending, kLeadNone, Texts({"zeta", "b", "alpha", "a"})},
      {enumSortOrder::eDescending, kLeadSorted, Texts({"alpha", "zeta", "b", "a"})},
  };
  TOCData data;
  FillMixed(data);
  for (const auto& c : cases) {
    auto sorted = data.SortByKey(c.order, c.lead);
    EXPECT_EQ(KeysOf(sorted->Members()), c.expected) << c.lead;
  }
  EXPECT_EQ(KeysOf(data.Members()), Texts({"zeta", "b", "alpha", "a"}));
  auto sortedAlpha = data.SortByKey(enumSortOrder::eAscending, kLeadNone)->Item(T("alpha"));
  EXPECT_TRUE(sortedAlpha->FixedContent);
  EXPECT_EQ(sortedAlpha->ObjectType, kTypeFixedContent);
  EXPECT_EQ(sortedAlpha->IndexKey, T("1_1"));
}

TEST(TOCData, SortOfEmptyListIsNewEmptyList) {
  TOCData data;
  data.SetCaseSensitive(true);
  auto sorted = data.SortByKey(enumSortOrder::eAscending, kLeadNone);
  ASSERT_NE(sorted, nullptr);
  EXPECT_EQ(sorted->Count(), 0);
  EXPECT_TRUE(sorted->CaseSensitive());
  EXPECT_TRUE(data.Entries(true, kLeadSorted).empty());
}

// The sorted order is kept between the writers that ask for it: every
// change to the list after a first sorted write shows in the next one, as
// does asking with another lead.
TEST(TOCData, SortedWritesFollowChangesToTheList) {
  const auto shared = std::make_shared<TOCDatum>();
  shared->Key = T("c");
  struct Case {
    const char* change;
    std::function<void(TOCData&)> apply;
    int32_t lead;
    std::vector<Text> expected;
  } cases[] = {
      {"nothing", [](TOCData&) {}, kLeadNone, Texts({"a", "alpha", "b", "zeta"})},
      {"another lead", [](TOCData&) {}, kLeadSorted, Texts({"alpha", "zeta", "a", "b"})},
      {"Add", [](TOCData& d) { d.Add(T("aa"), T("f.html"), T("1_2")); }, kLeadNone,
       Texts({"a", "aa", "alpha", "b", "zeta"})},
      {"AddDatum", [&](TOCData& d) { d.AddDatum(shared); }, kLeadNone, Texts({"a", "alpha", "b", "c", "zeta"})},
      {"AddSharedDatum", [&](TOCData& d) { d.AddSharedDatum(shared); }, kLeadNone,
       Texts({"a", "alpha", "b", "c", "zeta"})},
      {"Remove", [](TOCData& d) { d.Remove(T("b")); }, kLeadNone, Texts({"a", "alpha", "zeta"})},
      {"RemoveAll", [](TOCData& d) { d.RemoveAll(); }, kLeadNone, {}},
  };
  for (const auto& c : cases) {
    TOCData data;
    FillMixed(data);
    ASSERT_EQ(KeysOf(data.Entries(true, kLeadNone)), Texts({"a", "alpha", "b", "zeta"}));
    c.apply(data);
    EXPECT_EQ(KeysOf(data.Entries(true, c.lead)), c.expected) << c.change;
    std::vector<Text> written;
    data.ForEachEntry(true, c.lead, [&](const TOCDatum& entry) { written.push_back(entry.Key); });
    EXPECT_EQ(written, c.expected) << c.change;
  }
}

TEST(TOCData, AddTrimsAddDatumKeepsKey) {
  TOCData data;
  auto added = data.Add(T(" a "), T(" 1_3.html "), T(" 1_3 "));
  EXPECT_EQ(added->Key, T("a"));
  EXPECT_EQ(added->Value, T("1_3.html"));
  EXPECT_EQ(added->IndexKey, T(" 1_3 "));
  EXPECT_EQ(added->ObjectType, 0);

  TOCData target;
  target.SetCaseSensitive(true);
  auto datum = std::make_shared<TOCDatum>();
  datum->Key = T("a ");
  datum->IconIndex = 5;
  target.AddDatum(datum);
  ASSERT_EQ(target.Count(), 1);
  auto copy = target.Members().front();
  EXPECT_NE(copy, datum);
  EXPECT_EQ(copy->IconIndex, 5);
  EXPECT_EQ(copy->Key, T("a "));
  // Stored under the untrimmed key, which a (trimming) look-up cannot reach.
  EXPECT_FALSE(target.Exists(T("a")));
}

// An entry is stored under its own text, or under the hexadecimal form
// when the list is case sensitive: names that differ only in case are one
// entry or two, and are found as the list's sensitivity says, however the
// entry came in (added, copied, shared with another list).
TEST(TOCData, EntriesAreKeyedByTheListsCaseSensitivity) {
  const auto entry = [](const char* key, const char* file) {
    auto datum = std::make_shared<TOCDatum>();
    datum->Key = T(key);
    datum->Value = T(file);
    return datum;
  };
  struct Case {
    const char* how;
    std::function<void(TOCData&, const TOCDatumPtr&)> store;
  } ways[] = {
      {"Add", [](TOCData& d, const TOCDatumPtr& e) { d.Add(e->Key, e->Value, Text()); }},
      {"AddDatum", [](TOCData& d, const TOCDatumPtr& e) { d.AddDatum(e); }},
      {"AddSharedDatum", [](TOCData& d, const TOCDatumPtr& e) { d.AddSharedDatum(e); }},
  };
  for (const auto& way : ways) {
    for (const bool caseSensitive : {false, true}) {
      TOCData data;
      data.SetCaseSensitive(caseSensitive);
      // The same entries went into a list of the other sensitivity first.
      TOCData other;
      other.SetCaseSensitive(!caseSensitive);
      const TOCDatumPtr upper = entry("dbo.Abc", "1_1.html");
      const TOCDatumPtr lower = entry("dbo.abc", "1_2.html");
      way.store(other, upper);
      way.store(other, lower);
      way.store(data, upper);
      way.store(data, lower);
      const std::string label = std::string(way.how) + (caseSensitive ? " case sensitive" : " not case sensitive");
      ASSERT_EQ(data.Count(), caseSensitive ? 2 : 1) << label;
      ASSERT_EQ(other.Count(), caseSensitive ? 1 : 2) << label;
      const TOCDatumPtr foundLower = data.Find(T("dbo.abc"));
      ASSERT_NE(foundLower, nullptr) << label;
      EXPECT_EQ(foundLower->Value, T("1_2.html")) << label;
      const TOCDatumPtr foundUpper = data.Find(T("dbo.ABC"));
      if (caseSensitive) {
        EXPECT_EQ(foundUpper, nullptr) << label;
        ASSERT_NE(data.Find(T("dbo.Abc")), nullptr) << label;
        EXPECT_EQ(data.Find(T("dbo.Abc"))->Value, T("1_1.html")) << label;
        EXPECT_NE(other.Find(T("DBO.ABC")), nullptr) << label;
      } else {
        EXPECT_EQ(foundUpper, foundLower) << label;
        EXPECT_EQ(other.Find(T("dbo.ABC")), nullptr) << label;
        EXPECT_NE(other.Find(T("dbo.Abc")), nullptr) << label;
      }
      data.Remove(T("dbo.abc"));
      EXPECT_EQ(data.Count(), caseSensitive ? 1 : 0) << label;
      EXPECT_EQ(data.Find(T("dbo.abc")), nullptr) << label;
    }
  }
}

TEST(TOCDataGroup, AddDatumToGroupCreatesListAndReplaces) {
  TOCDataGroup group;
  group.SetCaseSensitive(true);
  auto first = group.AddDatumToGroup(T(" Views "), T("a"), T("x.html"), kTypeView, T("4_1"), 3, false);
  EXPECT_EQ(group.Count(), 1);
  group.AddDatumToGroup(T("Views"), T(" a "), T(" y.html "), kTypeView, T("4_2"), 3, false);
  auto list = group.Item(T("views"));
  EXPECT_EQ(list->Key, T("Views"));
  EXPECT_TRUE(list->CaseSensitive());
  ASSERT_EQ(list->Count(), 1);
  auto stored = list->Members().front();
  EXPECT_EQ(stored->Value, T(" y.html "));
  EXPECT_EQ(stored->IndexKey, T("4_2"));
  first->Value = T("changed");
  EXPECT_NE(stored->Value, T("changed"));
  // The group's keys never go hexadecimal.
  EXPECT_TRUE(group.Exists(T("VIEWS")));

  auto missing = group.Item(T("None"));
  EXPECT_TRUE(missing->CaseSensitive());
  EXPECT_EQ(group.Count(), 1);
}

// One object filed in several groups in a row shares one stored entry;
// the next, different entry gets its own, and the entry handed back stays
// apart from what is stored.
TEST(TOCDataGroup, EqualEntriesFiledInARowShareOneStoredEntry) {
  TOCDataGroup group;
  const auto file = [&](const char* section, const char* name) {
    return group.AddDatumToGroup(T(section), T(name), T("1_1.html"), kTypeProcedure, T("1_1"), 2, false);
  };
  const TOCDatumPtr built = file("Stored procedures", "dbo.p");
  file("Stored procedures__Returns data", "dbo.p");
  file("Stored procedures__Uncategorized", "dbo.q");
  const auto stored = [&](const char* section) { return group.Item(T(section))->Members().front(); };
  EXPECT_EQ(stored("Stored procedures"), stored("Stored procedures__Returns data"));
  EXPECT_NE(stored("Stored procedures"), stored("Stored procedures__Uncategorized"));
  EXPECT_EQ(stored("Stored procedures__Uncategorized")->Key, T("dbo.q"));
  built->Key = T("changed");
  EXPECT_EQ(stored("Stored procedures")->Key, T("dbo.p"));
}

}  // namespace
}  // namespace fendrake
