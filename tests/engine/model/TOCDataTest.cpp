#include "engine/model/TOCData.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  for (const auto& e : entries) keys.push_back(platform::FromUtf8(e->Key()));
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

// An entry holds its texts side by side: each reads back as set, whichever
// is changed after the others, empty texts included, with or without a
// store key of its own.
TEST(TOCDatum, TextsReadBackAsSetAfterEachChange) {
  struct Step {
    const char* change;
    std::function<void(TOCDatum&)> apply;
    const char* key;
    const char* value;
    const char* indexKey;
    const char* storeKey;
  } steps[] = {
      {"made", [](TOCDatum&) {}, "dbo.p", "1_3.html", "1_3", "dbo.p"},
      {"store key", [](TOCDatum& d) { d.SetStoreKey("64626F2E70"); }, "dbo.p", "1_3.html", "1_3", "64626F2E70"},
      {"value", [](TOCDatum& d) { d.SetValue(""); }, "dbo.p", "", "1_3", "dbo.p"},
      {"store key again", [](TOCDatum& d) { d.SetStoreKey("k"); }, "dbo.p", "", "1_3", "k"},
      {"store key as key", [](TOCDatum& d) { d.SetStoreKey("dbo.p"); }, "dbo.p", "", "1_3", "dbo.p"},
      {"index key", [](TOCDatum& d) { d.SetIndexKey("1_30000"); }, "dbo.p", "", "1_30000", "dbo.p"},
      {"key", [](TOCDatum& d) { d.SetKey("a much longer name than fits a string's own room"); },
       "a much longer name than fits a string's own room", "", "1_30000",
       "a much longer name than fits a string's own room"},
      {"all empty", [](TOCDatum& d) { d.SetTexts({}, {}, {}); }, "", "", "", ""},
  };
  TOCDatum datum("dbo.p", "1_3.html", "1_3");
  for (const auto& step : steps) {
    step.apply(datum);
    EXPECT_EQ(datum.Key(), step.key) << step.change;
    EXPECT_EQ(datum.Value(), step.value) << step.change;
    EXPECT_EQ(datum.IndexKey(), step.indexKey) << step.change;
    EXPECT_EQ(datum.StoreKey(), step.storeKey) << step.change;
    const TOCDatum copy = datum;
    EXPECT_EQ(copy, datum) << step.change;
    EXPECT_EQ(copy.StoreKey(), step.storeKey) << step.change;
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
  EXPECT_EQ(platform::FromUtf8(sortedAlpha->IndexKey()), T("1_1"));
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

void FillInOrder(TOCData& data) {
  for (const char* key : {"a", "B", "c"}) data.Add(T(key), T("f.html"), T("1_1"));
}

// The sorted order is kept between the writers that ask for it: every
// change to the list after a first sorted write shows in the next one, as
// does asking with another lead. A list added in order is written as it is
// stored until a change breaks the order or fixed content is asked to lead.
TEST(TOCData, SortedWritesFollowChangesToTheList) {
  const auto shared = std::make_shared<TOCDatum>();
  shared->SetKey("c");
  const auto written = [](const TOCData& data, int32_t lead) {
    std::vector<Text> keys;
    data.ForEachEntry(true, lead, [&](const TOCDatum& entry) { keys.push_back(platform::FromUtf8(entry.Key())); });
    return keys;
  };
  struct Fill {
    void (*add)(TOCData&);
    std::vector<Text> sorted;
  };
  const Fill mixed{FillMixed, Texts({"a", "alpha", "b", "zeta"})};
  const Fill inOrder{FillInOrder, Texts({"a", "B", "c"})};
  struct Case {
    const char* change;
    const Fill& fill;
    std::function<void(TOCData&)> apply;
    int32_t lead;
    std::vector<Text> expected;
  } cases[] = {
      {"nothing", mixed, [](TOCData&) {}, kLeadNone, Texts({"a", "alpha", "b", "zeta"})},
      {"another lead", mixed, [](TOCData&) {}, kLeadSorted, Texts({"alpha", "zeta", "a", "b"})},
      {"Add", mixed, [](TOCData& d) { d.Add(T("aa"), T("f.html"), T("1_2")); }, kLeadNone,
       Texts({"a", "aa", "alpha", "b", "zeta"})},
      {"AddDatum", mixed, [&](TOCData& d) { d.AddDatum(shared); }, kLeadNone,
       Texts({"a", "alpha", "b", "c", "zeta"})},
      {"AddSharedDatum", mixed, [&](TOCData& d) { d.AddSharedDatum(shared); }, kLeadNone,
       Texts({"a", "alpha", "b", "c", "zeta"})},
      {"Remove", mixed, [](TOCData& d) { d.Remove(T("b")); }, kLeadNone, Texts({"a", "alpha", "zeta"})},
      {"RemoveAll", mixed, [](TOCData& d) { d.RemoveAll(); }, kLeadNone, {}},
      {"nothing, in order", inOrder, [](TOCData&) {}, kLeadNone, Texts({"a", "B", "c"})},
      {"an entry that sorts first", inOrder, [](TOCData& d) { d.Add(T("0"), T("f.html"), T("1_9")); }, kLeadNone,
       Texts({"0", "a", "B", "c"})},
      {"an entry that sorts last", inOrder, [](TOCData& d) { d.Add(T("d"), T("f.html"), T("1_9")); }, kLeadNone,
       Texts({"a", "B", "c", "d"})},
      {"fixed content to lead", inOrder, [](TOCData& d) { d.Item(T("c"))->FixedContent = true; }, kLeadSorted,
       Texts({"c", "a", "B"})},
  };
  for (const auto& c : cases) {
    TOCData data;
    c.fill.add(data);
    ASSERT_EQ(written(data, kLeadNone), c.fill.sorted) << c.change;
    c.apply(data);
    EXPECT_EQ(KeysOf(data.Entries(true, c.lead)), c.expected) << c.change;
    EXPECT_EQ(written(data, c.lead), c.expected) << c.change;
  }
}

TEST(TOCData, AddTrimsAddDatumKeepsKey) {
  TOCData data;
  auto added = data.Add(T(" a "), T(" 1_3.html "), T(" 1_3 "));
  EXPECT_EQ(added->Key(), "a");
  EXPECT_EQ(added->Value(), "1_3.html");
  EXPECT_EQ(added->IndexKey(), " 1_3 ");
  EXPECT_EQ(added->ObjectType, 0);

  TOCData target;
  target.SetCaseSensitive(true);
  auto datum = std::make_shared<TOCDatum>();
  datum->SetKey("a ");
  datum->IconIndex = 5;
  target.AddDatum(datum);
  ASSERT_EQ(target.Count(), 1);
  auto copy = target.Members().front();
  EXPECT_NE(copy, datum);
  EXPECT_EQ(copy->IconIndex, 5);
  EXPECT_EQ(copy->Key(), "a ");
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
    datum->SetTexts(key, file, {});
    return datum;
  };
  struct Case {
    const char* how;
    std::function<void(TOCData&, const TOCDatumPtr&)> store;
  } ways[] = {
      {"Add", [](TOCData& d, const TOCDatumPtr& e) { d.Add(platform::FromUtf8(e->Key()), platform::FromUtf8(e->Value()), Text()); }},
      {"AddUtf8", [](TOCData& d, const TOCDatumPtr& e) { d.AddUtf8(e->Key(), e->Value(), {}); }},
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
      EXPECT_EQ(foundLower->Value(), "1_2.html") << label;
      const TOCDatumPtr foundUpper = data.Find(T("dbo.ABC"));
      if (caseSensitive) {
        EXPECT_EQ(foundUpper, nullptr) << label;
        ASSERT_NE(data.Find(T("dbo.Abc")), nullptr) << label;
        EXPECT_EQ(data.Find(T("dbo.Abc"))->Value(), "1_1.html") << label;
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

// A list holds its entries' texts as UTF-8; it keeps, finds and sorts them
// as the rule for the texts says: ASCII letters alone fold, a later entry
// under an equal key replaces the earlier one and stands last, the sort is
// stable, and a case-sensitive list keeps keys that differ in case apart.
// More entries than a small list searches in order, so the index is used.
TEST(TOCData, HostileKeysAreKeptFoundAndSortedAsTheirTexts) {
  const Text keys[] = {U"\u00E9clair", U"Zebra",        U"\u00C9clair",   U"zebra",     U"a b",
                       U"A B",         U" padded ",    U"\U0001F600",    U"\u65E5\u672C", U"_under",
                       U"[br]",        U"eclair",      U"ECLAIR",        U"\uE005x",  U"a#b",
                       U"Taxxxes",     U"\u00FF",      U"\u0100",        U"a",         U"A"};
  for (const bool caseSensitive : {false, true}) {
    TOCData data;
    data.SetCaseSensitive(caseSensitive);
    std::vector<Text> expected;  // stored order, by the rule for texts
    for (const Text& key : keys) {
      data.Add(key, T("f.html"), T("1_1"));
      const Text trimmed = platform::TrimBlanks(key);
      std::erase_if(expected, [&](const Text& held) {
        return caseSensitive ? held == trimmed : platform::EqualsNoCase(held, trimmed);
      });
      expected.push_back(trimmed);
    }
    const std::string label = caseSensitive ? "case sensitive" : "not case sensitive";
    EXPECT_EQ(KeysOf(data.Members()), expected) << label;
    // The entry a name finds: the one stored under a key equal to it.
    const auto held = [&](const Text& name) -> const Text* {
      const Text trimmed = platform::TrimBlanks(name);
      for (const Text& key : expected) {
        if (caseSensitive ? key == trimmed : platform::EqualsNoCase(key, trimmed)) return &key;
      }
      return nullptr;
    };
    for (const Text& key : keys) {
      for (const Text& name : {key, platform::UpperAscii(key), platform::LowerAscii(key)}) {
        const std::string shown = platform::ToUtf8(name);
        const Text* stored = held(name);
        const TOCDatumPtr found = data.Find(name);
        ASSERT_EQ(found != nullptr, stored != nullptr) << label << ' ' << shown;
        EXPECT_EQ(data.ExistsUtf8(shown), stored != nullptr) << label << ' ' << shown;
        if (stored) {
          EXPECT_EQ(found->Key(), platform::ToUtf8(*stored)) << label << ' ' << shown;
        }
      }
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Text& a, const Text& b) { return platform::CompareNoCase(a, b) < 0; });
    EXPECT_EQ(KeysOf(data.Entries(true, kLeadNone)), expected) << label;
    EXPECT_EQ(data.Exists(U"\u00C9CLAIR"), !caseSensitive) << label;
    EXPECT_FALSE(data.ExistsUtf8("\xC3\x89" "CLAIRE")) << label;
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
  EXPECT_EQ(stored->Value(), " y.html ");
  EXPECT_EQ(stored->IndexKey(), "4_2");
  first->SetValue("changed");
  EXPECT_NE(stored->Value(), "changed");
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
  EXPECT_EQ(stored("Stored procedures__Uncategorized")->Key(), "dbo.q");
  built->SetKey("changed");
  EXPECT_EQ(stored("Stored procedures")->Key(), "dbo.p");
}

}  // namespace
}  // namespace fendrake
