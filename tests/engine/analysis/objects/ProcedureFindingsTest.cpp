// What the analysis records for the smallest procedures that show each
// way real code was misread: names ending a statement, common table
// expressions without a column list, bracketed column names, row sets that
// are no tables, dynamic SQL built from run-time values, appended to with
// "+=" or chosen between in IF ... ELSE, options listed after WITH, and
// commented-out code after a line comment.
#include <gtest/gtest.h>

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
  }

  ProcDetailPtr Read(const std::string& body) {
    Procedures().RemoveAll();
    Run().State.ResetForBatch(false);
    ProcessBatch(Ctx(), T(" create procedure p " + body));
    return Procedures().Find(T("p"));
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
  };
  for (const Finding& c : cases) {
    SCOPED_TRACE(c.fault);
    const ProcDetailPtr proc = Read(c.body);
    ASSERT_TRUE(proc);
    EXPECT_EQ(Names(*proc->DataSources()), c.sources);
    EXPECT_EQ(Names(*proc->DataModifications()), c.modified);
    EXPECT_EQ(ColumnsOf(*proc), c.columns);
    EXPECT_EQ(CTEsOf(*proc), c.ctes);
    EXPECT_EQ(proc->Encrypted, c.encrypted);
    EXPECT_EQ(RaisedBy(*proc), c.raised);
    EXPECT_TRUE(proc->CalledFunctions()->Count() == 0) << Names(*proc->CalledFunctions()).front();
  }
  EXPECT_NE(LogText().find("The name [dbo.quotename] in object [p] is built by dynamic SQL from a value known "
                          "only at run time; it is not recorded."),
            std::string::npos)
      << LogText();
  SetLogMask(0);
}

}  // namespace
}  // namespace fendrake
