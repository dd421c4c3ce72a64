/*
 * Checks what DROP statements and sp_rename do to objects already in the model. The first fixture
 * files objects by hand and calls ProcessDrop directly, so collections, object index and custom
 * groups can be compared before and after. The second sends a CREATE and then another batch
 * through ProcessOneBatch, to show that the words count only where they are run as code, dynamic
 * SQL included. In both, the objects must be filed before the batch that drops them is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/batch/BatchReaders.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// Tables, indices and synonyms are put into the model as their parsers
// file them; the DROP reader then works on the batch's code.
class ProcessDropTest : public testing::AnalysisTest {
 protected:
  // Collections of the current run; the fixture keeps no copies, so the helpers see what
  // ProcessDrop did at once.
  ObjectCollections& Model() { return Run().Model.Current; }
  TOCData& Index() { return *EnsureCreated(Run().Model.ObjectIndex); }
  // Files the table twice, in its collection and in the object index, with the index entry
  // carrying the table's own key string. A drop has to clear both places.
  void AddTable(const char* name) {
    TableDetailPtr table = Model().DocumentedTables->Add(T(name), {}, true, 0);
    Index().Add(T(name), {}, table->IndexKeyString())->ObjectType = 2;
  }
  // An index is keyed by table and name together: AddIndex("dbo.b", "ix_b") files "dbo.b.ix_b".
  // The table need not be in the model, which some tests use to look at the index alone.
  void AddIndex(const char* table, const char* name) {
    const Text key = T(table) + U"." + T(name);
    IndexDetailPtr index = Model().DocumentedIndices->Add(key);
    index->Name = T(name);
    index->TableName = T(table);
    Index().Add(key, {}, index->IndexKeyString())->ObjectType = 5;
  }
  bool HasTable(const char* name) { return Model().DocumentedTables->Exists(T(name)); }
  // Takes the whole key, "table.index", unlike AddIndex, which gets the two parts apart.
  bool HasIndex(const char* key) { return Model().DocumentedIndices->Exists(T(key)); }
  void Drop(const char* code) { ProcessDrop(Ctx(), T(code)); }
};

// The order of the statements decides: the table stays when a CREATE of the same name follows the
// last DROP. In the third row the first CREATE is undone by the DROP and the one for [t] after it
// counts, brackets or not. In the fourth, t2 is another name and does not save t.
TEST_F(ProcessDropTest, ACreateAfterTheDropKeepsTheTableACreateBeforeItDoesNot) {
  struct Case {
    const char* code;
    bool kept;
  } cases[] = {
      {" drop table t create table t (a int)", true},
      {" create table t (a int) drop table t", false},
      {" create table t (a int) drop table t create table [t] (b int)", true},
      {" drop table t create table t2 (a int)", false},
      {" drop table dbo.t create table t (a int)", true},
  };
  for (const Case& c : cases) {
    // Filed anew for every row, as a row that drops the table leaves none for the next. After a
    // row that keeps it, t is still there when this runs.
    AddTable("t");
    Drop(c.code);
    EXPECT_EQ(HasTable("t"), c.kept) << c.code;
    // The index must agree with the collection, or the contents would list a table that is gone.
    EXPECT_EQ(Index().Exists(T("t")), c.kept) << c.code;
  }
}

// The list runs over the comma and ends where the next statement starts, so "select" is not taken
// for a name. Table c is in no list and shows that its index stays.
TEST_F(ProcessDropTest, EveryListedTableGoesWithItsIndices) {
  AddTable("a");
  AddTable("b");
  AddTable("c");
  AddIndex("a", "ix_a");
  // The table is filed as "b" but its index under "dbo.b"; the DROP of [dbo].[b] has to find both
  // spellings.
  AddIndex("dbo.b", "ix_b");
  AddIndex("c", "ix_c");
  Drop(" drop table a, [dbo].[b] select 1");
  EXPECT_FALSE(HasTable("a"));
  EXPECT_FALSE(HasTable("b"));
  EXPECT_TRUE(HasTable("c"));
  EXPECT_FALSE(HasIndex("a.ix_a"));
  EXPECT_FALSE(HasIndex("dbo.b.ix_b"));
  // The index entries of the table's indices must go too, not just the details in the collection.
  EXPECT_FALSE(Index().Exists(T("a.ix_a")));
  EXPECT_FALSE(Index().Exists(T("dbo.b.ix_b")));
  EXPECT_TRUE(HasIndex("c.ix_c"));
  EXPECT_TRUE(Index().Exists(T("c.ix_c")));
}

TEST_F(ProcessDropTest, IgnoreDropTablesKeepsTheTableAndItsIndices) {
  // Must be set before Drop, which reads the batch at once.
  Settings().IgnoreDropTables = true;
  AddTable("t");
  AddIndex("t", "ix");
  Drop(" drop table t");
  EXPECT_TRUE(HasTable("t"));
  EXPECT_TRUE(HasIndex("t.ix"));
}

TEST_F(ProcessDropTest, IfExistsIsNoNameAndAnIndexOnItsTableIsKeyedByBoth) {
  AddTable("t");
  // A table really called "if" would vanish if IF EXISTS were read as the first name of the list.
  AddTable("if");
  AddIndex("u", "ix");
  AddIndex("u", "iy");
  // "ix on u" and the later "u.iy" are the two ways to name an index; both lead to a key of table
  // and index. Only ix goes here, though iy sits on the same table.
  Drop(" drop table if exists t drop index ix on u");
  EXPECT_FALSE(HasTable("t"));
  EXPECT_TRUE(HasTable("if"));
  EXPECT_FALSE(HasIndex("u.ix"));
  EXPECT_TRUE(HasIndex("u.iy"));
  Drop(" DROP INDEX u.iy");
  EXPECT_FALSE(HasIndex("u.iy"));
}

// A CREATE INDEX saves the dropped one only if it is on the same table. The first batch makes ix
// on t again, so t.ix stays and serves the second batch, where the new ix is on u and t.ix goes.
TEST_F(ProcessDropTest, AnIndexCreatedAgainOnItsTableStays) {
  AddIndex("t", "ix");
  Drop(" drop index t.ix create unique nonclustered index ix on t (a)");
  EXPECT_TRUE(HasIndex("t.ix"));
  Drop(" drop index ix on t create index ix on u (a)");
  EXPECT_FALSE(HasIndex("t.ix"));
}

TEST_F(ProcessDropTest, DropSynonymChangesNothing) {
  // A table with the synonym's name, to show that the drop doesn't fall through to another kind of
  // object.
  AddTable("s");
  SynonymDetailPtr synonym = Model().DocumentedSynonyms->Add(T("s"));
  synonym->Name = T("s");
  // Counted after the set-up, so any entry added or removed by the drop shows.
  const int32_t entries = Index().Count();
  Drop(" drop synonym s");
  EXPECT_TRUE(Model().DocumentedSynonyms->Exists(T("s")));
  EXPECT_TRUE(HasTable("s"));
  EXPECT_EQ(Index().Count(), entries);
}

TEST_F(ProcessDropTest, EachKindGoesFromItsOwnCollection) {
  // These objects get no entry in the object index, so their removal must not depend on finding
  // one.
  Model().DocumentedProcedures->Add(T("p"), {});
  Model().DocumentedViews->Add(T("v"));
  Model().DocumentedTriggers->Add(T("tr"));
  Model().DocumentedFunctions->Add(T("f"), {});
  // User types are kept by the engine, not in the model's collections.
  Run().Engine->UDTs().Add(T("ty"));
  // Five drops in one batch, each followed by the next without a separator; the short "proc" and
  // the schema in dbo.p must still lead to p.
  Drop(" drop proc dbo.p drop view v drop trigger tr drop function f drop type ty");
  EXPECT_EQ(Model().DocumentedProcedures->Count(), 0);
  EXPECT_EQ(Model().DocumentedViews->Count(), 0);
  EXPECT_EQ(Model().DocumentedTriggers->Count(), 0);
  EXPECT_EQ(Model().DocumentedFunctions->Count(), 0);
  EXPECT_EQ(Run().Engine->UDTs().Count(), 0);
}

TEST_F(ProcessDropTest, ADroppedObjectLeavesTheCustomGroups) {
  Run().Model.CustomSections = std::make_shared<TOCSections>();
  Run().Model.CustomSections->Add(T("Sales"), {}, false, 0);
  Run().Model.CustomGroupData = std::make_shared<TOCDataGroup>();
  AddTable("t");
  AddTable("u");
  for (const char* name : {"t", "u"}) {
    const TableDetailPtr table = Model().DocumentedTables->Find(T(name));
    // The datum carries the same type number and key string as the table's entry in the object
    // index.
    Run().Model.CustomGroupData->AddDatumToGroup(T("Sales"), T(name), {}, 2, table->IndexKeyString(), 0, false);
  }
  Drop(" drop table t");
  // The group itself stays, with u in it; only the dropped table's datum leaves.
  const TOCDataPtr group = Run().Model.CustomGroupData->Item(T("Sales"));
  EXPECT_FALSE(group->Exists(T("t")));
  EXPECT_TRUE(group->Exists(T("u")));
}

TEST_F(ProcessDropTest, ACodeWithoutDropIsLogged) {
  Drop(" select 1");
  EXPECT_NE(LogText().find("Request to process an object drop, but no drops were found in the batch.  File: test.sql"),
            std::string::npos);
}

// Lists with empty names must neither hang the reader nor stop it from dropping the names that are
// there: "t," still drops t.
TEST_F(ProcessDropTest, HostileNameListsEnd) {
  AddTable("t");
  Drop(" drop table ,,, ");
  Drop(" drop table ");
  Drop(" drop table t,");
  EXPECT_FALSE(HasTable("t"));
  // Each of the 20000 letters becomes "a, ", giving a list of 20000 names, 60000 characters long,
  // that ends in a comma.
  const Text many = T(" drop table ") + platform::ReplaceAll(Text(20000, U'x'), U"x", U"a, ");
  ProcessDrop(Ctx(), many);
  EXPECT_EQ(Model().DocumentedTables->Count(), 0);
}

// A table created by its batch, then a batch through the classifier as the
// run hands it over: a DROP or sp_rename that is the text of a literal (a
// description, a message) leaves the table as it was; dynamic SQL that runs
// one drops or renames it.
class DropInTextTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so the settings below are made on a run that is already set up.
    AnalysisTest::SetUp();
    Settings().ParseTables = true;
    Settings().ParseGeneric = true;
    Settings().ParseRaiseErrors = true;
    Settings().UseExtendedProperties = true;
  }
};

TEST_F(DropInTextTest, OnlyCodeDropsOrRenames) {
  struct Case {
    int32_t dialect;
    const char* code;
    const char* tableAfter;  // the table's name afterwards, nullptr when dropped
  };
  // Rows come in contrasts: the same DROP as text after PRINT and as code in EXEC, the same
  // sp_rename printed and executed. Doubled quotes are literals within a literal, as when EXEC
  // runs a string that itself calls sp_rename.
  const Case cases[] = {
      {kDialectFirebird, "comment on table T is 'Reload: drop table T first'", "T"},
      {kDialectFirebird, "comment on table T is 'Drop Table T; DROP TABLE T'", "T"},
      {kDialectFirebird, "execute block as begin execute statement 'drop table T'; end", nullptr},
      {kDialectSqlServer2005,
       "EXEC sp_addextendedproperty N'MS_Description', N'Do not drop table dbo.T', N'SCHEMA', N'dbo', N'TABLE', N'T'",
       "dbo.T"},
      {kDialectSqlServer2005, "PRINT 'drop table dbo.T'", "dbo.T"},
      {kDialectSqlServer2005, "PRINT \"drop table dbo.T\"", "dbo.T"},
      {kDialectSqlServer2000, "RAISERROR('drop table dbo.T first', 16, 1)", "dbo.T"},
      {kDialectSqlServer2005, "SELECT name FROM sys.objects WHERE name = 'x drop table dbo.T'", "dbo.T"},
      {kDialectSqlServer2005, "EXEC('DROP TABLE dbo.T')", nullptr},
      {kDialectSqlServer2005, "EXEC sp_executesql N'DROP TABLE dbo.T'", nullptr},
      {kDialectSqlServer2005, "DECLARE @s nvarchar(100) = N'DROP TABLE dbo.T'; EXEC (@s)", nullptr},
      {kDialectSqlServer2005, "DROP TABLE dbo.T", nullptr},
      {kDialectSqlServer2005, "PRINT 'sp_rename dbo.T, T2'", "dbo.T"},
      {kDialectSqlServer2005, "PRINT 'exec sp_rename ''dbo.T'', ''T2'''", "dbo.T"},
      {kDialectSqlServer2005, "EXEC('EXEC sp_rename ''dbo.T'', ''T2''')", "dbo.T2"},
      {kDialectSqlServer2005, "EXEC \"sp_rename\" 'dbo.T', 'T2'", "dbo.T2"},
      {kDialectSqlServer2005, "EXEC sp_rename 'dbo.T', 'T2'", "dbo.T2"},
  };
  for (const Case& c : cases) {
    // Clears what the last row left, be it dbo.T or the renamed dbo.T2, so that the counts below
    // are this row's alone.
    Run().Model.Current.DocumentedTables->RemoveAll();
    SetEngineDialect(c.dialect);
    // The Firebird table has no schema, as its rows expect plain "T" afterwards; the others expect
    // "dbo.T".
    ProcessOneBatch(c.dialect == kDialectFirebird ? " CREATE TABLE T (A INTEGER)" : " CREATE TABLE dbo.T (a int)");
    // The joined string lives until the call returns, so the pointer stays valid throughout.
    ProcessOneBatch((std::string(" ") + c.code).c_str());
    const TableDetails& tables = *Run().Model.Current.DocumentedTables;
    if (c.tableAfter) {
      // With the name check below, a count of one proves that a rename leaves no second table
      // under the old name.
      EXPECT_EQ(tables.Count(), 1) << c.code;
      EXPECT_TRUE(tables.Exists(T(c.tableAfter))) << c.code;
    } else {
      EXPECT_EQ(tables.Count(), 0) << c.code;
    }
  }
}

}  // namespace
}  // namespace fendrake
