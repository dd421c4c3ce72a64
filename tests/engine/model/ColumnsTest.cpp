/*
 * Checks two ordered, keyed collections, Columns and Constraints, entirely in memory. A test fills
 * a fresh collection, keeps the pointers that Add returns, and compares them with what Item finds
 * later, so object identity is tested as well as content. Order is part of the contract: adding a
 * name twice and renaming are judged by the sequence that iteration gives. Copying is checked
 * field by field, down to a column list that original and copy must share.
 */
#include "engine/model/Columns.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/model/Constraints.h"

namespace fendrake {
namespace {

using platform::T;

std::vector<Text> NamesOf(const Columns& columns) {
  std::vector<Text> names;
  for (const auto& column : columns) names.push_back(column->ColumnName);
  return names;
}

TEST(Columns, AddNormalisesTheNameAndFindsItInAnyQuoting) {
  Columns columns;
  auto id = columns.Add(T("[Order Id]"), T(""));
  EXPECT_EQ(id->ColumnName, T("Order Id"));
  EXPECT_EQ(id->CollectionKey, T("Order Id"));
  EXPECT_EQ(columns.Item(T("'Order Id'")), id);
  EXPECT_TRUE(columns.Exists(T("order id")));
  EXPECT_TRUE(columns.ContentsChanged());
  // No owner retry for columns.
  EXPECT_FALSE(columns.Exists(T("dbo.Order Id"), true));

  // A miss returns a blank column instead of null, so its fields can be read at once. The count of
  // 1 below shows that the lookup did not insert that blank.
  auto missing = columns.Item(T("nothing"));
  EXPECT_EQ(missing->ColumnName, T(""));
  EXPECT_EQ(columns.Count(), 1);
}

TEST(Columns, SecondAddMovesTheNameToTheEnd) {
  Columns columns;
  auto first = columns.Add(T("a"), T(""));
  columns.Add(T("b"), T(""));
  auto again = columns.Add(T("a"), T("again"));
  // The second "a" replaces the first entry and is appended, so a, b becomes b, a.
  EXPECT_EQ(NamesOf(columns), (std::vector<Text>{T("b"), T("a")}));
  EXPECT_EQ(columns.Item(T("a")), again);
  EXPECT_NE(first, again);
}

TEST(Columns, RenameKeepsThePlaceInTheDefinition) {
  Columns columns;
  columns.Add(T("a"), T(""));
  auto b = columns.Add(T("b"), T(""));
  columns.Add(T("c"), T(""));
  columns.Rename(T("b"), T("[bee]"));
  // Both the name and the collection key follow the rename, without the brackets. If the key
  // stayed behind, lookups would still answer to "b".
  EXPECT_EQ(NamesOf(columns), (std::vector<Text>{T("a"), T("bee"), T("c")}));
  EXPECT_EQ(b->ColumnName, T("bee"));
  EXPECT_EQ(b->CollectionKey, T("bee"));
  EXPECT_EQ(columns.Item(T("bee")), b);
  EXPECT_FALSE(columns.Exists(T("b")));

  // Onto a taken name: the holder goes, the renamed column stays put.
  columns.Rename(T("a"), T("c"));
  EXPECT_EQ(NamesOf(columns), (std::vector<Text>{T("c"), T("bee")}));
  // A missing name changes nothing.
  columns.Rename(T("zzz"), T("y"));
  EXPECT_EQ(columns.Count(), 2);
}

TEST(Columns, AddColumnCopiesEveryField) {
  Column c;
  // The key differs from the name on purpose: finding the copy under "k" proves that AddColumn
  // files by CollectionKey, not by ColumnName.
  c.CollectionKey = T("k");
  c.ColumnName = T("qty");
  c.Description = T("d");
  c.Value = T("0");
  c.Nullable = true;
  c.Identity = true;
  // Too large for 32 bits, so a narrower seed field anywhere along the copy would show up.
  c.IdentitySeed = 5000000000;
  c.IdentityStep = 2;
  c.DataType = T("bigint");
  c.DefaultNull = true;
  Columns columns;
  auto copy = columns.AddColumn(std::make_shared<Column>(c));
  EXPECT_EQ(columns.Item(T("k")), copy);
  EXPECT_EQ(copy->ColumnName, c.ColumnName);
  EXPECT_EQ(copy->Description, c.Description);
  EXPECT_EQ(copy->Value, c.Value);
  EXPECT_TRUE(copy->Nullable);
  EXPECT_TRUE(copy->Identity);
  EXPECT_EQ(copy->IdentitySeed, 5000000000);
  EXPECT_EQ(copy->IdentityStep, 2);
  EXPECT_EQ(copy->DataType, c.DataType);
  EXPECT_TRUE(copy->DefaultNull);
  // A null source yields a blank column and stores nothing, which is why the count stays at 1.
  EXPECT_EQ(columns.AddColumn(nullptr)->ColumnName, T(""));
  EXPECT_EQ(columns.Count(), 1);
}

TEST(Constraints, FreshConstraintAndCopy) {
  Constraints constraints;
  auto pk = constraints.Add(T("[PK_Orders]"), T(" key "));
  EXPECT_EQ(pk->ConstraintName, T("PK_Orders"));
  EXPECT_EQ(pk->Description, T("key"));
  EXPECT_EQ(pk->ConstraintType, kConstraintDefault);
  EXPECT_EQ(pk->Clustering, kClusteringNotSet);
  pk->ConstraintType = kConstraintForeignKey;
  pk->Value = T("v");
  pk->ParentColumn = T("p");
  pk->ReferencedTable = T("dbo.Customers");
  pk->Clustering = kClustered;

  Constraints other;
  auto copy = other.AddConstraint(pk);
  EXPECT_EQ(other.Item(T("PK_Orders")), copy);
  EXPECT_EQ(copy->Description, T("key"));
  EXPECT_EQ(copy->ConstraintType, kConstraintForeignKey);
  EXPECT_EQ(copy->Value, T("v"));
  EXPECT_EQ(copy->ParentColumn, T("p"));
  EXPECT_EQ(copy->ReferencedTable, T("dbo.Customers"));
  EXPECT_EQ(copy->Clustering, kClustered);
  // The column list is shared, even when the original had not read it.
  EXPECT_EQ(copy->Columns(), pk->Columns());

  constraints.Add(T("CK_b"), T(""));
  constraints.Rename(T("PK_Orders"), T("PK_New"));
  EXPECT_EQ(pk->ConstraintName, T("PK_New"));
  // Unlike a column, a renamed constraint loses its place: PK_Orders, CK_b becomes CK_b, PK_New.
  EXPECT_EQ(constraints.Members().back(), pk);
}

}  // namespace
}  // namespace fendrake
