/*
 * Checks that dropping an object takes it out of its own list and out of the object index
 * together, and leaves everything else alone. Tests file an object in both places, drop it through
 * DropObject or IndicesByTable, then look at what remains and count the log lines. The name given
 * to a drop can differ from the stored one in owner, case or quoting, so the removal has to work
 * with the stored key.
 */
#include <gtest/gtest.h>

#include "engine/analysis/objects/DropObject.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class DropObjectTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetLogMask(4);
  }
  void TearDown() override {
    SetLogMask(0);
    AnalysisTest::TearDown();
  }
  TableDetails& Tables() { return *Run().Model.Current.DocumentedTables; }
  TOCData& Index() { return *EnsureCreated(Run().Model.ObjectIndex); }
  // As the table parser files a table.
  TableDetailPtr AddTable(const char* name) {
    TableDetailPtr table = Tables().Add(T(name), {}, true, 0);
    // The index entry carries the table's own index key, which ties it to this table and not just
    // to the name.
    Index().Add(T(name), {}, table->IndexKeyString())->ObjectType = 2;
    return table;
  }
  size_t DropLines() const {
    size_t count = 0;
    // The comparison adds 0 or 1, so the result is the number of objects reported as dropped.
    for (const Text& line : LogLines()) count += line.starts_with(U"Dropping object [");
    return count;
  }
};

TEST_F(DropObjectTest, OwnerRetryFindsTheTableAndRemovesItUnderItsStoredKey) {
  AddTable("t");
  AddTable("u");
  // The table is stored as t and asked for as dbo.t. Removing by the name asked for would leave
  // both entries behind; the log line, however, shows that name.
  EXPECT_TRUE(DropObject(Ctx(), DropKind::Table, T("dbo.t")));
  EXPECT_FALSE(Tables().Exists(T("t")));
  EXPECT_FALSE(Index().Exists(T("t")));
  EXPECT_TRUE(Tables().Exists(T("u")));
  EXPECT_TRUE(Index().Exists(T("u")));
  const auto lines = LogLines();
  ASSERT_EQ(DropLines(), 1u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), T("Dropping object [dbo.t]")), lines.end());
}

TEST_F(DropObjectTest, NothingHeldMeansNoRemovalAndNoLine) {
  AddTable("t");
  EXPECT_FALSE(DropObject(Ctx(), DropKind::Table, T("missing")));
  // The kind decides which list is searched, so a table named t is not found as a view.
  EXPECT_FALSE(DropObject(Ctx(), DropKind::View, T("t")));
  EXPECT_TRUE(Tables().Exists(T("t")));
  EXPECT_TRUE(Index().Exists(T("t")));
  EXPECT_EQ(DropLines(), 0u);
}

TEST_F(DropObjectTest, AnotherKindsIndexEntryUnderTheSameNameStays) {
  AddTable("x");
  ViewDetailPtr view = Run().Model.Current.DocumentedViews->Add(T("x"));
  view->Name = T("x");
  // The index now holds the view's key under x. A drop of the table that went by name alone would
  // take the view's entry with it.
  Index().Add(T("x"), {}, view->IndexKeyString())->ObjectType = 4;
  EXPECT_TRUE(DropObject(Ctx(), DropKind::Table, T("x")));
  const TOCDatumPtr entry = Index().Find(T("x"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), view->IndexKeyString());
}

TEST_F(DropObjectTest, AnIndexIsFoundUnderItsTableAndName) {
  IndexDetailPtr index = Run().Model.Current.DocumentedIndices->Add(T("t.ix"));
  index->Name = T("ix");
  index->TableName = T("t");
  Index().Add(T("t.ix"), {}, index->IndexKeyString());
  // The index is stored as t.ix and has to be found from the name with the owner in front.
  EXPECT_TRUE(DropObject(Ctx(), DropKind::Index, T("dbo.t.ix")));
  EXPECT_EQ(Run().Model.Current.DocumentedIndices->Count(), 0);
  EXPECT_FALSE(Index().Exists(T("t.ix")));
}

TEST_F(DropObjectTest, AParsersOwnListWithoutObjectIndex) {
  TableDetails own;
  own.Add(T("#t"), {}, true, 0);
  AddTable("#t");
  // Only the list passed in is changed: with no object index given, the model's own #t stays in
  // its list and in the index.
  EXPECT_TRUE(DropObject(own, nullptr, T("#t")));
  EXPECT_EQ(own.Count(), 0);
  EXPECT_TRUE(Index().Exists(T("#t")));
  EXPECT_TRUE(Tables().Exists(T("#t")));
}

// The table parser's RECREATE and the DROP reader remove a table's indices
// through the same look-up: the table named in any case or quoting, with
// or without its owner, each index once, its entries leaving every list.
TEST_F(DropObjectTest, IndicesGoWithTheirTableHoweverItIsNamed) {
  IndexDetails& indices = *Run().Model.Current.DocumentedIndices;
  TOCData group;
  // The first three rows mean the same table, written in three ways. The table dbo.tt only begins
  // like it, so its index must stay along with that of u.
  const std::pair<const char*, const char*> stored[] = {
      {"t", "ix1"}, {"dbo.t", "ix2"}, {"[dbo].[T]", "ix3"}, {"u", "ix4"}, {"dbo.tt", "ix5"}};
  for (const auto& [table, name] : stored) {
    const Text key = IndexKeyName(T(table), T(name));
    IndexDetailPtr index = indices.Add(key);
    index->Name = T(name);
    index->TableName = T(table);
    Index().Add(key, {}, index->IndexKeyString())->ObjectType = 5;
    group.Add(key, {}, index->IndexKeyString())->ObjectType = 5;
  }
  IndicesByTable byTable(indices);
  // Both names mean the same table, so its three indices must still be dropped and logged once
  // each. Of five entries, two remain in the model's list and in both lists passed here.
  byTable.Drop({T("T"), T("dbo.t")}, {&Index(), &group});
  EXPECT_EQ(DropLines(), 3u);
  EXPECT_EQ(indices.Count(), 2);
  EXPECT_EQ(Index().Count(), 2);
  EXPECT_EQ(group.Count(), 2);
  for (const char* kept : {"u.ix4", "dbo.tt.ix5"}) {
    EXPECT_TRUE(indices.Exists(T(kept))) << kept;
    EXPECT_TRUE(group.Exists(T(kept))) << kept;
  }
  // A second request for the same table finds nothing left to drop.
  byTable.Drop({T("t")}, {&Index()});
  EXPECT_EQ(DropLines(), 3u);
  IndicesByTable again(indices);
  // Entries leave only the lists passed in: u.ix4 goes from the model and the object index, while
  // the group, not named in this call, keeps its entry.
  DropIndicesOfTable(again, T("[u]"), nullptr, {&Index()});
  EXPECT_FALSE(indices.Exists(T("u.ix4")));
  EXPECT_FALSE(Index().Exists(T("u.ix4")));
  EXPECT_TRUE(group.Exists(T("u.ix4")));
}

}  // namespace
}  // namespace fendrake
