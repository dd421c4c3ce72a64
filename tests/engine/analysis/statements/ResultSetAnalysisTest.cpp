// Select lists, FROM lists and predicates: the result sets, columns, data
// sources and modified tables that the SELECTs of a body give the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/FromListAnalysis.h"
#include "engine/analysis/statements/ResultSetAnalysis.h"
#include "engine/analysis/statements/SelectListAnalysis.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

// Any list with items in order: the engine's general lists and result columns.
template <class List>
std::vector<std::string> Keys(const List& list) {
  std::vector<std::string> keys;
  for (const AttributeItemPtr& item : list.Items()) keys.push_back(platform::ToUtf8(item->Key));
  return keys;
}

std::vector<std::string> Names(const LinkDetails& list) {
  std::vector<std::string> names;
  for (const LinkDetailPtr& link : list.Members()) names.push_back(platform::ToUtf8(link->ObjectName));
  return names;
}

using Strings = std::vector<std::string>;

class ResultSetAnalysisTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    testing::AnalysisTest::SetUp();
    Ctx().StartLinkLists();
  }
  void Check(const std::string& sql) {
    *Ctx().CurrentObjectName = T("p");
    CheckResultSets(Ctx(), T(sql));
  }
  ResultSets& Sets() { return **Ctx().CurrentResultSets; }
  Strings Sources() { return Names(**Ctx().CurrentDataSources); }
  Strings Modified() { return Names(**Ctx().CurrentDataModifications); }
  Strings Columns(const char* key) { return Keys(*Sets().Item(T(key))->Columns()); }
};

struct SelectCase {
  const char* sql;
  int sets;
  Strings columns;  // of set "1"
  Strings sources;
};

TEST_F(ResultSetAnalysisTest, SelectListsAndFromLists) {
  const std::vector<SelectCase> cases = {
      {" select a, b from t", 1, {"a", "b"}, {"t"}},
      {" select @x = a from t", 0, {}, {"t"}},
      {" select count(*) from t", 1, {"Unnamed column #1"}, {"t"}},
      {" select count(*) as n from t", 1, {"n"}, {"t"}},
      {" select t.a, u.a from t join u on t.id = u.id", 1, {"a", "a #2"}, {"t", "u"}},
      {" select o.* from dbo.Orders o", 1, {"dbo.Orders.*"}, {"dbo.Orders"}},
      {" select * from t, u", 1, {"t.*", "u.*"}, {"t", "u"}},
      {" select o.id from dbo.Orders as o", 1, {"id"}, {"dbo.Orders"}},
      {" select top 10 percent with ties a from t", 1, {"a"}, {"t"}},
      {" select x.a from (select a from inner_t) x", 1, {"a"}, {"inner_t"}},
      {" select a from t where exists (select 1 from z)", 1, {"a"}, {"t", "z"}},
      {" select a from t with (nolock) join u on t.id = u.id", 1, {"a"}, {"t", "u"}},
      {" select a from t LEFT OUTER JOIN u on t.id = u.id", 1, {"a"}, {"t", "u"}},
      {" select a from t x inner hash join u y on x.id = y.id", 1, {"a"}, {"t", "u"}},
      {" select a from t cross Apply u", 1, {"a"}, {"t", "u"}},
      {" select a from t full join u on t.id = u.id where t.j = 1", 1, {"a"}, {"t", "u"}},
      {" select a from t union select b from u", 1, {"a"}, {"t", "u"}},
      {" select a from t where current of c", 1, {"a"}, {"t"}},
      {" select [Name] = n, total = sum(q) from t group by n", 1, {"Name", "total"}, {"t"}},
      {" select x;", 1, {"x"}, {}},
      {" select ab ; select cd from t", 2, {"ab"}, {"t"}},
      // WHERE, GROUP BY and HAVING end the FROM list, not the query.
      {" select a from t where c = 1 union all select a from u", 1, {"a"}, {"t", "u"}},
      {" select a from t where c in (select c from z) union select a from u where d = 2 union select a from v", 1,
       {"a"}, {"t", "u", "v", "z"}},
      {" select a from t group by a, b collate L with rollup having count(*) > 1 union select a from u", 1, {"a"},
       {"t", "u"}},
      {" select x.a from (select a from t where c = 1 union select a from u) x", 1, {"a"}, {"t", "u"}},
      {" select a from t join u on t.id = u.id union select b from v", 1, {"a"}, {"t", "u", "v"}},
      {" select a from t where c = 1 order by a select b from u", 2, {"a"}, {"t", "u"}},
      // A parenthesis inside a bracketed or quoted name is part of it.
      {" select a as [Size (MB)], b 'Name (x)', c \"q (y\", t.[d(1)], count(*) as [n)], f(e), '(' + g + ')' as h from t",
       1, {"Size (MB)", "Name (x)", "q (y", "d(1)", "n)", "Unnamed column #6", "h"}, {"t"}},
      // A collation belongs to its column.
      {" select b, a COLLATE Latin1_General_Bin2 as a2 from t", 1, {"b", "a2"}, {"t"}},
      {" select a collate database_default, b collate L c2, c from t", 1, {"a", "c2", "c"}, {"t"}},
      {" select x.a2 from (select a collate L as a2 from inner_t) x", 1, {"a2"}, {"inner_t"}},
      {" select c = a collate L, d = case when b = 1 then 'y' end collate L, @v = e collate L from t", 0, {}, {"t"}},
      {" select c = a collate L, d = case when b = 1 then 'y' end collate L from t", 1, {"c", "d"}, {"t"}},
      // TOP with any expression in its parentheses.
      {" select top (abs(@n)) a as c1, b from t", 1, {"c1", "b"}, {"t"}},
      {" select distinct top (@n + (1)) percent with ties a from t", 1, {"a"}, {"t"}},
      {" select top (select count(*) from u) a as c1, b from t", 1, {"c1", "b"}, {"t", "u"}},
      {" select top from t", 1, {"top"}, {"t"}},
      // A keyword directly followed by "(", "[" or a quote reads as it does
      // with a blank between.
      {" select t.a as x from(select a from inner_t) as t", 1, {"x"}, {"inner_t"}},
      {" select t.a as[y], t.b as'z', t.c as\"w\" from t", 1, {"y", "z", "w"}, {"t"}},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.sql);
    Run().State.ResetForBatch(false);
    Ctx().StartLinkLists();
    Check(c.sql);
    ASSERT_EQ(Sets().Count(), c.sets);
    if (c.sets > 0) {
      EXPECT_EQ(Columns("1"), c.columns);
    }
    EXPECT_EQ(Sources(), c.sources);
  }
}

// The columns hold their own names: the body they were read from is gone
// (and its memory reused) before they are read, as with a batch that is
// freed once analysed.
TEST_F(ResultSetAnalysisTest, ColumnsOutliveTheTextTheyWereReadFrom) {
  const std::vector<SelectCase> cases = {
      {" select Größe, [Ñame], \"日付\" from t", 1, {"Größe", "Ñame", "日付"}, {"t"}},
      {" select größe, GRÖßE from t", 1, {"größe", "GRÖßE"}, {"t"}},
      {" select Straße, STRAßE from t", 1, {"Straße", "STRAßE #2"}, {"t"}},
      {" select from t", 1, {}, {"t"}},
      {" select", 0, {}, {}},
      {" select * from t x, u", 1, {"t.*", "u.*"}, {"t", "u"}},
      // "*" becomes each table's star, which takes the place of the one named before.
      {" select n.*, m.*, * from n, m", 1, {"n.*", "m.*"}, {"n", "m"}},
      {" select m.*, x.*, *, k from n, m", 1, {"x.*", "k", "n.*", "m.*"}, {"n", "m"}},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.sql);
    Run().State.ResetForBatch(false);
    Ctx().StartLinkLists();
    *Ctx().CurrentObjectName = T("p");
    {
      auto body = std::make_unique<Text>(T(c.sql));
      CheckResultSets(Ctx(), *body);
      std::fill(body->begin(), body->end(), U'#');
    }
    const Text reused(T(std::string(64, '#')));
    ASSERT_EQ(Sets().Count(), c.sets);
    if (c.sets > 0) {
      EXPECT_EQ(Columns("1"), c.columns);
    }
    EXPECT_EQ(Sources(), c.sources);
  }
}

TEST_F(ResultSetAnalysisTest, SelectIntoRecordsTheFilledTable) {
  Check(" select a into dbo.Copy from s");
  EXPECT_EQ(Sets().Count(), 0);
  EXPECT_EQ(Modified(), Strings{"dbo.Copy"});
  EXPECT_EQ(Sources(), Strings{"s"});

  Ctx().StartLinkLists();
  Check(" select a into #t from s");
  EXPECT_EQ(Modified(), Strings{"#t"});

  Ctx().StartLinkLists();
  Settings().SuppressTempDataModifications = true;
  Check(" select a into #t from s");
  EXPECT_TRUE(Modified().empty());
}

// However its last item is written, the list ends at the INTO: the
// statement fills the table from what it reads and returns nothing.
TEST_F(ResultSetAnalysisTest, IntoAfterTheLastItemFillsTheTable) {
  struct IntoCase {
    const char* sql;
    int sets;
    Strings modified;
  };
  const std::vector<IntoCase> cases = {
      {" select a = 1, b = t.c into #w from dbo.T as t", 0, {"#w"}},
      {" select a = t.c into #w from dbo.T as t", 0, {"#w"}},
      {" select a = 1, b = t.c collate L into #w from dbo.T as t", 0, {"#w"}},
      {" select a = 1, b = case when t.c = 1 then 2 end into #w from dbo.T as t", 0, {"#w"}},
      {" select a = 1, [b] = t.c into #w from dbo.T as t", 0, {"#w"}},
      {" select t.a as x into #w from dbo.T as t", 0, {"#w"}},
      {" select t.a x into #w from dbo.T as t", 0, {"#w"}},
      {" select a = 1, b = t.c from dbo.T as t", 1, {}},
  };
  for (const IntoCase& c : cases) {
    SCOPED_TRACE(c.sql);
    Run().State.ResetForBatch(false);
    Ctx().StartLinkLists();
    Check(c.sql);
    EXPECT_EQ(Sets().Count(), c.sets);
    EXPECT_EQ(Modified(), c.modified);
    EXPECT_EQ(Sources(), Strings{"dbo.T"});
  }
}

// Every compound operator assigns its variable, however it is spaced, and
// the next statement is read as the one after "=" would be.
TEST_F(ResultSetAnalysisTest, EveryCompoundAssignmentAssigns) {
  for (const char* op : {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="}) {
    for (const std::string& sql : {std::string(" select @d ") + op + " -1 select a from t",
                                   std::string(" select @d") + op + "2, @e " + op + " (1) from u select a from t"}) {
      SCOPED_TRACE(sql);
      Run().State.ResetForBatch(false);
      Ctx().StartLinkLists();
      ClearLog();
      Check(sql);
      ASSERT_EQ(Sets().Count(), 1);
      EXPECT_EQ(Columns("1"), Strings{"a"});
      EXPECT_EQ(LogText().find("resulted in no matches"), std::string::npos) << LogText();
    }
  }
}

TEST_F(ResultSetAnalysisTest, IntoAssignsVariablesInSqlAnywhere) {
  SetEngineDialect(kDialectSqlAnywhere);
  Check(" select a into v from s");
  EXPECT_EQ(Sets().Count(), 0);
  EXPECT_TRUE(Modified().empty());
}

TEST_F(ResultSetAnalysisTest, FirebirdHeadIsSkipped) {
  SetEngineDialect(kDialectFirebird);
  Check(" select first 5 skip 10 a from t");
  ASSERT_EQ(Sets().Count(), 1);
  EXPECT_EQ(Columns("1"), Strings{"a"});
}

TEST_F(ResultSetAnalysisTest, QuotedSelectCountsOnlyWithExecuteSql) {
  Check(" set @s = ' select a from t'");
  EXPECT_EQ(Sets().Count(), 0);
  *Ctx().Flags.UsesExecuteSQL = true;
  Check(" set @s = ' select a from t'");
  EXPECT_EQ(Sets().Count(), 1);
}

TEST_F(ResultSetAnalysisTest, CursorSelectGivesSourcesOnly) {
  *Ctx().Flags.UsesCursors = true;
  Check(" declare c cursor for select a from t open c");
  EXPECT_EQ(Sets().Count(), 0);
  EXPECT_EQ(Sources(), Strings{"t"});
}

TEST_F(ResultSetAnalysisTest, OneLetterColumnIsKeptWithAWarning) {
  Check(" select x from t");
  ASSERT_EQ(Sets().Count(), 1);
  EXPECT_EQ(Columns("1"), Strings{"x"});
  EXPECT_NE(LogText().find("was possibly misread"), std::string::npos);
}

// A SELECT that only assigns variables ends where the next statement
// begins; that is no misreading. Text after the value that is neither a
// FROM nor a new statement still is.
TEST_F(ResultSetAnalysisTest, AssignmentsEndingTheirStatementLogNoMismatch) {
  struct Case {
    const char* sql;
    bool mismatch;
  };
  const Case cases[] = {
      {" select @debug = 1; if @debug = 1 begin print 'x' end", false},
      {" select @debug = 1 if @debug = 1 begin print 'x' end", false},
      {" select @a = (select 1); set @b = 2", false},
      {" begin select @a = 1 end", false},
      {" if @x = 1 select @a = 1 else select @a = 2", false},
      {" select @a = 1 while @a < 3 set @a = @a + 1", false},
      {" select @a = max(b) from dbo.T where c = 1", false},
      {" select @a = 1 bogus words", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    ClearLog();
    Check(c.sql);
    EXPECT_EQ(Sets().Count(), 0);
    EXPECT_EQ(LogText().find("alias mismatch") != std::string::npos, c.mismatch) << LogText();
  }
}

TEST_F(ResultSetAnalysisTest, FirstOnlyReportsWhereTheSelectEnds) {
  *Ctx().CurrentObjectName = T("v");
  const Text sql = T(" select a from t select b from u");
  const size_t end = CheckResultSets(Ctx(), sql, true, false);
  EXPECT_EQ(Sets().Count(), 1);
  EXPECT_GE(end, 16u);
  EXPECT_LE(end, 18u);
}

TEST_F(ResultSetAnalysisTest, ParamListAsResultSet) {
  *Ctx().CurrentObjectName = T("v");
  ResultSetPtr set = GetParamListAsResultSet(Ctx(), T("(a, [b c], d)"), 2);
  ASSERT_TRUE(set);
  EXPECT_EQ(platform::ToUtf8(set->Key), "3");
  EXPECT_EQ(Keys(*set->Columns()), (Strings{"a", "b c", "d"}));
  EXPECT_FALSE(GetParamListAsResultSet(Ctx(), T("a, b"), 0));
  EXPECT_NE(LogText().find("but the input is not a param list"), std::string::npos);
  set = GetParamListAsResultSet(Ctx(), T("(a, b"), 0);
  ASSERT_TRUE(set);
  EXPECT_EQ(Keys(*set->Columns()), (Strings{"a", "b"}));
}

TEST_F(ResultSetAnalysisTest, AliasOfAnUpdateTarget) {
  ResultSet set;
  size_t consumed = 0;
  const Text from = T("from dbo.Orders o join dbo.Lines l on o.id = l.id where o.id = 1");
  EXPECT_EQ(AdjustFromAliasesOnResultSets(set, from, T("p"), true, consumed, T("o")), T("dbo.Orders"));
  EXPECT_EQ(Names(*set.DataSources()), (Strings{"dbo.Orders", "dbo.Lines"}));
  EXPECT_EQ(platform::ToUtf8(from.substr(consumed)).substr(0, 5), "where");
  EXPECT_TRUE(AdjustFromAliasesOnResultSets(set, T("set a = 1"), T("p"), true, consumed, T("o")).empty());
}

TEST_F(ResultSetAnalysisTest, PredicateEndsAtItsTerminator) {
  SetLogMask(256);
  EXPECT_EQ(ParsePredicate(T("a = 1 group by a"), T("p")), T("a = 1 "));
  SetLogMask(0);
  EXPECT_NE(LogText().find("Predicate terminator [group]"), std::string::npos);
  EXPECT_EQ(ParsePredicate(T("a = 1 and b like 'x%' order by a"), T("p")), T("a = 1 and b like 'x%' "));
}

// Each operator form carries the predicate on to the next operand, however
// it is spaced or written.
TEST_F(ResultSetAnalysisTest, EveryOperatorFormContinuesThePredicate) {
  const std::vector<std::string> predicates = {
      "a = 1 and b <> 2 ", "a\t<\t>\t1 ",        "a != 1 ",      "a !< 1 and b !> 2 ", "a >= 1 and b <= 2 ",
      "a *= b ",           "a = any (1) ",       "a\v=\f1 ",    "a\r\n= 1 ",         "a between 1 and 2 ",
      "a not between 1 and 2 ", "a is null ",
  };
  for (const std::string& predicate : predicates) {
    SCOPED_TRACE(predicate);
    EXPECT_EQ(ParsePredicate(T(predicate + "order by a"), T("p")), T(predicate));
  }
}

TEST_F(ResultSetAnalysisTest, HostileTextEndsEveryWalk) {
  const std::vector<std::string> texts = {
      " select",          " select ,,,, from", " select a from (((((", " select a from t join join join",
      " select (((( a",   " select case when", " select a = case when 1 then", " select a from t where ((( ",
      " select a as",     " select ) from t",  " select a from t union", " select * from",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Check(text);
  }
  for (const char* unreadable : {" select a from [t", " select [a from t"}) {
    SCOPED_TRACE(unreadable);
    ClearLog();
    Check(unreadable);
    EXPECT_NE(LogText().find("in object [p]"), std::string::npos);
  }
  std::string nested = " select a from t where x in ";
  for (int i = 0; i < 5000; ++i) nested += "(select a from t where x in ";
  Check(nested);
}

// Derived tables nested `depth` deep, each level reading its own table t<i>
// beside the next level; the innermost reads inner_t, and z in a sub-query
// of its WHERE clause.
std::string NestedDerivedTables(int depth) {
  std::string sql = " select * from ";
  for (int i = 0; i < depth; ++i) sql += "t" + std::to_string(i) + ", (select " + (i + 1 < depth ? "* from " : "");
  sql += "b from inner_t where exists (select 1 from z)";
  for (int i = 0; i < depth; ++i) sql += ") a" + std::to_string(i);
  return sql;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Each level is met from every level around it; what it reads must not
// depend on which of them reads it first.
TEST_F(ResultSetAnalysisTest, EveryLevelOfNestedDerivedTablesGivesItsSources) {
  Check(NestedDerivedTables(150));
  const Strings sources = Sources();
  ASSERT_EQ(sources.size(), 152u);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(sources[i], "t" + std::to_string(i));
  EXPECT_EQ(sources[150], "inner_t");
  EXPECT_EQ(sources[151], "z");
  EXPECT_EQ(Sets().Count(), 1);
}

// Past the depth bound the deeper levels are not read, one line says so,
// and the run goes on: the levels above the bound keep their sources.
TEST_F(ResultSetAnalysisTest, NestingPastTheBoundIsCutWithOneLine) {
  ClearLog();
  Check(NestedDerivedTables(20000) + "; select c from after_t");
  const Strings sources = Sources();
  ASSERT_GE(sources.size(), 150u);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(sources[i], "t" + std::to_string(i));
  EXPECT_EQ(std::count(sources.begin(), sources.end(), "after_t"), 1);
  EXPECT_EQ(Occurrences(LogText(), "Sub-queries of object [p] are nested too deeply"), 1u);
}

// Sub-queries nested `depth` deep, level i reading table t<i>: in a
// WHERE clause (each inside the reading of the one around it), in a
// select list and as the second query of a UNION ALL (each met as a group
// of its own by the scan for sub-queries).
std::string NestedInPredicates(int depth) {
  std::string sql = " select a from t0 where a in (";
  for (int i = 1; i < depth; ++i) sql += "select a from t" + std::to_string(i) + " where a in (";
  return sql + "select a from t" + std::to_string(depth) + std::string(depth, ')');
}

std::string NestedInSelectLists(int depth) {
  std::string sql = " select ";
  for (int i = 0; i < depth; ++i) sql += "(select ";
  sql += "1 from t" + std::to_string(depth);
  for (int i = depth - 1; i >= 0; --i) sql += ") from t" + std::to_string(i);
  return sql;
}

std::string NestedUnderUnions(int depth) {
  std::string sql = " ";
  for (int i = 0; i < depth; ++i) sql += "(select a from t" + std::to_string(i) + " union all ";
  return sql + "select a from t" + std::to_string(depth) + std::string(depth, ')');
}

struct NestingCase {
  const char* shape;
  std::string (*sql)(int depth);
  int depth;
  int tablesRead;  // t0 to t<tablesRead - 1>, each once
  size_t cutLines;
  int sets;
};

// The bound is 200 levels of nesting, each level counted once however many
// scans pass through it; the shapes that are met group by group rather
// than one reading inside the other are read whole at any depth.
TEST_F(ResultSetAnalysisTest, NestedSubQueriesAreReadToTheBound) {
  const std::vector<NestingCase> cases = {
      {"IN", NestedInPredicates, 150, 151, 0, 1},
      {"IN", NestedInPredicates, 300, 201, 1, 1},
      {"select list", NestedInSelectLists, 150, 151, 0, 1},
      {"select list", NestedInSelectLists, 300, 301, 0, 1},
      {"UNION ALL", NestedUnderUnions, 150, 151, 0, 0},
      {"UNION ALL", NestedUnderUnions, 300, 301, 0, 0},
  };
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.depth));
    SetUp();
    ClearLog();
    Check(c.sql(c.depth));
    const Strings sources = Sources();
    for (int i = 0; i <= c.depth; ++i) {
      EXPECT_EQ(std::count(sources.begin(), sources.end(), "t" + std::to_string(i)), i < c.tablesRead ? 1 : 0)
          << "t" << i;
    }
    EXPECT_EQ(Occurrences(LogText(), "Sub-queries of object [p] are nested too deeply"), c.cutLines);
    EXPECT_EQ(Sets().Count(), c.sets);
  }
}

// A group met again by the statement scan adds the tables its first
// reading found, in the order that reading added them: a table added again
// goes last.
TEST_F(ResultSetAnalysisTest, GroupsMetAgainAddTheirTablesInTheirOrder) {
  const std::vector<std::pair<const char*, Strings>> cases = {
      {" select (select a from u where b in (select c from t)) from t", {"u", "t"}},
      {" select (select a from u where b in (select c from t where d in (select e from u))), (select f from v) from w",
       {"w", "t", "u", "v"}},
      {" select (select (select a from u) from t where b in (select c from u)) from v", {"v", "t", "u"}},
      {" select a from t where b in (select c from u where d in (select e from t) union select f from v)",
       {"u", "v", "t"}},
  };
  for (const auto& [sql, sources] : cases) {
    SCOPED_TRACE(sql);
    SetUp();
    Check(sql);
    EXPECT_EQ(Sources(), sources);
  }
}

}  // namespace
}  // namespace fendrake
