/*
 * Checks what dropping an object takes out of the run's model: its entry in the list of its kind
 * and its entry in the object index. The tests file objects by hand as the parsers would, call
 * DropObject, then read the lists, the index or the log.
 */
#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "engine/analysis/DropObject.h"

namespace fendrake {
namespace {

using platform::T;

class DropObjectTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    // The "Dropping object" lines that DropLines counts need this mask, so it is set before a test
    // body runs and cleared again afterwards.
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
    // The index entry carries the table's own key, which tells it from an entry of another kind
    // under the same name.
    Index().Add(T(name), {}, table->IndexKeyString())->ObjectType = 2;
    return table;
  }
  size_t DropLines() const {
    size_t count = 0;
    for (const Text& line : LogLines()) count += line.starts_with(U"Dropping object [");
    return count;
  }
};

// The table is stored as "t" but dropped as "dbo.t", so it is found only without the owner. The
// log line keeps the name as it was asked for.
TEST_F(DropObjectTest, OwnerRetryFindsTheTableAndRemovesItUnderItsStoredKey) {
  AddTable("t");
  AddTable("u");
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
  // The kind chooses the list, so a table named t is not found as a view.
  EXPECT_FALSE(DropObject(Ctx(), DropKind::View, T("t")));
  EXPECT_TRUE(Tables().Exists(T("t")));
  EXPECT_TRUE(Index().Exists(T("t")));
  EXPECT_EQ(DropLines(), 0u);
}

// The name alone must not decide: the entry under "x" carries the view's key, so dropping the
// table leaves it.
TEST_F(DropObjectTest, AnotherKindsIndexEntryUnderTheSameNameStays) {
  AddTable("x");
  ViewDetailPtr view = Run().Model.Current.DocumentedViews->Add(T("x"));
  view->Name = T("x");
  Index().Add(T("x"), {}, view->IndexKeyString())->ObjectType = 4;
  EXPECT_TRUE(DropObject(Ctx(), DropKind::Table, T("x")));
  const TOCDatumPtr entry = Index().Find(T("x"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->IndexKey, view->IndexKeyString());
}

TEST_F(DropObjectTest, AnIndexIsFoundUnderItsTableAndName) {
  IndexDetailPtr index = Run().Model.Current.DocumentedIndices->Add(T("t.ix"));
  index->Name = T("ix");
  index->TableName = T("t");
  Index().Add(T("t.ix"), {}, index->IndexKeyString());
  EXPECT_TRUE(DropObject(Ctx(), DropKind::Index, T("dbo.t.ix")));
  EXPECT_EQ(Run().Model.Current.DocumentedIndices->Count(), 0);
  EXPECT_FALSE(Index().Exists(T("t.ix")));
}

// With a null index only the given list changes, even though the run holds a table of the same
// name.
TEST_F(DropObjectTest, AParsersOwnListWithoutObjectIndex) {
  TableDetails own;
  own.Add(T("#t"), {}, true, 0);
  AddTable("#t");
  EXPECT_TRUE(DropObject(own, nullptr, T("#t")));
  EXPECT_EQ(own.Count(), 0);
  EXPECT_TRUE(Index().Exists(T("#t")));
  EXPECT_TRUE(Tables().Exists(T("#t")));
}

}  // namespace
}  // namespace fendrake
