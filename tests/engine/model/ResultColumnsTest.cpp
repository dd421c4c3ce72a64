/*
 * Checks an ordered list of column names with descriptions that can be searched with or without
 * regard to letter case. Adding a held name drops the old entry and puts the new one last.
 * Removal, growth and a change of case rule all affect how names are looked up, so the cases
 * compare the listed order, the count and the look-ups after such changes. Item reaches into the
 * list, while Items hands out copies.
 */
#include "engine/model/ResultColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fendrake {
namespace {

using platform::T;

// "name=description" for each column, in order, read without copying.
std::vector<std::string> Listed(const ResultColumns& columns) {
  // Both parts are turned into strings of their own here, so the result stays valid when the list
  // changes afterwards.
  std::vector<std::string> out;
  columns.ForEach([&](TextView name, const Text& description) {
    out.push_back(platform::ToUtf8(Text(name)) + "=" + platform::ToUtf8(description));
  });
  return out;
}

using Lines = std::vector<std::string>;

TEST(ResultColumns, NamesAreFoundAsWrittenAndARepeatGoesLast) {
  struct Case {
    bool caseSensitive;
    std::vector<std::pair<std::string, std::string>> added;
    Lines expected;
  };
  // In the first case A matches a when case is ignored: a=1 goes and A is appended with its own
  // empty description, giving b=2, A=. With case respected, A is a third column. An empty name is
  // accepted like the others.
  const std::vector<Case> cases = {
      {false, {{"a", "1"}, {"b", "2"}, {"A", ""}}, {"b=2", "A="}},
      {true, {{"a", "1"}, {"b", "2"}, {"A", ""}}, {"a=1", "b=2", "A="}},
      {false, {{"  padded  ", " text "}}, {"padded=text"}},
      // Letter case folds for ASCII letters only.
      {false, {{"Ñame", "x"}, {"ñame", "y"}, {"straße", "z"}, {"STRAßE", "w"}}, {"Ñame=x", "ñame=y", "STRAßE=w"}},
      {false, {{"", "blank"}, {"x", ""}}, {"=blank", "x="}},
  };
  for (const Case& c : cases) {
    ResultColumns columns;
    columns.SetCaseSensitive(c.caseSensitive);
    for (const auto& [name, description] : c.added) columns.Add(T(name), T(description));
    EXPECT_EQ(Listed(columns), c.expected) << c.added.front().first;
    EXPECT_EQ(columns.Count(), static_cast<int32_t>(c.expected.size()));
  }
}

TEST(ResultColumns, LongNamesAndDescriptionsAreCutLikeTheOtherLists) {
  ResultColumns columns;
  const std::string longName(300, 'n');
  columns.Add(T(longName), T(std::string(400, 'd')));
  EXPECT_EQ(Listed(columns), (Lines{std::string(255, 'n') + "=" + std::string(255, 'd')}));
  // The look-up cuts its argument to 255 characters too, otherwise the 300-character name would
  // miss the stored one.
  EXPECT_TRUE(columns.Exists(T(longName)));
}

TEST(ResultColumns, ItemChangesTheHeldDescriptionAndAMissChangesNothing) {
  ResultColumns columns;
  columns.Add(T("Id"), {});
  columns.Add(T("Name"), T("first"));
  columns.Item(T("ID"))->Value = T("key");
  // Appends to the held text with a space between, so first becomes first second.
  platform::AppendTrimmed(columns.Item(T("name"))->Value, T("second"));
  auto missing = columns.Item(T("other"));
  // The result of a miss tests as false but can still be dereferenced. What is written to it is
  // dropped.
  EXPECT_FALSE(missing);
  EXPECT_TRUE(missing->Value.empty());
  missing->Value = T("lost");
  EXPECT_EQ(Listed(columns), (Lines{"Id=key", "Name=first second"}));
  EXPECT_EQ(columns.Item(T("id"))->Key, T("Id"));
  EXPECT_FALSE(columns.Exists(T("other")));
}

// Removals leave gaps that are closed later: names, descriptions and the
// index must all still agree after the list is rebuilt.
TEST(ResultColumns, RemovalsKeepOrderDescriptionsAndLookUps) {
  ResultColumns columns;
  for (int i = 0; i < 40; ++i) columns.Add(T("c" + std::to_string(i)), T("d" + std::to_string(i)));
  for (int i = 0; i < 40; ++i) {
    // Removes by the other letter case and leaves 3, 7, 11 and so on up to 39, ten columns of
    // forty.
    if (i % 4 != 3) columns.Remove(T("C" + std::to_string(i)));
  }
  EXPECT_EQ(Listed(columns), (Lines{"c3=d3", "c7=d7", "c11=d11", "c15=d15", "c19=d19", "c23=d23", "c27=d27",
                                    "c31=d31", "c35=d35", "c39=d39"}));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(columns.Exists(T("c" + std::to_string(i))), i % 4 == 3) << i;
  // c3 is still held, so this moves it from first to last and the count stays at ten.
  columns.Add(T("c3"), T("again"));
  EXPECT_EQ(Listed(columns).back(), "c3=again");
  EXPECT_EQ(columns.Count(), 10);
  columns.RemoveAll();
  EXPECT_EQ(columns.Count(), 0);
  EXPECT_FALSE(columns.Exists(T("c7")));
}

// A name given as a view of the list's own text: the removal of its old
// place rebuilds that text before the name is stored again.
TEST(ResultColumns, ANameViewingTheListItselfIsCopiedFirst) {
  ResultColumns columns;
  columns.Add(T("x"), {});
  columns.Add(T("yonder"), T("d"));
  TextView held;
  // The last call wins, so held ends as a view of yonder, the second name.
  columns.ForEach([&](TextView name, const Text&) { held = name; });
  columns.Remove(T("x"));
  columns.Add(held, T("again"));
  EXPECT_EQ(Listed(columns), (Lines{"yonder=again"}));
}

// A short list is searched in order and a longer one through its index: a
// list that grows past the few, or shrinks back, finds the same columns
// either way, and its descriptions and removals stay with their columns.
TEST(ResultColumns, ListsThatGrowAndShrinkPastTheFewFindTheSameColumns) {
  struct Case {
    int added;
    std::vector<int> removed;
  };
  // The sizes lie on both sides of eight and nine entries, and the removals bring longer lists
  // back down: 9 less one is 8, 9 less two is 7, 20 less twelve is 8.
  const std::vector<Case> cases = {
      {2, {}},
      {8, {}},
      {9, {}},
      {9, {0}},
      {9, {8, 7}},
      {20, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 0, 2}},
      {8, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    for (const bool caseSensitive : {false, true}) {
      ResultColumns columns;
      columns.SetCaseSensitive(caseSensitive);
      for (int i = 0; i < c.added; ++i) {
        // Just every third column gets a description, Col0=d0, Col1=, Col2=, Col3=d3, so a
        // description that slips to a neighbour shows in the listing.
        columns.Add(T("Col" + std::to_string(i)), i % 3 == 0 ? T("d" + std::to_string(i)) : Text());
      }
      for (const int i : c.removed) columns.Remove(T("Col" + std::to_string(i)));
      Lines expected;
      for (int i = 0; i < c.added; ++i) {
        const bool removed = std::find(c.removed.begin(), c.removed.end(), i) != c.removed.end();
        const std::string name = "Col" + std::to_string(i);
        EXPECT_EQ(columns.Exists(T(name)), !removed) << c.added << " " << i;
        EXPECT_EQ(columns.Exists(T("COL" + std::to_string(i))), !removed && !caseSensitive) << c.added << " " << i;
        if (!removed) expected.push_back(name + "=" + (i % 3 == 0 ? "d" + std::to_string(i) : ""));
      }
      EXPECT_EQ(Listed(columns), expected) << c.added;
      EXPECT_EQ(columns.Count(), static_cast<int32_t>(expected.size()));
      // A repeated name still replaces the one held, wherever it is found.
      columns.Add(T("col1"), T("again"));
      EXPECT_EQ(Listed(columns).back(), "col1=again") << c.added;
      // With nine added, none removed and case ignored, col1 replaces Col1 and the count stays 9.
      // With case respected it is a new column, making 10. Where Col1 was removed before, as in
      // the list of twenty, the count grows by one under either rule.
      const bool col1Held = c.added > 1 && std::find(c.removed.begin(), c.removed.end(), 1) == c.removed.end();
      EXPECT_EQ(columns.Count(), static_cast<int32_t>(expected.size()) + (caseSensitive || !col1Held ? 1 : 0))
          << c.added;
    }
  }
}

TEST(ResultColumns, CaseSwitchReindexesWhatIsHeldAndRemoveAllKeepsIt) {
  ResultColumns columns;
  columns.Add(T("Abc"), {});
  EXPECT_TRUE(columns.Exists(T("ABC")));
  columns.SetCaseSensitive(true);
  // Abc was indexed under the folding rule, so the switch must index it again or the old match for
  // ABC would remain.
  EXPECT_FALSE(columns.Exists(T("ABC")));
  EXPECT_TRUE(columns.Exists(T("Abc")));
  // Empties the columns but leaves the case rule in force for what is added next.
  columns.RemoveAll();
  EXPECT_TRUE(columns.CaseSensitive());
}

TEST(ResultColumns, ItemsAreCopiesInOrder) {
  ResultColumns columns;
  columns.Add(T("a"), T("1"));
  columns.Add(T("b"), {});
  const auto items = columns.Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->Key, T("a"));
  EXPECT_EQ(items[0]->Value, T("1"));
  // Changes a copy, unlike a write through Item, so b keeps its empty description.
  items[1]->Value = T("changed");
  EXPECT_EQ(Listed(columns), (Lines{"a=1", "b="}));
}

}  // namespace
}  // namespace fendrake
