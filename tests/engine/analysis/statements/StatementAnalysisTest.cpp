// Calls, dynamic SQL, transactions, cursors, data changes, return values,
// overrides and called functions of an object's code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/StatementAnalysis.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;
using Strings = std::vector<std::string>;

// Runs the scans of an object's code over short SQL texts and compares the lists and flags they
// leave in the shared working context. CheckNature finds calls, dynamic SQL, transactions, cursors
// and data changes, while CheckReturnValues, CheckOverrideNature and CheckFunctions each cover a
// subject of their own. Nothing is read from a return value: a test resets the context, passes the
// text in, then reads the result through the accessors below. Tests that loop over a table must
// call Reset for each row, since SetUp covers only the first.
class StatementAnalysisTest : public testing::AnalysisTest {
 protected:
  void Reset() {
    // The batch state is reset before the link lists are started and the object is named, so a row
    // can't pass on flags or entries left by the one before it.
    Run().State.ResetForBatch(false);
    Ctx().StartLinkLists();
    *Ctx().CurrentObjectName = T("p");
  }
  void SetUp() override {
    testing::AnalysisTest::SetUp();
    Reset();
  }
  // A named call is keyed as the code spells it, brackets included, so "[sys].[sp_executesql]"
  // stays bracketed. Dynamic SQL has no name to show and gets a numbered label instead.
  Strings Execs() {
    Strings keys;
    for (const AttributeItemPtr& item : (*Ctx().CurrentExecs)->Items()) keys.push_back(platform::ToUtf8(item->Key));
    return keys;
  }
  Strings ReturnValues() {
    Strings keys;
    for (const AttributeItemPtr& item : (*Ctx().CurrentReturnValues)->Items()) {
      keys.push_back(platform::ToUtf8(item->Key));
    }
    return keys;
  }
  // Unlike the keys of the calls, these names come without brackets: "[dbo].[g] (2)" is expected
  // as "dbo.g".
  Strings Functions() {
    Strings names;
    for (const LinkDetailPtr& link : (*Ctx().CurrentCalledFunctions)->Members()) {
      names.push_back(platform::ToUtf8(link->ObjectName));
    }
    return names;
  }
  // The reference is const but the flags are reached through a dereference, so a test can still
  // set one, as OverrideTagsOnlyAdd does.
  const WorkingFlags& Flags() { return Ctx().Flags; }
};

// The last two flags differ: "exec (@s)" is dynamic without using sp_executesql, while a call of
// sp_executesql sets both.
struct ExecCase {
  const char* sql;
  Strings execs;
  bool executes;
  bool executeSql;
  bool dynamic;
};

TEST_F(StatementAnalysisTest, CallsAndDynamicSql) {
  // A keyword counts only with a blank before it: "exec p" at the very start of the text gives no
  // call, which is why the other texts open with a blank. In "exec @rc = dbo.p" the variable is
  // passed over and the procedure listed. EXECUTE as a granted right or in WITH EXECUTE AS calls
  // nothing.
  const std::vector<ExecCase> cases = {
      {" exec dbo.p1 exec p2 @a = 1", {"dbo.p1", "p2"}, true, false, false},
      {" exec @rc = dbo.p", {"dbo.p"}, true, false, false},
      {"exec p", {}, false, false, false},
      {" exec sp_executesql @s", {"sp_executesql"}, true, true, true},
      {" exec sys.sp_executesql @s", {"sys.sp_executesql"}, true, true, true},
      {" exec dbo.sp_executesql @s", {"dbo.sp_executesql"}, true, true, true},
      {" exec [sys].[sp_executesql] @s", {"[sys].[sp_executesql]"}, true, true, true},
      {" exec (@s) exec @t", {"Dynamic SQL #1", "Dynamic SQL #2"}, true, false, true},
      {" exec ('select 1')", {"Dynamic SQL #1"}, true, false, true},
      {" grant execute on p to r", {}, false, false, false},
      {" create procedure p with execute as caller as select 1", {}, false, false, false},
  };
  for (const ExecCase& c : cases) {
    SCOPED_TRACE(c.sql);
    Reset();
    CheckNature(Ctx(), T(c.sql));
    EXPECT_EQ(Execs(), c.execs);
    EXPECT_EQ(*Flags().Executes, c.executes);
    EXPECT_EQ(*Flags().UsesExecuteSQL, c.executeSql);
    EXPECT_EQ(*Flags().DynamicContent, c.dynamic);
  }
}

// The setting removes only the list entry; both flags must still be set, because they describe the
// object and not the output.
TEST_F(StatementAnalysisTest, DynamicSqlIsListedOnlyWhenAsked) {
  Settings().IncludeDynamicSQLInOutput = false;
  CheckNature(Ctx(), T(" exec (@s)"));
  EXPECT_TRUE(Execs().empty());
  EXPECT_TRUE(*Flags().Executes);
  EXPECT_TRUE(*Flags().DynamicContent);
}

TEST_F(StatementAnalysisTest, FirebirdExecuteStatementIsDynamicSql) {
  SetEngineDialect(kDialectFirebird);
  CheckNature(Ctx(), T(" execute statement v; execute procedure p2 (1); execute block as begin end"));
  // EXECUTE BLOCK adds no entry, and the name after EXECUTE PROCEDURE is listed without its
  // arguments.
  EXPECT_EQ(Execs(), (Strings{"Dynamic SQL #1", "p2"}));
  EXPECT_TRUE(*Flags().DynamicContent);
  EXPECT_FALSE(*Flags().UsesExecuteSQL);
}

TEST_F(StatementAnalysisTest, SqlAnywhereCallAndExecuteImmediate) {
  SetEngineDialect(kDialectSqlAnywhere);
  CheckNature(Ctx(), T(" call p1(1); execute immediate with quotes on 'drop table t'"));
  // The label counts dynamic statements alone, so the second entry of the list is still "Dynamic
  // SQL #1".
  EXPECT_EQ(Execs(), (Strings{"p1", "Dynamic SQL #1"}));
}

// A write to a # table sets temps and not changes; a write to another table sets changes.
struct NatureCase {
  const char* sql;
  bool transactional;
  bool cursors;
  bool changes;
  bool temps;
};

TEST_F(StatementAnalysisTest, TransactionsCursorsAndDataChanges) {
  // Order matters for temps: "insert into #t" before "update t" sets both flags, but with the
  // UPDATE first the later insert into #t leaves temps false. Keywords in a literal or in a GRANT,
  // DENY or REVOKE list change nothing, yet a real INSERT after a GRANT still counts.
  const std::vector<NatureCase> cases = {
      {" begin tran update t set a = 1 commit", true, false, true, false},
      {" if @@trancount > 0 rollback", true, false, false, false},
      {" declare c cursor for select a from t", false, true, false, false},
      {" delete from t where current of c", false, true, true, false},
      {" insert into #t values (1)", false, false, false, true},
      {" insert into #t values (1) update t set a = 1 insert #u values (2)", false, false, true, true},
      {" update t set a = 1 insert into #t values (1)", false, false, true, false},
      {" select 'x' + ' insert into t values (1)'", false, false, false, false},
      {" grant insert, update, delete on t to r", false, false, false, false},
      {" grant select, insert on t to r deny update on t to r revoke delete on t from r", false, false, false, false},
      {" grant insert on t to r insert into t values (1)", false, false, true, false},
      // Keywords in any case.
      {" BEGIN TRANSACTION UPDATE t SET a = 1 COMMIT", true, false, true, false},
      {" Rollback", true, false, false, false},
      {" DELETE FROM t WHERE CURRENT OF c", false, true, true, false},
      {" set @c = Cursor for select a from t", false, true, false, false},
      {" INSERT #t VALUES (1)", false, false, false, true},
      // TRUNCATE TABLE changes its table.
      {" truncate table dbo.Cfg", false, false, true, false},
      {" TRUNCATE TABLE #t", false, false, false, true},
      {" select 'x' + ' truncate table t'", false, false, false, false},
  };
  for (const NatureCase& c : cases) {
    SCOPED_TRACE(c.sql);
    Reset();
    CheckNature(Ctx(), T(c.sql));
    EXPECT_EQ(*Flags().Transactional, c.transactional);
    EXPECT_EQ(*Flags().UsesCursors, c.cursors);
    EXPECT_EQ(*Flags().ChangesData, c.changes);
    EXPECT_EQ(*Flags().UsesTempTables, c.temps);
  }
}

// The same kind of literal changes nothing in the table above. Here it counts because the text
// also calls sp_executesql, so a single CheckNature call has to take account of both.
TEST_F(StatementAnalysisTest, QuotedInsertCountsWithExecuteSql) {
  CheckNature(Ctx(), T(" exec sp_executesql N' insert into t values (1)'"));
  EXPECT_TRUE(*Flags().ChangesData);
}

TEST_F(StatementAnalysisTest, ReturnValues) {
  (*Ctx().CurrentReturnValues)->Add(T("stale"), {});
  // The entry added beforehand must be gone, so the scan replaces the list. "return (0)" and
  // "return 0" give one "0", the sign of -1 is kept, and a bare RETURN adds nothing.
  CheckReturnValues(Ctx(), T(" if @a = 1 return (0); return 0 return @rc return -1 return"));
  EXPECT_EQ(ReturnValues(), (Strings{"0", "@rc", "-1"}));
}

// A tag can switch its flag on, ##TR for Transactional and ##MD for ChangesData, but a missing tag
// never switches one off. Flags found earlier by reading the code therefore survive a text without
// tags.
TEST_F(StatementAnalysisTest, OverrideTagsOnlyAdd) {
  CheckOverrideNature(Ctx(), T("##TR\r\n##MD"));
  EXPECT_TRUE(*Flags().Transactional);
  EXPECT_FALSE(*Flags().UsesCursors);
  EXPECT_TRUE(*Flags().ChangesData);
  *Flags().UsesCursors = true;
  CheckOverrideNature(Ctx(), T("nothing"));
  EXPECT_TRUE(*Flags().UsesCursors);
}

// The dialect decides what counts as a call: the SQL Server rows expect names with an owner, while
// the Firebird row expects the bare f_user and leaves out built-ins such as upper and gen_id.
struct FunctionCase {
  int dialect;
  const char* sql;
  Strings functions;
};

TEST_F(StatementAnalysisTest, CalledFunctions) {
  // Hint words alone don't rule out a call: dbo.g(nolock, 1) in a select list is one, dbo.Orders
  // (nolock) after JOIN is not. In "x / 1024. + dbo.f(1), t1.f(2), [0].g(3)" the number owns
  // nothing, but t1 is a name despite its digit, and the brackets make 0 a name too, giving "0.g".
  const std::vector<FunctionCase> cases = {
      {kDialectSqlServer2000, " select dbo.f(1), [dbo].[g] (2) from t", {"dbo.f", "dbo.g"}},
      {kDialectSqlServer2000, " insert into dbo.t(a) values (1)", {}},
      {kDialectSqlServer2000, " select 'dbo.f(1)'", {}},
      {kDialectSqlServer2005, " select x.query('a'), x.value('b', 'int'), dbo.h(1) from t", {"dbo.h"}},
      {kDialectFirebird, " select count(*), upper(a), gen_id(g, 1), f_user(a) from t where exists (select 1 from u)",
       {"f_user"}},
      {kDialectFirebird, " insert into t (a) values (cast(1 as integer))", {}},
      // Table hints in parentheses after a table's name make no call.
      {kDialectSqlServer2005,
       " select o.name from sys.objects (NOLOCK) as o join dbo.Orders (nolock) on o.id = dbo.Orders.id "
       "join dbo.Lines (rowlock, index(ix_a, [ix b])) l on l.id = o.id join dbo.Heads (INDEX = 1 holdlock) h on 1 = 1",
       {}},
      {kDialectSqlServer2005, " select dbo.f(nolock_col), dbo.g(nolock, 1), dbo.h(index), dbo.k(), dbo.m((nolock))",
       {"dbo.f", "dbo.g", "dbo.h", "dbo.k", "dbo.m"}},
      // xml methods, bracketed or not, are no functions of the database.
      {kDialectSqlServer2005,
       " select [c].[value]('.', 'int'), x.[query]('a'), \"p\".\"exist\"('b') from t cross apply [plan_xml].[nodes]('//a') "
       "n (c) where dbo.[f](1) = 1",
       {"dbo.f"}},
      // A literal that ends in a dot before a parenthesised clause holds no name.
      {kDialectSqlServer2005, " select 'not available.' OPTION (RECOMPILE); select 'x' + dbo.f(1)", {"dbo.f"}},
      {kDialectSqlServer2000, " select 'a.' + dbo.f(1), 'b.' + 'c' + dbo.g(2)", {"dbo.f", "dbo.g"}},
      // A number is no owner: its dot is its decimal point.
      {kDialectSqlServer2005, " select a from t group by a having sum(b) > 0. OPTION (RECOMPILE)", {}},
      {kDialectSqlServer2005, " select x / 1024. + dbo.f(1), t1.f(2), [0].g(3) from t", {"dbo.f", "t1.f", "0.g"}},
  };
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.sql);
    Reset();
    // Rows of different dialects share the loop, so each sets its own before the scan.
    SetEngineDialect(c.dialect);
    CheckFunctions(Ctx(), T(c.sql));
    EXPECT_EQ(Functions(), c.functions);
  }
}

// The last part of the name decides, whatever its case, brackets or owners. It must match whole,
// so a trailing 2 or a leading @ makes it another name.
TEST_F(StatementAnalysisTest, ExecuteSqlNames) {
  for (const char* name : {"sp_executesql", "SP_EXECUTESQL", "sys.sp_executesql", "dbo.sp_executesql",
                           "[sys].[sp_executesql]", "master.sys.sp_executesql"}) {
    EXPECT_TRUE(IsExecuteSqlName(T(name))) << name;
  }
  for (const char* name : {"sp_executesql2", "dbo.p", "@sp_executesql"}) EXPECT_FALSE(IsExecuteSqlName(T(name))) << name;
}

}  // namespace
}  // namespace fendrake
