// A keyword directly followed by "(", "[" or a quote reads as it does with
// a blank between: each statement below is read once as written with
// blanks and once with the blank after its keywords left out, and both must
// give the procedure the findings its page shows (result sets, changed
// tables, data sources, calls and the flags of its nature), or, for the
// statements that define objects, the same objects.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/support/Masking.h"
#include "tests/engine/analysis/AnalysisFixture.h"
#include "tests/engine/analysis/FindingLists.h"

namespace fendrake {
namespace {

using platform::T;
using testing::Joined;
using testing::Keys;
using testing::Names;
using testing::Strings;

struct Form {
  const char* spaced;  // the body after "create procedure p ... as", blanks after its keywords
  const char* closed;  // the same with no blank before "(", "[" or a quote
  Strings sources;
  Strings modified;
  Strings columns;  // of each result set in turn, joined by "|"
  Strings calls = {};
  Strings ctes = {};  // name: columns
  Strings functions = {};
};

// What a procedure's page shows of its code.
struct Findings {
  Strings sources;
  Strings modified;
  Strings columns;
  Strings calls;
  Strings functions;
  Strings ctes;
  bool changesData = false;
  bool executes = false;
  bool dynamic = false;
  bool tempTables = false;
  bool cursors = false;

  bool operator==(const Findings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Strings& list) {
  out << "{";
  for (const std::string& item : list) out << " [" << item << "]";
  return out << " }";
}

std::ostream& operator<<(std::ostream& out, const Findings& f) {
  return out << "sources " << f.sources << " modified " << f.modified << " columns " << f.columns << " calls "
             << f.calls << " functions " << f.functions << " ctes " << f.ctes << " changes " << f.changesData
             << " executes " << f.executes << " dynamic " << f.dynamic << " temp " << f.tempTables << " cursors "
             << f.cursors;
}

class KeywordEndTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetEngineDialect(kDialectSqlServer2005);
    Settings().ParseProcs = true;
    Settings().ParseViews = true;
    Settings().IncludeTemps = true;
  }

  Findings Read(const char* body) {
    Procedures().RemoveAll();
    Run().State.ResetForBatch(false);
    ProcessBatch(Ctx(), T(std::string(" create procedure p @x int as ") + body));
    Findings found;
    const ProcDetailPtr proc = Procedures().Find(T("p"));
    if (!proc) return found;
    found.sources = Names(*proc->DataSources());
    found.modified = Names(*proc->DataModifications());
    for (const ResultSetPtr& set : proc->ResultSets()->Members()) {
      found.columns.push_back(Joined(Keys(*set->Columns())));
    }
    found.calls = Keys(*proc->Execs());
    found.functions = Names(*proc->CalledFunctions());
    for (const ViewDetailPtr& cte : proc->CTEDetails()->Members()) {
      Strings columns;
      for (const ResultSetPtr& set : cte->ResultSets()->Members()) columns.push_back(Joined(Keys(*set->Columns())));
      found.ctes.push_back(platform::ToUtf8(cte->Name) + ": " + Joined(columns));
    }
    found.changesData = proc->ChangesData;
    found.executes = proc->Executes;
    found.dynamic = proc->DynamicContent;
    found.tempTables = proc->UsesTempTables;
    found.cursors = proc->UsesCursors;
    return found;
  }

  void Check(const std::vector<Form>& forms) {
    for (const Form& form : forms) {
      SCOPED_TRACE(form.closed);
      const Findings spaced = Read(form.spaced);
      EXPECT_EQ(spaced.sources, form.sources) << form.spaced;
      EXPECT_EQ(spaced.modified, form.modified) << form.spaced;
      EXPECT_EQ(spaced.columns, form.columns) << form.spaced;
      EXPECT_EQ(spaced.calls, form.calls) << form.spaced;
      EXPECT_EQ(spaced.ctes, form.ctes) << form.spaced;
      EXPECT_EQ(spaced.functions, form.functions) << form.spaced;
      EXPECT_EQ(Read(form.closed), spaced);
    }
  }
};

TEST_F(KeywordEndTest, SelectStatementsAndTheirQueries) {
  Check({
      {"SELECT (SELECT 1) AS x", "SELECT(SELECT 1) AS x", {}, {}, {"x"}},
      {"SELECT (SELECT TOP (1) b FROM dbo.S) AS x, a FROM dbo.T",
       "SELECT(SELECT TOP(1) b FROM dbo.S) AS x, a FROM dbo.T",
       {"dbo.T", "dbo.S"}, {}, {"x|a"}},
      {"SELECT [a], b FROM dbo.T", "SELECT[a], b FROM dbo.T", {"dbo.T"}, {}, {"a|b"}},
      {"SELECT 'x' AS c", "SELECT'x' AS c", {}, {}, {"c"}},
      {"SELECT \"a\" FROM dbo.T", "SELECT\"a\" FROM dbo.T", {"dbo.T"}, {}, {"a"}},
      {"SELECT DISTINCT [a] FROM dbo.T", "SELECT DISTINCT[a] FROM dbo.T", {"dbo.T"}, {}, {"a"}},
      {"SELECT DISTINCT (a) AS a FROM dbo.T", "SELECT DISTINCT(a) AS a FROM dbo.T", {"dbo.T"}, {}, {"a"}},
      {"SELECT a FROM [dbo].[T]", "SELECT a FROM[dbo].[T]", {"dbo.T"}, {}, {"a"}},
      {"SELECT a FROM \"dbo\".\"T\"", "SELECT a FROM\"dbo\".\"T\"", {"dbo.T"}, {}, {"a"}},
      {"SELECT f.a FROM [dbo].[fn](1) AS f CROSS APPLY [dbo].[tvf](f.a) AS g",
       "SELECT f.a FROM[dbo].[fn](1) AS f CROSS APPLY[dbo].[tvf](f.a) AS g", {"dbo.fn", "dbo.tvf"}, {}, {"a"}, {}, {},
       {"dbo.fn", "dbo.tvf"}},
      {"SELECT d.a FROM (SELECT a FROM dbo.T) AS d", "SELECT d.a FROM(SELECT a FROM dbo.T) AS d", {"dbo.T"}, {}, {"a"}},
      {"SELECT d.a FROM (SELECT [a] FROM dbo.T) AS d", "SELECT d.a FROM(SELECT[a] FROM dbo.T) AS d", {"dbo.T"}, {},
       {"a"}},
      {"SELECT v.a FROM (VALUES (1), (2)) AS v (a)", "SELECT v.a FROM(VALUES(1), (2)) AS v(a)", {}, {}, {"a"}},
      {"SELECT t.a FROM dbo.T AS t JOIN [dbo].[S] AS s ON (s.id = t.id)",
       "SELECT t.a FROM dbo.T AS t JOIN[dbo].[S] AS s ON(s.id = t.id)", {"dbo.T", "dbo.S"}, {}, {"a"}},
      {"SELECT t.a FROM dbo.T AS t JOIN (SELECT id FROM dbo.S) AS s ON s.id = t.id",
       "SELECT t.a FROM dbo.T AS t JOIN(SELECT id FROM dbo.S) AS s ON s.id = t.id", {"dbo.T", "dbo.S"}, {}, {"a"}},
      {"SELECT t.a FROM dbo.T AS t CROSS APPLY (SELECT b FROM dbo.S) AS s",
       "SELECT t.a FROM dbo.T AS t CROSS APPLY(SELECT b FROM dbo.S) AS s", {"dbo.T", "dbo.S"}, {}, {"a"}},
      {"SELECT a FROM dbo.T WITH (NOLOCK) WHERE (a = 1)", "SELECT a FROM dbo.T WITH(NOLOCK) WHERE(a = 1)", {"dbo.T"},
       {}, {"a"}},
      {"SELECT a FROM dbo.T WHERE a IN (SELECT a FROM dbo.S)", "SELECT a FROM dbo.T WHERE a IN(SELECT a FROM dbo.S)",
       {"dbo.T", "dbo.S"}, {}, {"a"}},
      {"SELECT a FROM dbo.T WHERE EXISTS (SELECT 1 FROM dbo.S) AND NOT EXISTS (SELECT 1 FROM dbo.U)",
       "SELECT a FROM dbo.T WHERE EXISTS(SELECT 1 FROM dbo.S) AND NOT EXISTS(SELECT 1 FROM dbo.U)",
       {"dbo.T", "dbo.S", "dbo.U"}, {}, {"a"}},
      {"IF EXISTS (SELECT 1 FROM dbo.S) SELECT a FROM dbo.T", "IF EXISTS(SELECT 1 FROM dbo.S) SELECT a FROM dbo.T",
       {"dbo.S", "dbo.T"}, {}, {"a"}},
      {"SELECT a FROM dbo.T UNION ALL SELECT [a] FROM [dbo].[S]",
       "SELECT a FROM dbo.T UNION ALL SELECT[a] FROM[dbo].[S]",
       {"dbo.T", "dbo.S"}, {}, {"a"}},
      {"SELECT a FROM dbo.T UNION ALL (SELECT a FROM dbo.S)", "SELECT a FROM dbo.T UNION ALL(SELECT a FROM dbo.S)",
       {"dbo.T", "dbo.S"}, {}, {"a"}},
      {"SELECT a INTO [#w] FROM [dbo].[T]", "SELECT a INTO[#w] FROM[dbo].[T]", {"dbo.T"}, {"#w"}, {}},
      {"WITH c (a) AS (SELECT a FROM dbo.T) SELECT a FROM c", "WITH c(a) AS(SELECT a FROM dbo.T) SELECT a FROM c",
       {"dbo.T", "c"}, {}, {"a"}, {}, {"c: a"}},
  });
}

TEST_F(KeywordEndTest, StatementsThatChangeTables) {
  Check({
      {"INSERT INTO [dbo].[T] (a) SELECT s.a FROM dbo.S AS s", "INSERT INTO[dbo].[T](a) SELECT s.a FROM dbo.S AS s",
       {"dbo.S"}, {"dbo.T"}, {}},
      {"INSERT [dbo].[T] (a) SELECT [a] FROM dbo.S", "INSERT[dbo].[T](a) SELECT[a] FROM dbo.S", {"dbo.S"}, {"dbo.T"},
       {}},
      {"INSERT INTO \"dbo\".\"T\" (a) VALUES (1)", "INSERT INTO\"dbo\".\"T\"(a) VALUES(1)", {}, {"dbo.T"}, {}},
      {"INSERT INTO #t (a) SELECT a FROM dbo.S", "INSERT INTO #t(a) SELECT(a) FROM dbo.S", {"dbo.S"}, {"#t"}, {}},
      {"UPDATE [dbo].[T] SET a = 1 WHERE b IN (SELECT b FROM dbo.S)",
       "UPDATE[dbo].[T] SET a = 1 WHERE b IN(SELECT b FROM dbo.S)", {"dbo.S"}, {"dbo.T"}, {}},
      {"UPDATE t SET a = s.a FROM [dbo].[T] AS t JOIN [dbo].[S] AS s ON s.id = t.id",
       "UPDATE t SET a = s.a FROM[dbo].[T] AS t JOIN[dbo].[S] AS s ON s.id = t.id", {"dbo.T", "dbo.S"}, {"dbo.T"}, {}},
      {"DELETE FROM [dbo].[T] WHERE EXISTS (SELECT 1 FROM dbo.S)",
       "DELETE FROM[dbo].[T] WHERE EXISTS(SELECT 1 FROM dbo.S)", {"dbo.S"}, {"dbo.T"}, {}},
      {"DELETE [dbo].[T]", "DELETE[dbo].[T]", {}, {"dbo.T"}, {}},
      // TOP before INTO: the SELECT fills the table and returns nothing.
      {"INSERT TOP (5) INTO [dbo].[T] SELECT a FROM dbo.S", "INSERT TOP(5) INTO[dbo].[T] SELECT[a] FROM dbo.S",
       {"dbo.S"}, {"dbo.T"}, {}},
      {"UPDATE TOP (5) [dbo].[T] SET a = 1", "UPDATE TOP(5)[dbo].[T] SET a = 1", {}, {"dbo.T"}, {}},
      {"DELETE TOP (5) FROM [dbo].[T]", "DELETE TOP(5) FROM[dbo].[T]", {}, {"dbo.T"}, {}},
      {"DELETE FROM dbo.T OUTPUT [deleted].[a] WHERE b = 1", "DELETE FROM dbo.T OUTPUT[deleted].[a] WHERE b = 1", {},
       {"dbo.T"}, {"a"}},
      {"DELETE FROM dbo.T OUTPUT deleted.a INTO [dbo].[Log] WHERE b = 1",
       "DELETE FROM dbo.T OUTPUT deleted.a INTO[dbo].[Log] WHERE b = 1", {}, {"dbo.Log", "dbo.T"}, {}},
      {"DELETE t FROM [dbo].[T] AS t JOIN [dbo].[S] AS s ON s.id = t.id",
       "DELETE t FROM[dbo].[T] AS t JOIN[dbo].[S] AS s ON s.id = t.id", {"dbo.T", "dbo.S"}, {"dbo.T"}, {}},
      {"TRUNCATE TABLE [dbo].[T]", "TRUNCATE TABLE[dbo].[T]", {}, {"dbo.T"}, {}},
      {"MERGE [dbo].[T] AS t USING [dbo].[S] AS s ON (t.id = s.id) WHEN MATCHED THEN DELETE;",
       "MERGE[dbo].[T] AS t USING[dbo].[S] AS s ON(t.id = s.id) WHEN MATCHED THEN DELETE;", {"dbo.S"}, {"dbo.T"}, {}},
      {"MERGE INTO [dbo].[T] AS t USING (SELECT id FROM dbo.S) AS s ON t.id = s.id WHEN MATCHED THEN DELETE;",
       "MERGE INTO[dbo].[T] AS t USING(SELECT id FROM dbo.S) AS s ON t.id = s.id WHEN MATCHED THEN DELETE;", {"dbo.S"},
       {"dbo.T"}, {}},
  });
}

// UPDATE followed by "(" is the column test of a trigger: it changes no
// table, and directly followed by it, it does not count as changing data.
TEST_F(KeywordEndTest, UpdateOfAColumnChangesNoTable) {
  for (const char* body : {"IF UPDATE(a) SELECT 1 AS one", "IF (UPDATE(a) OR UPDATE(b)) SELECT 1 AS one",
                           "IF (UPDATE (a) OR UPDATE (b)) SELECT 1 AS one"}) {
    SCOPED_TRACE(body);
    const Findings found = Read(body);
    EXPECT_EQ(found.modified, Strings{});
    EXPECT_EQ(found.columns, Strings{"one"});
    if (std::string(body).find("UPDATE (") == std::string::npos) {
      EXPECT_FALSE(found.changesData);
    }
  }
}

TEST_F(KeywordEndTest, CallsAndDynamicSql) {
  Check({
      {"EXEC [dbo].[q] @x", "EXEC[dbo].[q] @x", {}, {}, {}, {"[dbo].[q]"}},
      {"EXECUTE \"dbo\".\"q\" @x", "EXECUTE\"dbo\".\"q\" @x", {}, {}, {}, {"\"dbo\".\"q\""}},
      {"EXEC ('SELECT a FROM dbo.T')", "EXEC('SELECT a FROM dbo.T')", {"dbo.T"}, {}, {"a"}, {"Dynamic SQL #1"}},
      {"DECLARE @s nvarchar(max); SET @s = N'DELETE FROM dbo.T'; EXECUTE (@s)",
       "DECLARE @s nvarchar(max); SET @s = N'DELETE FROM dbo.T'; EXECUTE(@s)", {}, {"dbo.T"}, {}, {"Dynamic SQL #1"}},
      {"CREATE TABLE #t (a int); INSERT INTO #t EXEC ('SELECT 1 AS a')",
       "CREATE TABLE #t (a int); INSERT INTO #t EXEC('SELECT 1 AS a')", {}, {"#t"}, {}, {"Dynamic SQL #1"}},
      {"DECLARE c CURSOR FOR SELECT [a] FROM [dbo].[T]", "DECLARE c CURSOR FOR SELECT[a] FROM[dbo].[T]", {"dbo.T"}, {},
       {}},
  });
}

// A "(" or "[" after a keyword that nothing closes, line after line, as a
// broken script has it: each line is a statement whose reading finds no
// close, and the statements before them read as they do alone.
TEST_F(KeywordEndTest, AnOpeningNothingClosesLeavesTheStatementsBeforeIt) {
  for (const char* line : {"EXEC(", "EXEC[", "EXEC @r =(", "INSERT INTO(", "INSERT INTO[", "SELECT[",
                           "DECLARE c CURSOR FOR SELECT(", "UPDATE[", "DELETE FROM(", "DELETE FROM[", "TRUNCATE TABLE[",
                           "MERGE[", "RAISERROR(", "GRANT SELECT ON("}) {
    SCOPED_TRACE(line);
    std::string body = "UPDATE dbo.A SET a = 1; SELECT b FROM dbo.B;";
    for (int i = 0; i < 300; ++i) body += std::string("\r\n") + line;
    const Findings found = Read(body.c_str());
    EXPECT_EQ(found.sources, Strings{"dbo.B"});
    EXPECT_EQ(found.modified, Strings{"dbo.A"});
    ASSERT_FALSE(found.columns.empty());
    EXPECT_EQ(found.columns.front(), "b");
  }
}

// Batches that define objects: each form is a list of batches (split at
// "\nGO\n"), and what the run documents is written out in one text.
class KeywordEndDefinitionTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetEngineDialect(kDialectSqlServer2005);
    for (bool GeneratorSettings::*parse :
         {&GeneratorSettings::ParseProcs, &GeneratorSettings::ParseViews, &GeneratorSettings::ParseTriggers,
          &GeneratorSettings::ParseIndicies, &GeneratorSettings::ParseTables, &GeneratorSettings::ParseFunctions,
          &GeneratorSettings::ParseUDTs, &GeneratorSettings::UseExtendedProperties}) {
      Settings().*parse = true;
    }
  }

  ObjectCollections& Current() { return Run().Model.Current; }

  void Empty() {
    Procedures().RemoveAll();
    Current().DocumentedViews->RemoveAll();
    Current().DocumentedTriggers->RemoveAll();
    Current().DocumentedFunctions->RemoveAll();
    Current().DocumentedTables->RemoveAll();
    Current().DocumentedIndices->RemoveAll();
    Current().DocumentedSynonyms->RemoveAll();
    (*Ctx().SharedUDTs)->RemoveAll();
  }

  static Text ColumnsOf(const Attributes& list) {
    Text joined;
    for (const auto& item : list.Items()) joined += (joined.empty() ? T("") : T(",")) + item->Key;
    return joined;
  }

  static Text TableText(TableDetail& table) {
    Text out = T("table ") + table.Name;
    if (!table.Description.empty()) out += T(" \"") + table.Description.get() + T("\"");
    for (const ColumnPtr& column : *table.Columns()) {
      out += T(" | ") + column->ColumnName + T(" ") + column->DataType + (column->Nullable ? T(" null") : T(""));
    }
    for (const ConstraintPtr& constraint : *table.Constraints()) {
      out += T(" || ") + constraint->ConstraintName + T(" t") + platform::ToText(constraint->ConstraintType) + T(" [") +
             ColumnsOf(*constraint->Columns()) + T("]");
      if (!constraint->ReferencedTable.empty()) out += T(" ->") + constraint->ReferencedTable;
    }
    return out;
  }

  // Every documented object, one line each.
  std::string Documented(const char* batches) {
    Empty();
    std::string all(batches);
    for (size_t from = 0;;) {
      const size_t go = all.find("\nGO\n", from);
      ProcessOneBatch(all.substr(from, go == std::string::npos ? go : go - from).c_str());
      if (go == std::string::npos) break;
      from = go + 4;
    }
    Text out;
    for (const ProcDetailPtr& proc : Procedures()) out += T("\nprocedure ") + proc->Name;
    for (const FunctionDetailPtr& function : *Current().DocumentedFunctions) {
      out += T("\nfunction ") + function->Name + T(" (");
      for (const ParameterDetailPtr& parameter : function->ParameterDetails()->Members()) {
        out += T(" ") + parameter->Name + T(" ") + parameter->DataType;
      }
      out += T(" )");
    }
    for (const ViewDetailPtr& view : *Current().DocumentedViews) out += T("\nview ") + view->Name;
    for (const TriggerDetailPtr& trigger : *Current().DocumentedTriggers) {
      out += T("\ntrigger ") + trigger->Name + T(" on ") + trigger->TableName;
    }
    for (const TableDetailPtr& table : *Current().DocumentedTables) out += T("\n") + TableText(*table);
    for (const IndexDetailPtr& index : *Current().DocumentedIndices) {
      out += T("\nindex ") + index->Name + T(" on ") + index->TableName + T(" (") + ColumnsOf(*index->Columns()) +
             T(")");
    }
    for (const UDTDetailPtr& type : **Ctx().SharedUDTs) out += T("\ntype ") + type->Name + T(" ") + type->BaseTypeName;
    for (const SynonymDetailPtr& synonym : *Current().DocumentedSynonyms) {
      out += T("\nsynonym ") + synonym->Name + T(" for ") + synonym->BaseObject;
    }
    UnmaskLetters(out);
    return platform::ToUtf8(out);
  }
};

TEST_F(KeywordEndDefinitionTest, ObjectsDefinedWithAndWithoutBlanks) {
  struct Definition {
    const char* spaced;
    const char* closed;
    const char* documented;
  } forms[] = {
      {"CREATE PROCEDURE [dbo].[p] AS SELECT 1 AS one", "CREATE PROCEDURE[dbo].[p] AS SELECT 1 AS one",
       "\nprocedure dbo.p"},
      {"CREATE FUNCTION [dbo].[f] (@a int) RETURNS int AS BEGIN RETURN (@a) END",
       "CREATE FUNCTION[dbo].[f](@a int)RETURNS int AS BEGIN RETURN(@a) END", "\nfunction dbo.f ( a int )"},
      {"CREATE FUNCTION [dbo].[tf] (@a int) RETURNS TABLE AS RETURN (SELECT a FROM [dbo].[T] WHERE a = @a)",
       "CREATE FUNCTION[dbo].[tf](@a int)RETURNS TABLE AS RETURN(SELECT a FROM[dbo].[T] WHERE a = @a)",
       "\nfunction dbo.tf ( a int )"},
      {"CREATE VIEW [dbo].[v] AS SELECT a FROM [dbo].[T]", "CREATE VIEW[dbo].[v] AS SELECT a FROM[dbo].[T]",
       "\nview dbo.v"},
      {"CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE TRIGGER [dbo].[tr] ON [dbo].[T] AFTER INSERT AS SELECT 1 AS "
       "one",
       "CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE TRIGGER[dbo].[tr] ON[dbo].[T] AFTER INSERT AS SELECT 1 AS one",
       "\ntrigger dbo.tr on dbo.T\ntable dbo.T | a int"},
      {"CREATE TABLE [dbo].[C] ([id] int NOT NULL REFERENCES [dbo].[T] ([a]), [b] int NULL, CONSTRAINT [PK_C] "
       "PRIMARY KEY ([id]), INDEX [IX_b] ([b]))",
       "CREATE TABLE[dbo].[C]([id] int NOT NULL REFERENCES[dbo].[T]([a]), [b] int NULL, CONSTRAINT[PK_C] "
       "PRIMARY KEY([id]), INDEX[IX_b]([b]))",
       "\ntable dbo.C | id int | b int null || FOREIGN KEY #1 t2 [id] ->dbo.T || PK_C t1 [id]\nindex IX_b on dbo.C "
       "(b)"},
      {"CREATE TABLE dbo.T (a int NOT NULL)\nGO\nALTER TABLE [dbo].[T] ADD [b] int NULL",
       "CREATE TABLE dbo.T (a int NOT NULL)\nGO\nALTER TABLE[dbo].[T] ADD[b] int NULL",
       "\ntable dbo.T | a int | b int null"},
      {"CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE UNIQUE INDEX [IX_a] ON [dbo].[T] ([a])",
       "CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE UNIQUE INDEX[IX_a] ON[dbo].[T]([a])",
       "\ntable dbo.T | a int\nindex IX_a on dbo.T (a)"},
      {"CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE INDEX IX_a ON dbo.T (a)\nGO\nDROP INDEX [IX_a] ON [dbo].[T]",
       "CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE INDEX IX_a ON dbo.T (a)\nGO\nDROP INDEX[IX_a] ON[dbo].[T]",
       "\ntable dbo.T | a int"},
      {"CREATE TYPE [dbo].[Code] FROM char(3) NOT NULL", "CREATE TYPE[dbo].[Code] FROM char(3) NOT NULL",
       "\ntype dbo.Code char(3)"},
      {"CREATE SYNONYM [dbo].[S] FOR [dbo].[T]", "CREATE SYNONYM[dbo].[S] FOR[dbo].[T]", "\nsynonym dbo.S for dbo.T"},
      {"CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE TABLE dbo.U (a int NOT NULL)\nGO\nDROP TABLE IF EXISTS "
       "[dbo].[T]",
       "CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE TABLE dbo.U (a int NOT NULL)\nGO\nDROP TABLE IF "
       "EXISTS[dbo].[T]",
       "\ntable dbo.U | a int"},
      {"CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE FUNCTION dbo.f () RETURNS int AS BEGIN RETURN 1 END\nGO\n"
       "DROP FUNCTION [dbo].[f]",
       "CREATE TABLE dbo.T (a int NOT NULL)\nGO\nCREATE FUNCTION dbo.f () RETURNS int AS BEGIN RETURN 1 END\nGO\n"
       "DROP FUNCTION[dbo].[f]",
       "\ntable dbo.T | a int"},
      {"CREATE TABLE dbo.T (a int NOT NULL)\nGO\nEXEC [sys].[sp_addextendedproperty] N'MS_Description', N'Rows', "
       "N'SCHEMA', N'dbo', N'TABLE', N'T'",
       "CREATE TABLE dbo.T (a int NOT NULL)\nGO\nEXEC[sys].[sp_addextendedproperty] N'MS_Description', N'Rows', "
       "N'SCHEMA', N'dbo', N'TABLE', N'T'",
       "\ntable dbo.T \"Rows\" | a int"},
  };
  for (const Definition& form : forms) {
    SCOPED_TRACE(form.closed);
    EXPECT_EQ(Documented(form.spaced), form.documented) << form.spaced;
    EXPECT_EQ(Documented(form.closed), form.documented);
  }
}

}  // namespace
}  // namespace fendrake
