/*
 * Checks which tables a statement changes, which it reads and how many result sets it returns, for
 * INSERT, UPDATE, DELETE, TRUNCATE and MERGE, and how common table expressions and local tables
 * are recorded under their owner. Bodies are mostly wrapped into a procedure and sent through the
 * batch classifier; the three scans for changed tables are also run by themselves on bare text.
 * Results gather in working lists of the shared analysis context, so each helper starts them
 * afresh before it analyses a text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/model/ViewDetails.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// A set drops order and repeats, so the comparisons here say which tables were found, not how
// often or in what sequence.
std::set<Text> Names(const LinkDetailsPtr& list) {
  std::set<Text> names;
  for (const LinkDetailPtr& link : list->Members()) names.insert(link->ObjectName);
  return names;
}

std::set<Text> NameSet(std::initializer_list<const char*> names) {
  std::set<Text> set;
  for (const char* name : names) set.insert(T(name));
  return set;
}

class DataModificationTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseProcs = true;
    // The tests that search the log rely on this mask. TearDown sets it back to 0 before the base
    // class takes down the rest.
    SetLogMask(512);
  }
  void TearDown() override {
    SetLogMask(0);
    AnalysisTest::TearDown();
  }
  // The procedure p with the body, through the batch classifier.
  ProcDetailPtr Analysed(const Text& body) {
    // Without this a body that yields no procedure could be answered with the p of the previous
    // case. As it is, Find then has nothing to return, which the callers assert against.
    Procedures().RemoveAll();
    Run().State.ResetForBatch(false);
    ProcessBatch(Ctx(), T(" create procedure p as ") + body);
    return Procedures().Find(T("p"));
  }
  // The three scans on a text of their own, as the parsers run them.
  std::set<Text> ScannedTargets(const char* sql) {
    // Starts new working lists, so targets of an earlier call do not show up in this one. The
    // three scans then add to the same list of changed tables, and what comes back is their union.
    Ctx().StartObject();
    const Text text = T(sql);
    CheckDeletes(Ctx(), text);
    CheckInserts(Ctx(), text);
    CheckUpdates(Ctx(), text);
    return Names(*Ctx().CurrentDataModifications);
  }
};

TEST_F(DataModificationTest, ProcedureBodiesTable) {
  // One body with the tables it changes, the tables it reads and the number of result sets it
  // returns to the caller. The SELECT that feeds an INSERT returns nothing to the caller, so such
  // a row expects 0.
  struct Case {
    const char* body;
    std::initializer_list<const char*> modified;
    std::initializer_list<const char*> sources;
    int resultSets;
  };
  // An alias is traced to its table: "update x ... from dbo.T x join U" changes dbo.T and reads
  // dbo.T and U, and x appears nowhere. SQL held in a variable is pieced together and read too:
  // 'delete from T' joined with ' where x = 1' changes T. A plain OUTPUT counts as one result set,
  // whereas OUTPUT ... INTO counts as none and adds its table to those changed.
  const Case cases[] = {
      {"insert into dbo.T (a, b) select a, b from S", {"dbo.T"}, {"S"}, 0},
      {"insert into T with (tablock) (a) select a from S", {"T"}, {"S"}, 0},
      // A hint written WITH( reads as WITH ( does.
      {"insert #t with(tablock) (a, b) select s.a, s.b from dbo.S as s", {"#t"}, {"dbo.S"}, 0},
      {"insert into T with(tablock)(a) select a from S", {"T"}, {"S"}, 0},
      {"update x set a = 1 from dbo.T x join U on x.id = U.id", {"dbo.T"}, {"dbo.T", "U"}, 0},
      // Every compound operator assigns: the SET list goes on to the FROM.
      {"update x set a *= 2, b |= 1, c ^= 4, d %= 3, e &= 1, f /= 2, g -= 1, h += 1 from dbo.T x join U on x.id = U.id",
       {"dbo.T"}, {"dbo.T", "U"}, 0},
      {"update x set a*=2 from dbo.T x join U on x.id = U.id", {"dbo.T"}, {"dbo.T", "U"}, 0},
      {"update statistics T", {}, {}, 0},
      {"update T set a = 1 where b in (select b from U)", {"T"}, {"U"}, 0},
      {"update top (10) T set a = 1", {"T"}, {}, 0},
      {"delete top (10) from T where a = 1", {"T"}, {}, 0},
      {"delete from T where id in (select id from U)", {"T"}, {"U"}, 0},
      {"delete t from dbo.T t join U on t.id = U.id", {"dbo.T"}, {"dbo.T", "U"}, 0},
      {"truncate table T", {"T"}, {}, 0},
      // Keywords in any case.
      {"INSERT INTO T (a) VALUES (1); Update U SET a = 1; DELETE FROM V; TRUNCATE TABLE W", {"T", "U", "V", "W"}, {}, 0},
      {"MERGE INTO T USING S ON T.id = S.id WHEN MATCHED THEN DELETE;", {"T"}, {"S"}, 0},
      {"insert into #t (a) values (1); delete from #u;", {"#t", "#u"}, {}, 0},
      {"insert #t values (1)", {"#t"}, {}, 0},
      {"grant insert on x to r deny update on y to r revoke delete on z from r", {}, {}, 0},
      {"declare @s nvarchar(100); set @s = N'select a from dbo.T'; exec sp_executesql @s", {}, {"dbo.T"}, 1},
      {"declare @s varchar(100); set @s = 'delete from T'; set @s = @s + ' where x = 1'; exec (@s)", {"T"}, {}, 0},
      {"select a, b from T", {}, {"T"}, 1},
      // OUTPUT returns rows to the caller, or with INTO fills a table; the
      // statement goes on after it.
      {"insert into T (a) output inserted.id, inserted.a as x into @log (id, a) select a from S", {"T", "@log"},
       {"S"}, 0},
      {"update T set a = 1 output deleted.a, inserted.a where id in (select id from U)", {"T"}, {"U"}, 1},
      {"delete from T output deleted.* where id in (select id from U)", {"T"}, {"U"}, 1},
      {"insert T output inserted.id default values", {"T"}, {}, 1},
      {"declare @x int; exec dbo.q @x output select a from S", {}, {"S"}, 1},
      // MERGE changes its target; a source named as a table is read.
      {"merge into dbo.T with (holdlock) as t using dbo.S s on t.id = s.id when matched then delete "
       "when not matched then insert (id) values (s.id) output $action, inserted.id;",
       {"dbo.T"}, {"dbo.S"}, 1},
      {"merge top (10) T using (select id from S) as s (id) on T.id = s.id when not matched by source then delete;",
       {"T"}, {"S"}, 0},
      // A bracketed name after its owner, wherever a statement names the
      // table it writes or merges from.
      {"delete Sim.Probe output deleted.id into Sim.[ProbeLog] where id = 1", {"Sim.Probe", "Sim.ProbeLog"}, {}, 0},
      {"update T set a = 1 output inserted.a into Sim.\"Log\" (a) where id in (select id from U)",
       {"T", "Sim.Log"}, {"U"}, 0},
      {"merge Sim.[Stock] as s using Sim.[Src] as v on s.id = v.id when matched then delete;", {"Sim.Stock"},
       {"Sim.Src"}, 0},
      // TOP with any expression in its parentheses.
      {"update top (abs(@n)) T set a = 1; delete top (select count(*) from V) from U where a = 1", {"T", "U"}, {"V"},
       0},
      // Hints in parentheses after the table.
      {"delete from dbo.T (rowlock) where id in (select id from U)", {"dbo.T"}, {"U"}, 0},
  };
  for (const Case& c : cases) {
    const ProcDetailPtr p = Analysed(T(c.body));
    // Asserted because the lines below dereference the procedure.
    ASSERT_TRUE(p) << c.body;
    EXPECT_EQ(Names(p->DataModifications()), NameSet(c.modified)) << c.body;
    EXPECT_EQ(Names(p->DataSources()), NameSet(c.sources)) << c.body;
    EXPECT_EQ(p->ResultSets()->Count(), c.resultSets) << c.body;
  }
  // Read once after the loop, as the log still holds the messages of all the rows. Replacing an
  // alias has to be reported with both the alias and the table.
  const std::string log = LogText();
  EXPECT_NE(log.find("Replacing update alias [x] with object [dbo.T] in file [test.sql]"), std::string::npos);
  EXPECT_NE(log.find("Replacing delete alias [t] with object [dbo.T] in file [test.sql]"), std::string::npos);
}

// A line comment below the first line once hid every later block comment
// from the comment split, and the body read the tables named in them.
TEST_F(DataModificationTest, TablesInsideCommentsAreNotRead) {
  // The lines end in a bare LF, and the block comments come after a line comment. Just u may be
  // recorded: t and the UPDATE stand inside comments.
  const ProcDetailPtr p =
      Analysed(T("BEGIN\n-- note\n/* select a from t */ select b from u\n/* update any set rows = 1 */ END"));
  ASSERT_TRUE(p);
  EXPECT_EQ(Names(p->DataSources()), NameSet({"u"}));
  EXPECT_EQ(Names(p->DataModifications()), NameSet({}));
}

TEST_F(DataModificationTest, TemporaryTargetsFollowTheSuppressSetting) {
  // Names beginning with # and @ both count as temporary, so of the four targets dbo.T alone is
  // left. With the setting off, the same kinds of target are recorded again.
  Settings().SuppressTempDataModifications = true;
  EXPECT_EQ(ScannedTargets("insert #t values (1) update @v set a = 1 delete from #u truncate table dbo.T"),
            NameSet({"dbo.T"}));
  Settings().SuppressTempDataModifications = false;
  EXPECT_EQ(ScannedTargets("insert #t values (1) update @v set a = 1"), NameSet({"#t", "@v"}));
}

TEST_F(DataModificationTest, ClausesThatNameNoStatementRecordNothing) {
  struct Case {
    const char* sql;
    std::initializer_list<const char*> modified;
  };
  // Here the keywords are trigger events, column tests, referential actions, permissions, join
  // hints or literal text, and none of them names a table. In the MERGE row the table comes from
  // MERGE itself; the UPDATE in its WHEN branch adds none. Without ON before it, COMMIT is a
  // statement of its own, so the DELETE after it is real and "rows" is its table.
  const Case cases[] = {
      {"create trigger tr on t for insert, update, delete as select 1", {}},
      {"create trigger tr on t after insert,update as select 1", {}},
      {"create trigger tr on t instead of delete as select 1", {}},
      {"if update (a) or update (b) select 1", {}},
      {"alter table t add constraint f foreign key (a) references u (a) on delete cascade on update no action", {}},
      {"grant select, insert, update (a), delete on dbo.x to r", {}},
      {"merge t using s on t.id = s.id when matched then update set a = 1;", {"t"}},
      {"select a from t inner merge join u on t.id = u.id option (merge join, merge union)", {}},
      {"print 'update x set a = 1' update y set b = 2", {"y"}},
      // When a temporary table's rows go (Firebird, SQL Anywhere); a DELETE
      // after a COMMIT still deletes.
      {"create global temporary table G (a integer) on commit delete rows", {}},
      {"CREATE GLOBAL TEMPORARY TABLE G (A INTEGER) ON  COMMIT\n DELETE ROWS;", {}},
      {"declare local temporary table t (a int) on commit delete rows; delete from u", {"u"}},
      {"commit delete rows where a = 1", {"rows"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScannedTargets(c.sql), NameSet(c.modified)) << c.sql;
}

// Firebird's UPDATE OR INSERT writes the table after INTO; the same words in
// a trigger's header name no table.
TEST_F(DataModificationTest, FirebirdUpdateOrInsertWritesItsTable) {
  struct Case {
    const char* sql;
    std::initializer_list<const char*> modified;
  };
  // The table is the one after INTO, whatever blanks or line breaks separate the words before it,
  // and a quoted name loses its quotes. In a trigger header or a condition the same words are
  // events, with no table to record.
  const Case cases[] = {
      {"update or insert into T1 (id, v) values (1, 'x');", {"T1"}},
      {"UPDATE OR INSERT INTO T1 VALUES (:id, :v) MATCHING (id) RETURNING id INTO :n;", {"T1"}},
      {"update  or\n  insert into \"T 2\" (id) values (1);", {"T 2"}},
      {"create trigger tr for t active before update or insert position 0 as begin end", {}},
      {"create trigger tr for t after insert or update or delete as begin end", {}},
      {"begin if (updating or inserting) then x = 1; end", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScannedTargets(c.sql), NameSet(c.modified)) << c.sql;
  // The form has no SET clause, so the UPDATE scan must not take it for an ordinary UPDATE and
  // complain. One look after the loop covers all the cases.
  EXPECT_EQ(LogText().find("Unable to locate SET"), std::string::npos);
}

TEST_F(DataModificationTest, AnUpdateWithoutSetIsLoggedAndRecorded) {
  // The missing SET costs a log message but not the result: the table is still recorded as
  // changed.
  EXPECT_EQ(ScannedTargets("update t where a = 1"), NameSet({"t"}));
  EXPECT_NE(LogText().find("Unable to locate SET for UPDATE in [] in [test.sql]."), std::string::npos);
}

TEST_F(DataModificationTest, AdjustInsertSelectMasksOnlyTheSelectOfAnInsert) {
  Ctx().StartObject();
  // Holds a SELECT that feeds an INSERT, a SELECT of its own after a line break, and two INSERTs
  // without any SELECT.
  const Text sql = T(" insert into T (a) select a from S\r\nselect b from U insert T values (1) insert T exec p");
  // As long as ChangesData is not set, no SELECT is masked, and the one change is that a CR LF
  // pair becomes a single blank.
  EXPECT_EQ(AdjustInsertSelect(Ctx(), sql), platform::ReplaceAll(sql, U"\r\n", U" "));
  // Only a CR LF pair is a line break here; a lone CR or LF stays.
  for (const Text& breaks : {T("\r\r\n\n"), T("a\rb\nc\r\n"), T("\r"), T("")}) {
    // For example, CR CR LF LF becomes CR, blank, LF: the middle pair is replaced and the
    // characters on either side stay.
    EXPECT_EQ(AdjustInsertSelect(Ctx(), breaks), platform::ReplaceAll(breaks, U"\r\n", U" "));
  }
  *Ctx().Flags.ChangesData = true;
  // With the flag set, the SELECT that belongs to the INSERT becomes "ielect", so a later search
  // for SELECT passes over it. One letter is exchanged for another, which keeps the length. The
  // SELECT from U stands by itself and is left alone.
  const Text adjusted = AdjustInsertSelect(Ctx(), sql);
  EXPECT_NE(adjusted.find(U"(a) ielect a from S select b"), Text::npos);
  EXPECT_NE(adjusted.find(U"values (1) insert T exec p"), Text::npos);
}

TEST_F(DataModificationTest, AdjustInsertSelectPassesOverEveryFormOfTarget) {
  Ctx().StartObject();
  *Ctx().Flags.ChangesData = true;
  // To reach the SELECT the scan has to get past the whole target, whether it is bracketed,
  // quoted, of several parts, with an empty owner as in db..[T], or with a blank after the dot.
  for (const char* target : {"T", "dbo.T", "[dbo].[T]", "dbo.[T]", "dbo. [T]", "db.dbo.[T]", "db..[T]", "[db].dbo.[T]",
                             "\"dbo\".\"T\"", "dbo.\"T\"", "#T", "@T"}) {
    // The column list may follow after a blank, touch the name or be absent, and each form is
    // tried with each target.
    for (const char* columns : {" (a)", "(a)", ""}) {
      const Text sql = T(" insert into ") + T(target) + T(columns) + T(" select @a");
      // The whole text is compared, so the target and its columns must come through unchanged
      // apart from that one letter.
      EXPECT_EQ(AdjustInsertSelect(Ctx(), sql), T(" insert into ") + T(target) + T(columns) + T(" ielect @a"))
          << target << columns;
    }
  }
}

// Adds what CTEs need to the fixture: the SQL Server 2005 dialect and the setting for temporary
// objects, without which no CTE is recorded, as a later test shows.
class CommonTableExpressionTest : public DataModificationTest {
 protected:
  void SetUp() override {
    DataModificationTest::SetUp();
    SetEngineDialect(kDialectSqlServer2005);
    Settings().ParseViews = true;
    Settings().IncludeTemps = true;
  }
};

TEST_F(CommonTableExpressionTest, ACTEIsAnObjectOfItsOwn) {
  Settings().IncludeSource = true;
  // The EXEC follows the query that uses C and so belongs to the procedure. That lets the test
  // tell the owner's lists and flags from those of the CTE.
  const ProcDetailPtr p = Analysed(T("with C (a, b) as (select a, b from T) select * from C exec q"));
  ASSERT_TRUE(p);
  ASSERT_EQ(p->CTEDetails()->Count(), 1);
  const ViewDetailPtr c = p->CTEDetails()->Find(T("C"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->ObjectType, 12);
  // The owner's key is appended to the CTE's own, which ties it to that procedure and keeps it
  // apart from a CTE of the same name elsewhere.
  EXPECT_EQ(c->IndexKeySuffix(), T("_") + p->IndexKeyString());
  ASSERT_EQ(c->ResultSets()->Count(), 1);
  const ResultSetPtr set = c->ResultSets()->Find(T("1"));
  ASSERT_TRUE(set);
  ASSERT_EQ(set->Columns()->Count(), 2);
  EXPECT_EQ(set->Columns()->Items()[0]->Key, T("a"));
  EXPECT_EQ(set->Columns()->Items()[1]->Key, T("b"));
  // The table is recorded twice over, for the result set that reads it and for the CTE as a whole.
  EXPECT_EQ(Names(set->DataSources()), NameSet({"T"}));
  EXPECT_EQ(Names(c->DataSources()), NameSet({"T"}));
  // The CTE refers to its owner's source rather than holding a copy.
  ASSERT_TRUE(c->OwnerSource);
  EXPECT_EQ(*c->OwnerSource, p->Source);
  EXPECT_TRUE(c->Source.empty());
  // Lists and flags of its own: the owner's EXEC is not the CTE's.
  EXPECT_TRUE(p->Execs()->Exists(T("q")));
  EXPECT_FALSE(c->Execs()->Exists(T("q")));
  // The list objects themselves must differ. Equal contents would not show whether owner and CTE
  // write into the same list.
  EXPECT_NE(c->Execs(), p->Execs());
  EXPECT_TRUE(p->Executes);
  EXPECT_FALSE(c->Executes);
  EXPECT_NE(c->DataSources(), p->DataSources());
  // The owner's working lists are back once the CTEs are read.
  EXPECT_EQ(*Ctx().CurrentDataSources, p->DataSources());
  EXPECT_EQ(*Ctx().CurrentExecs, p->Execs());
}

TEST_F(CommonTableExpressionTest, TheLocalTablesOfAnOwnerShareOneCopyOfItsSource) {
  Settings().IncludeSource = true;
  Settings().ParseTables = true;
  const ProcDetailPtr p =
      Analysed(T("create table #a (x int) create table #b (y int) declare @v table (z int) select x from #a"));
  ASSERT_TRUE(p);
  // The table variable @v counts as a local table beside #a and #b.
  ASSERT_EQ(p->TempTableDetails()->Count(), 3);
  const auto first = *p->TempTableDetails()->begin();
  ASSERT_TRUE(first->OwnerSource);
  EXPECT_EQ(*first->OwnerSource, p->Source);
  for (const auto& table : *p->TempTableDetails()) {
    // Compares pointers: each table must refer to the very text the first one does, and hold no
    // text of its own.
    EXPECT_EQ(table->OwnerSource, first->OwnerSource) << platform::ToUtf8(table->Name);
    EXPECT_TRUE(table->Source.empty());
  }
}

// The temporary tables and the CTEs of one owner carry one copy of its
// source between them; the objects of an owner in the next batch carry a
// copy of that batch's source.
TEST_F(CommonTableExpressionTest, TablesAndCTEsOfAnOwnerShareOneCopyOfItsSource) {
  Settings().IncludeSource = true;
  Settings().ParseTables = true;
  // Each procedure has one temporary table and one CTE, so sharing can be checked between the two
  // kinds of object, and the second batch shows that the shared text is not carried over.
  ProcessBatch(Ctx(), T(" create procedure p1 as create table #a (x int) "
                        "with C (a) as (select x from #a) select a from C "));
  ProcessBatch(Ctx(), T(" create procedure p2 as create table #b (y int) "
                        "with D (b) as (select y from #b) select b from D"));
  const ProcDetailPtr p1 = Procedures().Find(T("p1"));
  const ProcDetailPtr p2 = Procedures().Find(T("p2"));
  ASSERT_TRUE(p1 && p2);
  std::vector<std::shared_ptr<const Text>> owners;
  for (const ProcDetailPtr& p : {p1, p2}) {
    ASSERT_EQ(p->TempTableDetails()->Count(), 1);
    ASSERT_EQ(p->CTEDetails()->Count(), 1);
    const auto table = *p->TempTableDetails()->begin();
    const auto cte = *p->CTEDetails()->begin();
    ASSERT_TRUE(table->OwnerSource);
    // Pointer equality again: the table and the CTE are recorded separately but must end up with
    // the same text object.
    EXPECT_EQ(cte->OwnerSource, table->OwnerSource);
    EXPECT_EQ(*table->OwnerSource, p->Source);
    owners.push_back(table->OwnerSource);
  }
  // First the pointers, then the texts: the second owner must have a text object of its own, and
  // it must hold that batch's source rather than the first one's.
  EXPECT_NE(owners[0], owners[1]);
  EXPECT_NE(*owners[0], *owners[1]);
}

TEST_F(CommonTableExpressionTest, TheNextObjectDoesNotRecordIntoTheLastCTE) {
  // Both procedures are in one batch, so the second begins right after a CTE was read. Its INSERT
  // into Z and its SELECT from U must go to p2, and C must still show T alone and no changed
  // table.
  ProcessBatch(Ctx(), T(" create procedure p1 as with C (a) as (select a from T) select a from C "
                        "create procedure p2 as insert into Z values (1) select b from U"));
  const ProcDetailPtr p1 = Procedures().Find(T("p1"));
  const ProcDetailPtr p2 = Procedures().Find(T("p2"));
  ASSERT_TRUE(p1 && p2);
  const ViewDetailPtr c = p1->CTEDetails()->Find(T("C"));
  ASSERT_TRUE(c);
  EXPECT_EQ(Names(c->DataSources()), NameSet({"T"}));
  EXPECT_TRUE(c->DataModifications()->Count() == 0);
  EXPECT_EQ(Names(p2->DataModifications()), NameSet({"Z"}));
}

// The column list is optional: without it the query's select list gives
// the columns. Table hints and procedure options are no definitions.
TEST_F(CommonTableExpressionTest, WithoutAColumnListStillOneButNoneForHintsOptionsOrTheSettings) {
  // Each call analyses a new p and takes the count from it directly. What makes a definition is a
  // name, AS and a query in parentheses after WITH; a hint such as (nolock) or the option "execute
  // as owner" lacks that form.
  EXPECT_EQ(Analysed(T("with C as (select a from T) select * from C"))->CTEDetails()->Count(), 1);
  EXPECT_EQ(Analysed(T("select a from T with (nolock)"))->CTEDetails()->Count(), 0);
  EXPECT_EQ(Analysed(T("with execute as owner as select a from T"))->CTEDetails()->Count(), 0);
  Settings().IncludeTemps = false;
  // The same text as would otherwise give one CTE, now with temporary objects turned off; the list
  // is still there, but empty.
  EXPECT_EQ(Analysed(T("with C (a) as (select a from T) select * from C"))->CTEDetails()->Count(), 0);
}

TEST_F(CommonTableExpressionTest, TwoDefinitionsAfterOneWith) {
  // The comma after the first closing parenthesis introduces another definition without a second
  // WITH.
  const ProcDetailPtr p =
      Analysed(T("with C (a) as (select a from T), D (b) as (select b from U) select * from C, D"));
  ASSERT_TRUE(p);
  ASSERT_EQ(p->CTEDetails()->Count(), 2);
  // D must show U alone: the table T that C read just before must not run over into it.
  EXPECT_EQ(Names(p->CTEDetails()->Find(T("D"))->DataSources()), NameSet({"U"}));
}

}  // namespace
}  // namespace fendrake
