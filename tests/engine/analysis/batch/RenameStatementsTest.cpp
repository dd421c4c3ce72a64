/*
 * Runs sp_rename calls against a small model and checks that the object, column, index, type or
 * constraint they name is found under its new name afterwards. Most tests fill the collections by
 * hand and hand the SQL straight to ProcessRename through Rename(), so that no parser takes part.
 * A table made by AddTable also has an entry in the contents index, and a rename has to keep the
 * two in step. The batch test instead sends whole scripts through ProcessOneBatch, because there
 * the order of the statements decides the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/batch/BatchReaders.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// The objects are put into the model as their parsers file them.
class ProcessRenameTest : public testing::AnalysisTest {
 protected:
  ObjectCollections& Model() { return Run().Model.Current; }
  // The index is reached through EnsureCreated, so a test can use it before anything has been
  // filed in it.
  TOCData& Index() { return *EnsureCreated(Run().Model.ObjectIndex); }
  // Files the table and its contents entry under one name, with the entry holding the table's own
  // page key. That shared key is what lets a test check that a rename moves both and still leads
  // to the same page.
  TableDetailPtr AddTable(const char* name) {
    TableDetailPtr table = Model().DocumentedTables->Add(T(name), {}, true, 0);
    Index().Add(T(name), {}, table->IndexKeyString())->ObjectType = 2;
    return table;
  }
  void Rename(const char* code) { ProcessRename(Ctx(), T(code)); }
};

// The new name 't2' carries no owner, so the result has to take it from the old one: 'dbo.t'
// becomes 'dbo.t2'.
TEST_F(ProcessRenameTest, AnObjectKeepsItsOwnerAndItsPage) {
  const TableDetailPtr table = AddTable("dbo.t");
  // The key is read before the rename, because it must survive it: links already made to the page
  // depend on it not following the name.
  const Text page = table->IndexKeyString();
  Rename(" sp_rename 'dbo.t', 't2'");
  EXPECT_FALSE(Model().DocumentedTables->Exists(T("dbo.t")));
  const TableDetailPtr renamed = Model().DocumentedTables->Find(T("dbo.t2"));
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->Name, T("dbo.t2"));
  EXPECT_EQ(renamed->IndexKeyString(), page);
  EXPECT_FALSE(Index().Exists(T("dbo.t")));
  ASSERT_TRUE(Index().Find(T("dbo.t2")));
  EXPECT_EQ(platform::FromUtf8(Index().Find(T("dbo.t2"))->IndexKey()), page);
}

TEST_F(ProcessRenameTest, TheKindIsReadOnlyAfterAComma) {
  AddTable("t");
  AddTable("u");
  // Neither call has a third argument, and more SQL follows each. Without a comma after the new
  // name, the words 'select' and 'exec' must not be taken for an object kind, or the tables would
  // not be renamed.
  Rename(" exec sp_rename 't', 't2' select * from x exec dbo.sp_rename [u], 'u2' exec p");
  EXPECT_TRUE(Model().DocumentedTables->Exists(T("t2")));
  EXPECT_TRUE(Model().DocumentedTables->Exists(T("u2")));
}

TEST_F(ProcessRenameTest, ColumnsByNameOrPositionWithTheSchemaKept) {
  const TableDetailPtr t = AddTable("t");
  t->Columns()->Add(T("c"));
  t->Columns()->Add(T("e"));
  const TableDetailPtr owned = AddTable("dbo.v");
  owned->Columns()->Add(T("c"));
  Rename(" sp_rename @objname = 't.c', @newname = 'd', @objtype = 'COLUMN'");
  EXPECT_FALSE(t->Columns()->Exists(T("c")));
  ASSERT_TRUE(t->Columns()->Exists(T("d")));
  // The column list holds the name twice, as the lookup key and as ColumnName, and both have to
  // change.
  EXPECT_EQ(t->Columns()->Members().front()->ColumnName, T("d"));
  // With three parts the last is the column and the rest the table, so '[dbo].[v].[c]' is column c
  // of dbo.v. The brackets, the N prefixes and the lower-case kind must make no difference.
  Rename(" EXEC sp_rename N'[dbo].[v].[c]', N'c2', 'column';");
  EXPECT_TRUE(owned->Columns()->Exists(T("c2")));
}

TEST_F(ProcessRenameTest, AColumnOfAFunctionsReturnedTable) {
  FunctionDetailPtr function = Model().DocumentedFunctions->Add(T("dbo.f"), {});
  function->Name = T("dbo.f");
  // A returned table is filed under the function's own name, so 'dbo.f.a' has to be resolved
  // through the functions when no table is called dbo.f.
  function->TableDetails()->Add(T("dbo.f"), {}, true, 0)->Columns()->Add(T("a"));
  Rename(" sp_rename 'dbo.f.a', 'b', 'COLUMN'");
  EXPECT_TRUE(function->TableDetails()->Find(T("dbo.f"))->Columns()->Exists(T("b")));
}

TEST_F(ProcessRenameTest, AnIndexUnderItsTableATypeAndAConstraint) {
  IndexDetailPtr index = Model().DocumentedIndices->Add(T("dbo.t.ix"));
  index->Name = T("ix");
  index->TableName = T("dbo.t");
  Index().Add(T("dbo.t.ix"), {}, index->IndexKeyString());
  Rename(" sp_rename 'dbo.t.ix', 'ix2', 'INDEX'");
  ASSERT_TRUE(Model().DocumentedIndices->Exists(T("dbo.t.ix2")));
  // The collection key includes the table, but Name holds the last part alone: the key goes from
  // dbo.t.ix to dbo.t.ix2 while Name goes from ix to ix2.
  EXPECT_EQ(index->Name, T("ix2"));
  EXPECT_TRUE(Index().Exists(T("dbo.t.ix2")));

  Run().Engine->UDTs().Add(T("phone"));
  Rename(" sp_rename 'phone', 'telephone', 'userdatatype'");
  EXPECT_TRUE(Run().Engine->UDTs().Exists(T("telephone")));

  const TableDetailPtr t = AddTable("orders");
  t->Constraints()->Add(T("PK_old"));
  // The call names a schema and a constraint but no table. The constraint is filed as plain PK_old
  // under orders, so it has to be looked for among the tables' constraints without the schema.
  Rename(" sp_rename 'dbo.PK_old', 'PK_new'");
  EXPECT_TRUE(t->Constraints()->Exists(T("PK_new")));
  EXPECT_FALSE(t->Constraints()->Exists(T("PK_old")));
}

// Whole batches through the classifier, after an earlier batch: a call
// renames what stands before it in the text, not what the batch creates
// after it, and a DROP after the call finds the new name.
TEST_F(ProcessRenameTest, ACallRenamesWhatStandsBeforeIt) {
  struct Case {
    const char* earlier;
    const char* batch;
    const char* tables;  // "name(columns)" of each table left, in order
  } cases[] = {
      {"",
       "IF EXISTS (SELECT * FROM sys.objects WHERE name = 'R1') EXEC sp_rename 'R1', 'R1_old'; "
       "CREATE TABLE dbo.R1 (id int); INSERT INTO dbo.R1 (id) SELECT id FROM dbo.R1_old; DROP TABLE dbo.R1_old;",
       "dbo.R1(id)"},
      {"CREATE TABLE R1 (id int)", "EXEC sp_rename 'R1', 'R1_old'; DROP TABLE R1_old", ""},
      {"CREATE TABLE R1 (id int)", "DROP TABLE R1_old; EXEC sp_rename 'R1', 'R1_old'", "R1_old(id)"},
      {"", "CREATE TABLE t (a int) EXEC sp_rename 't.a', 'b', 'COLUMN'", "t(b)"},
      {"", "EXEC sp_rename 't.a', 'b', 'COLUMN' CREATE TABLE t (a int)", "t(a)"},
  };
  Settings().ParseTables = true;
  for (const Case& c : cases) {
    // The cases share one model, so tables left by the previous case would show up in this one's
    // list.
    Model().DocumentedTables->RemoveAll();
    if (*c.earlier) ProcessOneBatch(c.earlier);
    ProcessOneBatch(c.batch);
    std::string tables;
    for (const TableDetailPtr& table : *Model().DocumentedTables) {
      std::string columns;
      // Builds the form used in the cases, such as 't(b)'. A case that leaves no table gives an
      // empty string.
      for (const ColumnPtr& column : *table->Columns()) columns += (columns.empty() ? "" : ",") + platform::ToUtf8(column->ColumnName);
      tables += (tables.empty() ? "" : " ") + platform::ToUtf8(table->Name) + "(" + columns + ")";
    }
    EXPECT_EQ(tables, c.tables) << c.batch;
  }
}

TEST_F(ProcessRenameTest, OtherKindsAndUnknownNamesChangeNothing) {
  AddTable("t");
  // Three calls that must do nothing: a kind that is not handled, an old name that is not in the
  // model, and a call without a new name. The count of 1 also rules out a table added under one of
  // the new names.
  Rename(" sp_rename 't', 't2', 'STATISTICS' sp_rename 'missing', 'm2' sp_rename 't'");
  EXPECT_TRUE(Model().DocumentedTables->Exists(T("t")));
  EXPECT_EQ(Model().DocumentedTables->Count(), 1);
}

}  // namespace
}  // namespace fendrake
