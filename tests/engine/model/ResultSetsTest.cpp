/*
 * Checks a keyed list of result sets and the two ways to put an existing set into it. AddResultSet
 * makes a new set that shares the column and data source lists of the old one, while
 * StoreResultSet takes the given object itself. Both leave the stored set without an inserted
 * table and with silent mode off. Lists that a set may not need are made on first use.
 */
#include "engine/model/ResultSets.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

TEST(ResultSets, KeysAreOnlyTrimmed) {
  ResultSets sets;
  sets.Add(T("1"), T("a"));
  // The key is trimmed to 1, so this replaces the first set and the count stays at one.
  auto second = sets.Add(T(" 1"), T(" b "));
  EXPECT_EQ(sets.Count(), 1);
  EXPECT_EQ(sets.Item(T("1")), second);
  EXPECT_EQ(second->Key, T("1"));
  EXPECT_EQ(second->Description, T("b"));

  // Brackets are part of the key here, so [1] and 1 are two sets.
  sets.Add(T("[1]"), T("c"));
  EXPECT_EQ(sets.Count(), 2);
  EXPECT_EQ(sets.Item(T("[1]"))->Description, T("c"));
}

TEST(ResultSets, CaseSensitivityReachesTheSetsButNotTheKeys) {
  ResultSets sets;
  sets.SetCaseSensitive(true);
  auto set = sets.Add(T("Ab"), T(""));
  // Keys still match in any letter case, although the flag has been passed on to the set and its
  // lists.
  EXPECT_TRUE(sets.Exists(T("AB")));
  EXPECT_TRUE(set->CaseSensitive());
  EXPECT_TRUE(set->Columns()->CaseSensitive());
  EXPECT_TRUE(set->DataSources()->CaseSensitive());
}

// Most sets read no table: their data sources are made when first asked
// for, then under the case rule the set has by that time.
TEST(ResultSets, DataSourcesAreMadeOnFirstUseUnderTheSetsCaseRule) {
  for (const bool caseSensitive : {false, true}) {
    ResultSet set;
    set.SetCaseSensitive(caseSensitive);
    LinkDetails into;
    set.AddDataSourcesTo(into);
    EXPECT_EQ(into.Count(), 0);
    // Collecting from a set without sources must not create the list as a side effect.
    EXPECT_EQ(set.DataSourcesIfAny(), nullptr);
    set.DataSources()->Add(T("dbo.T"), {});
    EXPECT_EQ(set.DataSources()->CaseSensitive(), caseSensitive);
    EXPECT_EQ(set.DataSources()->Exists(T("DBO.t")), !caseSensitive);
    // The switch must also reach a list that already exists, not just one made later.
    set.SetCaseSensitive(!caseSensitive);
    EXPECT_EQ(set.DataSources()->CaseSensitive(), !caseSensitive);
    set.AddDataSourcesTo(into);
    EXPECT_EQ(into.Count(), 1);
  }
}

TEST(ResultSets, MissingKeyGivesAnEmptyUnstoredSet) {
  ResultSets sets;
  auto missing = sets.Item(T("9"));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Key, T(""));
  EXPECT_FALSE(sets.Exists(T("9")));
  EXPECT_EQ(sets.Count(), 0);
  // Removing an absent key must simply return.
  sets.Remove(T("9"));
}

TEST(ResultSets, CopySharesColumnsDeclaredColumnsAndDataSources) {
  ResultSets from;
  auto original = from.Add(T("2"), T("orders"));
  original->SetInsertedTable(T("#t"));
  original->SilentMode = true;
  original->PaginationClass = T("pg");

  ResultSets to;
  auto copy = to.AddResultSet(original);
  EXPECT_NE(copy, original);
  EXPECT_EQ(to.Item(T("2")), copy);
  EXPECT_EQ(copy->Description, T("orders"));
  EXPECT_EQ(copy->PaginationClass, T("pg"));
  EXPECT_EQ(copy->InsertedTable(), T(""));
  EXPECT_FALSE(copy->SilentMode);

  // Added through one set after the copy and read through the other, which shows one list rather
  // than two equal ones.
  original->Columns()->Add(T("id"), T("key"));
  EXPECT_EQ(copy->Columns()->Item(T("id"))->Value, T("key"));
  copy->ParameterizedColumns()->Add(T("x"), T(""));
  EXPECT_EQ(original->ParameterizedColumns()->Count(), 1);
  copy->DataSources()->Add(T("dbo.t"), T(""));
  EXPECT_EQ(original->DataSources()->Count(), 1);

  EXPECT_EQ(to.AddResultSet(nullptr)->Key, T(""));
  EXPECT_EQ(to.Count(), 1);
}

// A stored set is the set itself, standing as the copy would, and it makes
// none of the lists that a copy creates to share.
TEST(ResultSets, StoredSetIsHeldOnceAndStandsAsACopy) {
  ResultSets to;
  auto set = std::make_shared<ResultSet>();
  set->Key = T("3");
  set->Description = T("rows");
  set->SetInsertedTable(T("#t"));
  set->SilentMode = true;
  set->Columns()->Add(T("id"), T(""));
  const uint64_t changes = to.Changes();

  EXPECT_EQ(to.StoreResultSet(set), set);
  EXPECT_EQ(to.Item(T("3")), set);
  // Changes() has to rise on a store, so that a holder of the earlier number can tell the list is
  // different.
  EXPECT_GT(to.Changes(), changes);
  // The caller's own object is reset here, since no copy is made. Its inserted table must be read
  // before storing if it is still needed.
  EXPECT_EQ(set->InsertedTable(), T(""));
  EXPECT_FALSE(set->SilentMode);
  EXPECT_EQ(set->Columns()->Count(), 1);
  EXPECT_EQ(set->ParameterizedColumnsIfAny(), nullptr);

  auto again = std::make_shared<ResultSet>();
  again->Key = T("3");
  // An equal key replaces the held set, so the count stays at one.
  to.StoreResultSet(again);
  EXPECT_EQ(to.Count(), 1);
  EXPECT_EQ(to.Item(T("3")), again);
  EXPECT_EQ(to.StoreResultSet(nullptr)->Key, T(""));
  EXPECT_EQ(to.Count(), 1);
}

}  // namespace
}  // namespace fendrake
