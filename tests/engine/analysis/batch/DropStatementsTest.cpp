#include <gtest/gtest.h>

#include "engine/analysis/batch/BatchReaders.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// Tables, indices and synonyms are put into the model as their parsers
// file them; the DROP reader then works on the batch's code.
class ProcessDropTest : public testing::AnalysisTest {
 protected:
  ObjectCollections& Model() { return Run().Model.Current; }
  TOCData& Index() { return *EnsureCreated(Run().Model.ObjectIndex); }
  void AddTable(const char* name) {
    TableDetailPtr table = Model().DocumentedTables->Add(T(name), {}, true, 0);
    Index().Add(T(name), {}, table->IndexKeyString())->ObjectType = 2;
  }
  void AddIndex(const char* table, const char* name) {
    const Text key = T(table) + U"." + T(name);
    IndexDetailPtr index = Model().DocumentedIndices->Add(key);
    index->Name = T(name);
    index->TableName = T(table);
    Index().Add(key, {}, index->IndexKeyString())->ObjectType = 5;
  }
  bool HasTable(const char* name) { return Model().DocumentedTables->Exists(T(name)); }
  bool HasIndex(const char* key) { return Model().DocumentedIndices->Exists(T(key)); }
  void Drop(const char* code) { ProcessDrop(Ctx(), T(code)); }
};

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
    AddTable("t");
    Drop(c.code);
    EXPECT_EQ(HasTable("t"), c.kept) << c.code;
    EXPECT_EQ(Index().Exists(T("t")), c.kept) << c.code;
  }
}

TEST_F(ProcessDropTest, EveryListedTableGoesWithItsIndices) {
  AddTable("a");
  AddTable("b");
  AddTable("c");
  AddIndex("a", "ix_a");
  AddIndex("dbo.b", "ix_b");
  AddIndex("c", "ix_c");
  Drop(" drop table a, [dbo].[b] select 1");
  EXPECT_FALSE(HasTable("a"));
  EXPECT_FALSE(HasTable("b"));
  EXPECT_TRUE(HasTable("c"));
  EXPECT_FALSE(HasIndex("a.ix_a"));
  EXPECT_FALSE(HasIndex("dbo.b.ix_b"));
  EXPECT_FALSE(Index().Exists(T("a.ix_a")));
  EXPECT_FALSE(Index().Exists(T("dbo.b.ix_b")));
  EXPECT_TRUE(HasIndex("c.ix_c"));
  EXPECT_TRUE(Index().Exists(T("c.ix_c")));
}

TEST_F(ProcessDropTest, IgnoreDropTablesKeepsTheTableAndItsIndices) {
  Settings().IgnoreDropTables = true;
  AddTable("t");
  AddIndex("t", "ix");
  Drop(" drop table t");
  EXPECT_TRUE(HasTable("t"));
  EXPECT_TRUE(HasIndex("t.ix"));
}

TEST_F(ProcessDropTest, IfExistsIsNoNameAndAnIndexOnItsTableIsKeyedByBoth) {
  AddTable("t");
  AddTable("if");
  AddIndex("u", "ix");
  AddIndex("u", "iy");
  Drop(" drop table if exists t drop index ix on u");
  EXPECT_FALSE(HasTable("t"));
  EXPECT_TRUE(HasTable("if"));
  EXPECT_FALSE(HasIndex("u.ix"));
  EXPECT_TRUE(HasIndex("u.iy"));
  Drop(" DROP INDEX u.iy");
  EXPECT_FALSE(HasIndex("u.iy"));
}

TEST_F(ProcessDropTest, AnIndexCreatedAgainOnItsTableStays) {
  AddIndex("t", "ix");
  Drop(" drop index t.ix create unique nonclustered index ix on t (a)");
  EXPECT_TRUE(HasIndex("t.ix"));
  Drop(" drop index ix on t create index ix on u (a)");
  EXPECT_FALSE(HasIndex("t.ix"));
}

TEST_F(ProcessDropTest, DropSynonymChangesNothing) {
  AddTable("s");
  SynonymDetailPtr synonym = Model().DocumentedSynonyms->Add(T("s"));
  synonym->Name = T("s");
  const int32_t entries = Index().Count();
  Drop(" drop synonym s");
  EXPECT_TRUE(Model().DocumentedSynonyms->Exists(T("s")));
  EXPECT_TRUE(HasTable("s"));
  EXPECT_EQ(Index().Count(), entries);
}

TEST_F(ProcessDropTest, EachKindGoesFromItsOwnCollection) {
  Model().DocumentedProcedures->Add(T("p"), {});
  Model().DocumentedViews->Add(T("v"));
  Model().DocumentedTriggers->Add(T("tr"));
  Model().DocumentedFunctions->Add(T("f"), {});
  Run().Engine->UDTs().Add(T("ty"));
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
    Run().Model.CustomGroupData->AddDatumToGroup(T("Sales"), T(name), {}, 2, table->IndexKeyString(), 0, false);
  }
  Drop(" drop table t");
  const TOCDataPtr group = Run().Model.CustomGroupData->Item(T("Sales"));
  EXPECT_FALSE(group->Exists(T("t")));
  EXPECT_TRUE(group->Exists(T("u")));
}

TEST_F(ProcessDropTest, ACodeWithoutDropIsLogged) {
  Drop(" select 1");
  EXPECT_NE(LogText().find("Request to process an object drop, but no drops were found in the batch.  File: test.sql"),
            std::string::npos);
}

TEST_F(ProcessDropTest, HostileNameListsEnd) {
  AddTable("t");
  Drop(" drop table ,,, ");
  Drop(" drop table ");
  Drop(" drop table t,");
  EXPECT_FALSE(HasTable("t"));
  const Text many = T(" drop table ") + platform::ReplaceAll(Text(20000, U'x'), U"x", U"a, ");
  ProcessDrop(Ctx(), many);
  EXPECT_EQ(Model().DocumentedTables->Count(), 0);
}

}  // namespace
}  // namespace fendrake
