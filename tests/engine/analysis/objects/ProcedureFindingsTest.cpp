// What the analysis records for the smallest procedures that show each
// way real code was misread: names ending a statement, common table
// expressions without a column list, bracketed column names, row sets that
// are no tables, dynamic SQL built from run-time values, appended to with
// "+=" or chosen between in IF ... ELSE, options listed after WITH,
// commented-out code after a line comment, parameter lists that end in AS,
// defaults and names holding a parenthesis, objects that dynamic SQL
// creates under a name known only at run time, the clauses around a
// select list and a FROM list (TOP, COLLATE, WHERE before a UNION, table
// hints without WITH, OUTPUT ... INTO, WITH XMLNAMESPACES), compound
// assignments, SELECT name = expression ... INTO, a hint written WITH(,
// comments of the SQL that sp_executesql runs, numbers that end in their
// decimal point, the rows that INSERT ... EXEC takes from dynamic SQL, names
// that dynamic SQL builds with a call, and a variable in parentheses with an
// alias.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/model/ViewDetails.h"
#include "tests/engine/analysis/AnalysisFixture.h"
#include "tests/engine/analysis/FindingLists.h"

namespace fendrake {
namespace {

using platform::T;
using testing::Keys;
using testing::Names;
using testing::Strings;

struct Finding {
  const char* fault;
  const char* body;  // after "create procedure p"
  Strings sources;
  Strings modified;
  Strings columns;  // of each result set in turn, joined by "|"
  Strings ctes;     // name: columns
  bool encrypted = false;
  Strings raised = {};  // message texts of the errors raised
  Strings parameters = {};  // "name type [=default]" each, checked when given
  Strings created = {};     // "kind name": what else the batch documents
  // The whole batch, when p is made some other way than by a batch that
  // begins "create procedure p"; read as the run reads a batch of a file.
  const char* batch = nullptr;
  std::optional<Strings> calls = std::nullopt;  // the procedures p runs, when given
};

class ProcedureFindingsTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetEngineDialect(kDialectSqlServer2005);
    Settings().ParseProcs = true;
    Settings().ParseViews = true;
    Settings().IncludeTemps = true;
    Settings().ParseRaiseErrors = true;
    Settings().ParseTables = true;
    Settings().ParseTriggers = true;
    Settings().ParseFunctions = true;
    Settings().ParseIndicies = true;
  }

  ObjectCollections& Current() { return Run().Model.Current; }

  ProcDetailPtr Read(const Finding& finding) {
    Procedures().RemoveAll();
    Current().DocumentedTables->RemoveAll();
    Current().DocumentedTriggers->RemoveAll();
    Current().DocumentedFunctions->RemoveAll();
    Current().DocumentedViews->RemoveAll();
    Current().DocumentedIndices->RemoveAll();
    if (finding.batch) {
      ProcessOneBatch((std::string(" \r\n") + finding.batch).c_str());
    } else {
      Run().State.ResetForBatch(false);
      ProcessBatch(Ctx(), T(std::string(" create procedure p ") + finding.body));
    }
    return Procedures().Find(T("p"));
  }

  // What each case's procedure reads, changes and returns.
  void ExpectReadAs(const std::vector<Finding>& cases) {
    for (const Finding& c : cases) {
      SCOPED_TRACE(c.fault);
      const ProcDetailPtr proc = Read(c);
      ASSERT_TRUE(proc);
      EXPECT_EQ(Names(*proc->DataSources()), c.sources);
      EXPECT_EQ(Names(*proc->DataModifications()), c.modified);
      EXPECT_EQ(ColumnsOf(*proc), c.columns);
    }
  }

  static Strings ColumnsOf(ProcDetail& proc) {
    Strings sets;
    for (const ResultSetPtr& set : proc.ResultSets()->Members()) {
      std::string joined;
      for (const std::string& column : Keys(*set->Columns())) joined += (joined.empty() ? "" : "|") + column;
      sets.push_back(joined);
    }
    return sets;
  }

  static Strings RaisedBy(ProcDetail& proc) {
    Strings texts;
    for (const ErrorDetailPtr& error : proc.RaiseErrors()->Members()) texts.push_back(platform::ToUtf8(error->Text));
    return texts;
  }

  // Every object of the batch but p itself, by kind.
  Strings Created() {
    Strings found;
    const auto add = [&found](const char* kind, const auto& list) {
      for (const auto& object : list) found.push_back(std::string(kind) + " " + platform::ToUtf8(object->Name));
    };
    for (const ProcDetailPtr& proc : Procedures()) {
      if (proc->Name != T("p")) found.push_back("procedure " + platform::ToUtf8(proc->Name));
    }
    add("table", *Current().DocumentedTables);
    add("trigger", *Current().DocumentedTriggers);
    add("function", *Current().DocumentedFunctions);
    add("view", *Current().DocumentedViews);
    add("index", *Current().DocumentedIndices);
    return found;
  }

  static Strings ParametersOf(ProcDetail& proc) {
    Strings parameters;
    for (const ParameterDetailPtr& parameter : proc.ParameterDetails()->Members()) {
      std::string shown = platform::ToUtf8(parameter->Name + T(" ") + parameter->DataType);
      if (!parameter->Required) shown += " =" + platform::ToUtf8(parameter->Default);
      parameters.push_back(shown);
    }
    return parameters;
  }

  static Strings CTEsOf(ProcDetail& proc) {
    Strings ctes;
    for (const ViewDetailPtr& cte : proc.CTEDetails()->Members()) {
      std::string columns;
      for (const ResultSetPtr& set : cte->ResultSets()->Members()) {
        for (const std::string& column : Keys(*set->Columns())) columns += (columns.empty() ? "" : "|") + column;
      }
      ctes.push_back(platform::ToUtf8(cte->Name) + ": " + columns);
    }
    return ctes;
  }
};

TEST_F(ProcedureFindingsTest, SmallestCodeOfEachMisreading) {
  SetLogMask(4);
  const std::vector<Finding> cases = {
      {"a ';' ends the name of FROM, JOIN, UPDATE ... FROM and INSERT ... SELECT",
       "as select id from dbo.T; select a.id from dbo.A a cross join dbo.B; update dbo.U set a = 1 from dbo.V; "
       "insert dbo.W select id from dbo.X;",
       {"dbo.T", "dbo.A", "dbo.B", "dbo.X", "dbo.V"},
       {"dbo.W", "dbo.U"},
       {"id", "id"},
       {}},
      {"a common table expression read with a ';' after its name",
       "as with c (n) as (select id from dbo.L) select n from c;",
       {"dbo.L", "c"},
       {},
       {"n"},
       {"c: n"}},
      {"a common table expression without a column list takes its query's select list",
       "as with Tot as (select id, qty from dbo.L) select id from Tot",
       {"dbo.L", "Tot"},
       {},
       {"id"},
       {"Tot: id|qty"}},
      {"bracketed column names lose their brackets with or without a qualifier",
       "as select b.[A], [B], b.C from dbo.T b",
       {"dbo.T"},
       {},
       {"A|B|C"},
       {}},
      {"rows written in the code are no data source",
       "as select a from (values (1), (2)) as V (a)",
       {},
       {},
       {"a"},
       {}},
      {"CROSS APPLY of written rows reads only the table before it",
       "as select t.a, v.x from dbo.T t cross apply (values (t.a)) as v (x)",
       {"dbo.T"},
       {},
       {"a|x"},
       {}},
      {"full-text rowset functions read the table they are given",
       "as select k.[RANK] from dbo.C c inner join containstable(dbo.D, *, @s) as k on c.id = k.[KEY] "
       "select f.[RANK] from freetexttable([dbo].[E], *, @s) f",
       {"dbo.C", "dbo.D", "dbo.E"},
       {},
       {"RANK", "RANK"},
       {}},
      {"JSON and split rowsets read no table",
       "as select j.[key] from openjson(@j) as j select value from string_split(@s, ',')",
       {},
       {},
       {"key", "value"},
       {}},
      {"a name built from a function call at run time is not recorded",
       "@t sysname as declare @s nvarchar(max); set @s = N'select count(*) as n from dbo.' + quotename(@t); "
       "exec sp_executesql @s",
       {},
       {},
       {"n"},
       {}},
      {"'+=' appends to the text",
       "as declare @s nvarchar(max); set @s = N'select a'; set @s += N' from dbo.Src'; exec sp_executesql @s",
       {"dbo.Src"},
       {},
       {"a"},
       {}},
      {"the arms of IF ... ELSE are alternatives, each analysed",
       "@log bit as declare @s nvarchar(max); set @s = N' a, b from dbo.Src'; "
       "if @log = 1 set @s = N'insert into dbo.Log select ' + @s; else set @s = N'select ' + @s; "
       "exec sp_executesql @s",
       {"dbo.Src"},
       {"dbo.Log"},
       {"a|b"},
       {}},
      {"a line comment among the parameters leaves the body's comments comments",
       "\n -- the caller\n @a int as\n/*\n with n (n) as (select 1) delete any from dbo.Old\n*/\nselect id from dbo.T",
       {"dbo.T"},
       {},
       {"id"},
       {}},
      {"every option of the WITH list counts", "with execute as owner, encryption as select 1 as one", {}, {},
       {"one"}, {}, true},
      {"EXECUTE AS a named user before ENCRYPTION", "@a int with recompile, execute as 'dbo', encryption as select 1 as one",
       {}, {}, {"one"}, {}, true},
      {"CASE ... END followed by an operator is one column",
       "as select case a when 1 then 'x' else 'y' end + ' ' + r as c1, b from dbo.T1",
       {"dbo.T1"},
       {},
       {"c1|b"},
       {}},
      {"a window function's OVER clause belongs to its column",
       "as select b, rank() over (order by a) as rk, a from dbo.T2",
       {"dbo.T2"},
       {},
       {"b|rk|a"},
       {}},
      {"a method called on a sub-query is one column",
       "as select (select top 1 x from dbo.T).value('.', 'int') as v, 1 as one",
       {"dbo.T"},
       {},
       {"v|one"},
       {}},
      {"SELECT ... INTO after a window function fills the table and returns nothing",
       "as select rank() over (order by c.column_id) as rk, c.name into #Cols from sys.columns as c",
       {"sys.columns"},
       {"#Cols"},
       {},
       {}},
      {"INSERT ... OUTPUT returns the OUTPUT columns, not the SELECT's",
       "@u int as insert into dbo.Item (Name, EditedBy) output inserted.ItemID select s.Name, @u "
       "from dbo.Staging as s",
       {"dbo.Staging"},
       {"dbo.Item"},
       {"ItemID"},
       {}},
      {"MERGE changes its target, not the columns of its INSERT action",
       "@id int, @q int as merge dbo.Stock as s using (values (@id, @q)) as v (ItemID, Qty) "
       "on s.ItemID = v.ItemID when not matched then insert (ItemID, Qty) values (v.ItemID, v.Qty);",
       {},
       {"dbo.Stock"},
       {},
       {}},
      {"a doubled quote before a literal's closing quote stays inside the literal",
       "as select 'WHERE n = ''' + name + ''';' as c from sys.databases union all "
       "select 'SELECT 1 FROM ' + quotename(name) + '.sys.objects' from sys.databases",
       {"sys.databases"},
       {},
       {"c"},
       {}},
      {"a raised message loses its quotes and its doubled quotes",
       "as raiserror('We couldn''t find it', 16, 1) raiserror('+-----+', 0, 1)",
       {},
       {},
       {},
       {},
       false,
       {"We couldn't find it", "+-----+"}},
      {"a raised message of literals joined with + shows their joined text, not blanks where the + stood",
       "as raiserror('Customer ' + 'not found', 16, 1) raiserror(N'It''s ' + N'gone', 16, 1) "
       "raiserror('Row ' + @id + ' missing', 16, 1)",
       {},
       {},
       {},
       {},
       false,
       {"Customer not found", "It's gone", "Row ' + @id + ' missing"}},
      {"AS ends the parameter list before a common table expression",
       "@x int AS WITH A AS (SELECT 1 AS c) SELECT c FROM A", {"A"}, {}, {"c"}, {"A: c"}, false, {}, {"x int"}},
      {"AS ends the parameter list of a CLR procedure", "@Cmd nvarchar(max) AS EXTERNAL NAME Asm.[Asm.Procs].Filter", {},
       {}, {}, {}, false, {}, {"Cmd nvarchar(max)"}},
      {"AS ends the list after a default and OUTPUT",
       "@a int = 5, @b varchar(10) = 'x' OUTPUT AS WITH N AS (SELECT 1 AS n) SELECT n FROM N", {"N"}, {}, {"n"},
       {"N: n"}, false, {}, {"a int =5", "b varchar(10) ='x'"}},
      {"AS between a parameter's name and its type stays the type's",
       "@a AS int, @b AS varchar(5) = 'as' AS SELECT 1 AS one", {}, {}, {"one"}, {}, false, {}, {"a int", "b varchar(5) ='as'"}},
      {"an option before AS is no common table expression", "@a int WITH RECOMPILE AS SELECT a = 1", {}, {},
       {"a"}, {}, false, {}, {"a int"}},
      {"a default holding a parenthesis", "@p1 varchar(50) = 'x)', @p2 int = 5 AS SELECT 1 AS one", {}, {}, {"one"}, {},
       false, {}, {"p1 varchar(50) ='x)'", "p2 int =5"}},
      {"a bracketed name holding a parenthesis", "AS SELECT 1 AS one create procedure dbo.[a(b)] @q int AS SELECT 2 AS two",
       {}, {}, {"one"}, {}, false, {}, {}, {"procedure dbo.a(b)"}},
      {"a bracketed part after the owner loses its brackets",
       "@id int AS INSERT Sim.[Probe] (ID) VALUES (@id); UPDATE Sim.\"Gauge\" SET ID = @id", {},
       {"Sim.Probe", "Sim.Gauge"}, {}, {}, false, {}, {"id int"}},
      {"a trigger that dynamic SQL names at run time is not documented",
       "@s sysname, @t sysname AS DECLARE @sql nvarchar(max); SET @sql = N'CREATE TRIGGER ' + QUOTENAME(@s) + "
       "N'.[TR_Audit] ON ' + QUOTENAME(@s) + N'.' + QUOTENAME(@t) + N' AFTER INSERT AS SELECT 1 AS one'; "
       "EXECUTE (@sql)",
       {}, {}, {}, {}, false, {}, {}, {}},
      {"a function that dynamic SQL names at run time is not documented",
       "@Name sysname, @Params nvarchar(max) AS EXEC('CREATE FUNCTION ' + @Name + '(' + @Params + ') RETURNS TABLE AS "
       "RETURN SELECT 1 AS x;')",
       {}, {}, {}, {}, false, {}, {}, {}},
      {"tables that dynamic SQL names at run time are not documented",
       "@Schema sysname, @Table sysname AS DECLARE @sql nvarchar(max); SET @sql = 'CREATE TABLE ' + @Schema + '.' + "
       "@Table + ' (ID int NOT NULL)'; EXEC (@sql); SET @sql = N'CREATE TABLE dbo.' + QUOTENAME(@Table) + "
       "N' (ID int NOT NULL)'; EXEC sp_executesql @sql",
       {}, {}, {}, {}, false, {}, {}, {}},
      {"procedures, views and indices that dynamic SQL names at run time are not documented",
       "@v sysname, @t sysname AS EXEC('CREATE PROCEDURE ' + @v + ' AS SELECT 1 AS x'); EXEC('CREATE VIEW ' + @v + "
       "' AS SELECT 1 AS x'); EXEC('CREATE INDEX IX_A ON ' + @t + ' (a)')",
       {}, {}, {}, {}, false, {}, {}, {}},
      {"a variable that dynamic SQL puts between brackets is a run-time value",
       "@v sysname AS EXEC('CREATE VIEW [' + @v + '] AS SELECT 1 AS x'); EXEC('CREATE PROCEDURE dbo.[' + @v + "
       "'] AS SELECT 1 AS x')",
       {}, {}, {}, {}, false, {}, {}, {}},
      {"a UNION after a WHERE clause reads both tables",
       "AS SELECT a FROM dbo.T1 WHERE c = 1 UNION ALL SELECT a FROM dbo.T2", {"dbo.T1", "dbo.T2"}, {}, {"a"}, {}},
      {"EXCEPT and INTERSECT join two queries into one result as UNION does",
       "AS SELECT a FROM dbo.T1 EXCEPT SELECT a FROM dbo.T2 WHERE b = 1 INTERSECT SELECT a FROM dbo.T3; "
       "INSERT INTO #t (a) SELECT a FROM dbo.T4 EXCEPT SELECT a FROM dbo.T5",
       {"dbo.T1", "dbo.T2", "dbo.T3", "dbo.T4", "dbo.T5"}, {"#t"}, {"a"}, {}},
      {"COLLATE in a select list belongs to its column",
       "AS SELECT b, a COLLATE Latin1_General_Bin2 AS a2 FROM dbo.T; "
       "SELECT d.a2 FROM (SELECT a COLLATE Latin1_General_Bin2 AS a2 FROM dbo.U) AS d",
       {"dbo.T", "dbo.U"}, {}, {"b|a2", "a2"}, {}},
      {"TOP with a call or a sub-query",
       "@n int AS SELECT TOP (ABS(@n)) a AS c1, b FROM dbo.T; SELECT TOP (SELECT COUNT(*) FROM dbo.U) a AS c1, b FROM dbo.T",
       {"dbo.T", "dbo.U"}, {}, {"c1|b", "c1|b"}, {}},
      {"OUTPUT ... INTO an owner and a bracketed name",
       "AS DELETE Sim.Probe OUTPUT deleted.id INTO Sim.[ProbeLog] WHERE id = 1", {}, {"Sim.ProbeLog", "Sim.Probe"}, {},
       {}},
      {"table hints in parentheses without WITH name tables, not calls",
       "AS SELECT o.name FROM sys.objects (NOLOCK) AS o JOIN dbo.Orders (NOLOCK) ON o.object_id = dbo.Orders.id",
       {"sys.objects", "dbo.Orders"}, {}, {"name"}, {}},
      {"xml methods written in brackets are neither functions nor tables",
       "AS SELECT [c].[value]('.', 'int') AS v FROM dbo.X AS x CROSS APPLY [x].[doc].[nodes]('//a') AS n ([c])",
       {"dbo.X"}, {}, {"v"}, {}},
      {"a literal that ends in a dot before OPTION (...) names no function",
       "AS DECLARE @s nvarchar(max); SET @s = N'SELECT node_state_desc FROM sys.dm_os_nodes WHERE node_state_desc <> "
       "''not available.'' OPTION (RECOMPILE)'; EXEC (@s)",
       {"sys.dm_os_nodes"}, {}, {"node_state_desc"}, {}},
      {"a parenthesis inside a literal is text",
       "AS SELECT LEFT(t.TextData, CHARINDEX('(', t.TextData)) AS [verb], t.LoginName [login_name] INTO #Events "
       "FROM #Trace AS t WHERE t.EventClass = 116 SELECT ')' + e.verb AS shown FROM #Events AS e",
       {"#Trace", "#Events"}, {"#Events"}, {"shown"}, {}},
      {"a compound assignment returns nothing",
       "AS DECLARE @d int; SELECT @d *= -1; SELECT @d |= 1; SELECT @d ^= 2; SELECT @d %= 3; SELECT @d &= 4;", {}, {},
       {}, {}},
      {"SELECT name = expression, ... INTO fills the table and reads its sources",
       "AS SELECT a = 1, b = t.c INTO #w FROM dbo.T AS t;", {"dbo.T"}, {"#w"}, {}, {}},
      {"a hint written WITH( keeps the SELECT of an INSERT from returning rows",
       "AS CREATE TABLE #t (a int, b int); INSERT #t WITH(TABLOCK) (a, b) SELECT t.a, t.b FROM dbo.T AS t;",
       {"dbo.T"}, {"#t"}, {}, {}},
      {"a common table expression after WITH XMLNAMESPACES",
       "AS WITH XMLNAMESPACES (DEFAULT 'urn:x'), Plans AS (SELECT a FROM dbo.T) SELECT a FROM Plans",
       {"dbo.T", "Plans"}, {}, {"a"}, {"Plans: a"}},
      {"dynamic SQL that names what it creates documents it",
       "AS EXEC('CREATE TRIGGER dbo.TR_Known ON dbo.T AFTER INSERT AS SELECT 1 AS one')", {}, {}, {}, {}, false, {}, {},
       {"trigger dbo.TR_Known"}},
      {"the comments of SQL that sp_executesql runs are no code", "", {"sys.objects"}, {"dbo.Cfg"},
       {"check_id|priority|category"}, {}, false, {}, {}, {},
       "create procedure p AS DECLARE @sql nvarchar(max); SET @sql = N'/* Delete any existing rows */ TRUNCATE TABLE "
       "dbo.Cfg; SELECT check_id = 1, priority = 50, /* Informational: x */ category = N''c'' FROM sys.objects;'; "
       "EXECUTE sys.sp_executesql @sql;",
       Strings{"sys.sp_executesql"}},
      {"a line comment of dynamic SQL ends with its line", "", {"dbo.T1"}, {}, {"a"}, {}, false, {}, {}, {},
       "create procedure p AS DECLARE @s nvarchar(max); SET @s = N'SELECT a -- the key, don''t drop\r\n"
       "  FROM dbo.T1 -- see /* note\r\n  WHERE b = 1'; EXEC (@s)"},
      {"a comment of dynamic SQL may span its literals; markers inside its own literals are text", "", {"dbo.T2"}, {},
       {"c1|b"}, {}, false, {}, {}, {},
       "create procedure p @note nvarchar(100) AS DECLARE @s nvarchar(max); "
       "SET @s = N'SELECT ''/* kept -- too */'' AS c1, b /* ' + @note + N' */ FROM dbo.T2'; EXEC (@s)"},
      {"a number ending in its decimal point before OPTION (...) names no function",
       "AS SELECT a FROM dbo.T GROUP BY a HAVING SUM(b) > 0.\nOPTION (RECOMPILE);", {"dbo.T"}, {}, {"a"}, {}},
      {"a number ending in its decimal point ends its column", "AS SELECT x / 1024. AS kb, y / 8., z FROM dbo.T",
       {"dbo.T"}, {}, {"kb|y / 8.|z"}, {}},
      {"the comment lines of a procedure that sp_executesql creates are no code", "", {"dbo.Items"}, {}, {"name"}, {},
       false, {}, {}, {},
       "EXEC dbo.sp_executesql @statement = N'CREATE PROCEDURE p AS\r\n-- Usage: EXEC P9: no parameters\r\n"
       "-- or EXEC dbo.OtherProc\r\n--*\r\nSELECT name FROM dbo.Items'",
       Strings{}},
  };
  for (const Finding& c : cases) {
    SCOPED_TRACE(c.fault);
    const ProcDetailPtr proc = Read(c);
    ASSERT_TRUE(proc);
    EXPECT_EQ(Names(*proc->DataSources()), c.sources);
    EXPECT_EQ(Names(*proc->DataModifications()), c.modified);
    EXPECT_EQ(ColumnsOf(*proc), c.columns);
    EXPECT_EQ(CTEsOf(*proc), c.ctes);
    EXPECT_EQ(proc->Encrypted, c.encrypted);
    EXPECT_EQ(RaisedBy(*proc), c.raised);
    if (!c.parameters.empty()) {
      EXPECT_EQ(ParametersOf(*proc), c.parameters);
    }
    EXPECT_EQ(Created(), c.created);
    if (c.calls) {
      EXPECT_EQ(Keys(*proc->Execs()), *c.calls);
    }
    EXPECT_TRUE(proc->CalledFunctions()->Count() == 0) << Names(*proc->CalledFunctions()).front();
  }
  EXPECT_NE(LogText().find("The name [dbo.quotename] in object [p] is built by dynamic SQL from a value known "
                          "only at run time; it is not recorded."),
            std::string::npos)
      << LogText();
  for (const char* kind : {"trigger", "function", "procedure", "view", "index"}) {
    EXPECT_NE(LogText().find(std::string("The ") + kind + " defined in file [test.sql] is named by an expression known "
                             "only when its code runs: it is not documented."),
              std::string::npos)
        << kind;
  }
  SetLogMask(0);
}

// SQL built from literals joined with line breaks: a line comment of it
// ends at a join with CHAR(10) or CHAR(13), with a variable that holds one
// or with a value known only at run time, so the code after the join is
// read; a join with a literal or a tab, and any join inside a block
// comment, leaves the comment open.
TEST_F(ProcedureFindingsTest, LineCommentsOfDynamicSQLEndAtJoinsThatMayBreakTheLine) {
  struct Case {
    const char* join;
    const char* text;  // assigned to @s, which EXEC runs
    Strings sources;
    Strings columns;
  };
  const Case cases[] = {
      {"CHAR(13) + CHAR(10)", "N'SELECT a -- the key' + CHAR(13) + CHAR(10) + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"NCHAR(10)", "N'SELECT a -- the key' + NCHAR(10) + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"CHAR(13)", "N'SELECT a -- the key' + CHAR(13) + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"a variable declared as a line break", "N'SELECT a -- the key' + @crlf + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"a variable set to a line break", "N'SELECT a -- the key' + @nl + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"a parameter", "N'SELECT a -- the key' + @LineFeed + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"a function call", "N'SELECT a -- the key' + REPLICATE(N' ', 2) + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"comments and code on both sides",
       "N'SELECT a, -- don''t drop' + @crlf + N'b -- or this' + CHAR(10) + N'FROM dbo.T -- last' + @crlf + "
       "N'WHERE c = N''--'';'",
       {"dbo.T"},
       {"a|b"}},
      {"a line break inside the literal before the join",
       "N'SELECT a -- the key\r\n, b -- or this' + CHAR(10) + N'FROM dbo.T;'",
       {"dbo.T"},
       {"a|b"}},
      {"a literal", "N'SELECT a -- FROM dbo.Hidden' + N' or this' + CHAR(10) + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"a tab", "N'SELECT a -- the key' + CHAR(9) + N'FROM dbo.Hidden' + @crlf + N'FROM dbo.T;'", {"dbo.T"}, {"a"}},
      {"a block comment", "N'SELECT a /* the key' + @crlf + N'FROM dbo.Hidden */ FROM dbo.T;'", {"dbo.T"}, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.join);
    const std::string batch =
        std::string(
            "create procedure p @LineFeed nchar(1) AS DECLARE @crlf nchar(2) = CHAR(13) + CHAR(10); "
            "DECLARE @nl nchar(1), @s nvarchar(max); SET @nl = NCHAR(10); SET @s = ") +
        c.text + "; EXEC (@s)";
    const ProcDetailPtr proc = Read({c.join, "", {}, {}, {}, {}, false, {}, {}, {}, batch.c_str()});
    ASSERT_TRUE(proc);
    EXPECT_EQ(Names(*proc->DataSources()), c.sources);
    EXPECT_EQ(ColumnsOf(*proc), c.columns);
  }
}

// INSERT ... EXEC puts every row that the SQL it runs returns into its
// table, however that SQL was built: none of its statements returns a
// result set to the caller, and what they read and change is still read.
TEST_F(ProcedureFindingsTest, TheRowsOfDynamicSqlThatInsertExecRunsFillTheTable) {
  const std::vector<Finding> cases = {
      {"a text appended to with += in a SELECT",
       "AS DECLARE @s varchar(max) = ''; DECLARE @r TABLE (n sysname); SELECT @s += 'SELECT n = name FROM ' + "
       "QUOTENAME(name) + '.sys.objects;' FROM sys.databases; INSERT INTO @r EXEC (@s); SELECT n FROM @r;",
       {"sys.databases", "@r"}, {"@r"}, {"n"}, {}},
      {"two statements",
       "AS DECLARE @s nvarchar(max); SET @s = N'SELECT a FROM dbo.T1; SELECT b FROM dbo.T2'; INSERT #t EXEC (@s);",
       {"dbo.T1", "dbo.T2"}, {"#t"}, {}, {}},
      {"hints, a column list and sys.sp_executesql",
       "AS DECLARE @sql nvarchar(max) = N'SELECT a FROM dbo.T3'; "
       "INSERT INTO #t WITH (TABLOCK) (a) EXECUTE sys.sp_executesql @sql;",
       {"dbo.T3"}, {"#t"}, {}, {}},
      {"several assignments",
       "AS DECLARE @s nvarchar(max); SET @s = N'SELECT a '; SET @s = @s + N'FROM dbo.T4 '; "
       "SET @s = @s + N'UNION ALL SELECT a FROM dbo.T5'; INSERT #t EXECUTE(@s);",
       {"dbo.T4", "dbo.T5"}, {"#t"}, {}, {}},
      {"a DECLARE before the SELECT",
       "AS DECLARE @s nvarchar(max) = N'DECLARE @x int = 1; '; SET @s += N'SELECT a FROM dbo.T6 WHERE b = @x'; "
       "INSERT INTO #t EXEC sp_executesql @s;",
       {"dbo.T6"}, {"#t"}, {}, {}},
      {"a literal, with a SELECT ... INTO and an OUTPUT clause",
       "AS INSERT INTO #t EXEC ('SELECT a INTO #u FROM dbo.T7; SELECT a FROM #u; DELETE FROM dbo.Q OUTPUT deleted.a');",
       {"dbo.T7", "#u"}, {"#u", "dbo.Q", "#t"}, {}, {}},
      {"either arm of an IF ... ELSE",
       "@all bit AS DECLARE @s nvarchar(max); IF @all = 1 SET @s = N'SELECT a FROM dbo.T8'; "
       "ELSE SET @s = N'SELECT a FROM dbo.T9 WHERE b = 1'; INSERT #t EXEC (@s);",
       {"dbo.T9", "dbo.T8"}, {"#t"}, {}, {}},
      {"an EXEC of no INSERT returns its rows",
       "AS DECLARE @s nvarchar(max) = N'SELECT a FROM dbo.T10'; INSERT #t EXEC (@s); EXEC (@s);",
       {"dbo.T10"}, {"#t"}, {"a"}, {}},
  };
  ExpectReadAs(cases);
}

// A variable whose value is a name that a call builds at run time stands
// for that name in the SQL built from it, as a variable whose value is
// unknown does: it is listed where the name is, however it got its value.
TEST_F(ProcedureFindingsTest, ANameBuiltWithACallIsListedAsItsVariable) {
  const std::vector<Finding> cases = {
      {"DECLARE gives the target of SELECT ... INTO",
       "@src nvarchar(200) AS DECLARE @cmd nvarchar(max); DECLARE @bak nvarchar(max) = '[x].' + QUOTENAME(@src); "
       "SET @cmd = 'SELECT * INTO ' + @bak + ' FROM ' + @src + ';'; EXEC (@cmd);",
       {"@src"}, {"@bak"}, {}, {}},
      {"SET gives it",
       "@src nvarchar(200) AS DECLARE @cmd nvarchar(max), @bak nvarchar(max); SET @bak = '[x].' + QUOTENAME(@src); "
       "SET @cmd = 'SELECT * INTO ' + @bak + ' FROM ' + @src + ';'; EXEC (@cmd);",
       {"@src"}, {"@bak"}, {}, {}},
      {"SELECT gives a table read",
       "@db sysname AS DECLARE @cmd nvarchar(max), @t nvarchar(300); SELECT @t = QUOTENAME(@db) + N'.sys.objects'; "
       "SET @cmd = N'SELECT name FROM ' + @t; EXEC sp_executesql @cmd;",
       {"@t"}, {}, {"name"}, {}},
      {"the tables UPDATE, DELETE and INSERT change",
       "@src sysname AS DECLARE @t nvarchar(300) = N'dbo.' + QUOTENAME(@src); DECLARE @cmd nvarchar(max) = N'UPDATE ' + "
       "@t + N' SET a = 1; DELETE FROM ' + @t + N' WHERE a = 2; INSERT INTO ' + @t + N' (a) VALUES (3)'; EXEC (@cmd);",
       {}, {"@t"}, {}, {}},
      {"a name of literals alone is the name",
       "AS DECLARE @t sysname = N'dbo.Known'; DECLARE @cmd nvarchar(max) = N'SELECT a FROM ' + @t; EXEC (@cmd);",
       {"dbo.Known"}, {}, {"a"}, {}},
      {"a value that holds more than a name goes into the text",
       "@c sysname AS DECLARE @w nvarchar(max) = N' WHERE b = ' + QUOTENAME(@c, ''''); "
       "DECLARE @cmd nvarchar(max) = N'SELECT a FROM dbo.W' + @w; EXEC (@cmd);",
       {"dbo.W"}, {}, {"a"}, {}},
      {"a value that ends in a dot is a part of the name that follows it",
       "@db sysname AS DECLARE @p nvarchar(300) = QUOTENAME(@db) + N'.'; "
       "DECLARE @cmd nvarchar(max) = N'SELECT name FROM ' + @p + N'sys.objects'; EXEC (@cmd);",
       {}, {}, {"name"}, {}},
      {"a call written into the text itself names nothing",
       "@src sysname AS DECLARE @cmd nvarchar(max) = N'SELECT a FROM dbo.' + QUOTENAME(@src); EXEC (@cmd);",
       {}, {}, {"a"}, {}},
  };
  ExpectReadAs(cases);
}

// A derived table that SQL built from a variable: the parentheses hold no
// query the analysis can see, and the variable they hold is the source, as
// a variable standing for a table is elsewhere; an alias names no table
// "( @ds )".
TEST_F(ProcedureFindingsTest, AVariableInParenthesesWithAnAliasIsTheSourceItHolds) {
  const std::vector<Finding> cases = {
      {"an alias after the parentheses",
       "@ds nvarchar(max) AS SET @ds = N'(' + @ds + N') a'; DECLARE @Cmd nvarchar(max) = N'SELECT * INTO #out FROM ' + "
       "@ds; EXEC sp_executesql @Cmd;",
       {"@ds"}, {"#out"}, {}, {}},
      {"AS and the alias",
       "@ds nvarchar(max) AS DECLARE @Cmd nvarchar(max) = N'SELECT * INTO #out FROM (' + @ds + N') AS a'; "
       "EXEC sp_executesql @Cmd;",
       {"@ds"}, {"#out"}, {}, {}},
      {"a join after it",
       "@ds nvarchar(max) AS DECLARE @Cmd nvarchar(max) = N'SELECT a.x, t.y FROM (' + @ds + N') a JOIN dbo.T t "
       "ON t.id = a.id WHERE t.z = 1'; EXEC sp_executesql @Cmd;",
       {"@ds", "dbo.T"}, {}, {"x|y"}, {}},
      {"a table in parentheses", "AS SELECT a.x FROM (dbo.T) a; SELECT b.x FROM (dbo.U) AS b WHERE b.y = 1;",
       {"dbo.T", "dbo.U"}, {}, {"x", "x"}, {}},
  };
  ExpectReadAs(cases);
}

// Dynamic SQL built in many plain steps: hundreds of literals and line
// breaks joined in one assignment, or hundreds of assignments that each
// add a condition. Neither nests anything nor builds a text of more than
// tens of KB; the table read after the last step is a data source.
TEST_F(ProcedureFindingsTest, DynamicSqlBuiltInManyPlainStepsIsReadWhole) {
  const auto joined = [](const std::string& link) {
    std::string text = "N'SELECT a'";
    for (int i = 0; i < 300; ++i) text += link;
    return "DECLARE @crlf nchar(2) = CHAR(13) + CHAR(10); DECLARE @sql nvarchar(max); SET @sql = " + text +
           " + CHAR(13) + CHAR(10) + N'FROM dbo.Late'; EXEC (@sql)";
  };
  const auto appended = [](const std::string& assignment) {
    std::string text = "DECLARE @v nvarchar(max); SET @v = N'SELECT a FROM dbo.Late WHERE 1 = 1';";
    for (int i = 0; i < 700; ++i) {
      const std::string n = std::to_string(i);
      text += " SET @v " + assignment + "N' AND column_number_" + n + " = 1 OR other_column_" + n + " IS NULL';";
    }
    return text + " EXEC (@v)";
  };
  const std::string bodies[] = {
      joined(" + CHAR(13) + CHAR(10) + N'-- note'"),
      joined(" + @crlf + N'-- note'"),
      appended("= @v + "),
      appended("+= "),
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.substr(0, 160));
    const std::string batch = "create procedure p AS " + body;
    const ProcDetailPtr proc = Read({"", "", {}, {}, {}, {}, false, {}, {}, {}, batch.c_str()});
    ASSERT_TRUE(proc);
    EXPECT_EQ(Names(*proc->DataSources()), Strings{"dbo.Late"});
    EXPECT_EQ(ColumnsOf(*proc), Strings{"a"});
    EXPECT_EQ(LogText().find("nested too deeply"), std::string::npos);
    EXPECT_EQ(LogText().find("grew past"), std::string::npos);
  }
}

}  // namespace
}  // namespace fendrake
