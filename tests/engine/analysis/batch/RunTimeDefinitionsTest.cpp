// Objects that SQL built as text creates under a name that only the run
// gives get no page, whatever their kind, however the text is built (a
// DECLARE, SET or SELECT assignment, joined with "+" or "||") and whether
// it runs as dynamic SQL or only stands in a literal of the code; objects
// that such SQL names with a literal are documented.
#include <gtest/gtest.h>

#include <string>

#include "engine/run/RunContext.h"
#include "tests/engine/analysis/AnalysisFixture.h"
#include "tests/engine/analysis/FindingLists.h"

namespace fendrake {
namespace {

using platform::T;
using testing::Strings;

// One batch with what it must leave behind. The shape is a label for the failure trace, and kind
// is left empty in the tests that do not look for the log line.
struct Case {
  const char* shape;
  int32_t dialect;
  const char* kind;  // as the log line names it
  const char* batch;
  Strings documented;  // what the batch documents besides
};

// Reads each batch as if it were the first of a run and compares everything documented with a full
// list, so an object that slips in under a made-up name fails the test even if nobody thought to
// look for it.
class RunTimeDefinitionsTest : public testing::AnalysisTest {
 protected:
  // Switches on the parsing of each kind the cases define. A kind left off could be missing from
  // the result because of its switch, and the test would pass without proving that the object was
  // withheld.
  void SetUp() override {
    AnalysisTest::SetUp();
    GeneratorSettings& s = Settings();
    s.ParseProcs = s.ParseViews = s.ParseTriggers = s.ParseIndicies = s.ParseTables = s.ParseFunctions = true;
    s.ParseUDTs = s.ParseRoles = s.ParseGeneric = true;
  }

  ObjectCollections& Current() { return Run().Model.Current; }

  // Empties the collections and the log between the cases of one test, which share a fixture. A
  // log line left from an earlier case would otherwise satisfy Withheld() for a later one.
  void Reset() {
    ObjectCollections& c = Current();
    c.DocumentedProcedures->RemoveAll();
    c.DocumentedGenerics->RemoveAll();
    c.DocumentedViews->RemoveAll();
    c.DocumentedTriggers->RemoveAll();
    c.DocumentedFunctions->RemoveAll();
    c.DocumentedTables->RemoveAll();
    c.DocumentedIndices->RemoveAll();
    c.DocumentedSynonyms->RemoveAll();
    // Roles, shared types and the contents index may not have been created yet, so these three are
    // checked for null before they are emptied.
    if (c.Roles) c.Roles->RemoveAll();
    if (Run().Engine->SharedUDTs) Run().Engine->SharedUDTs->RemoveAll();
    if (Run().Model.ObjectIndex) Run().Model.ObjectIndex->RemoveAll();
    ClearLog();
  }

  // Every object the run documents, "kind name", and every contents entry,
  // "entry name".
  Strings Documented() {
    // The order of the result is part of the contract, since the tests compare whole lists: the
    // kinds in the order of the calls below, each in its collection's own order, then the contents
    // entries. A case must list 'procedure dbo.p' before 'role Auditors', and both before 'entry
    // dbo.p'.
    Strings found;
    const auto add = [&found](const char* kind, const auto* list) {
      // A collection that does not exist counts as one with nothing in it.
      if (list == nullptr) return;
      for (const auto& object : *list) found.push_back(std::string(kind) + " " + platform::ToUtf8(object->Name));
    };
    const ObjectCollections& c = Current();
    add("procedure", c.DocumentedProcedures.get());
    add("generic", c.DocumentedGenerics.get());
    add("view", c.DocumentedViews.get());
    add("trigger", c.DocumentedTriggers.get());
    add("function", c.DocumentedFunctions.get());
    add("table", c.DocumentedTables.get());
    add("index", c.DocumentedIndices.get());
    add("synonym", c.DocumentedSynonyms.get());
    add("role", c.Roles.get());
    add("type", Run().Engine->SharedUDTs.get());
    // Entries are listed apart from the objects because an object can be kept out of its
    // collection and still leave a line in the contents, which would lead nowhere.
    if (Run().Model.ObjectIndex) {
      for (const auto& entry : *Run().Model.ObjectIndex) found.push_back("entry " + std::string(entry->Key()));
    }
    return found;
  }

  // The case's batch read alone, in its dialect, by a run that has
  // documented nothing yet.
  void Read(const Case& c) {
    // The dialect has to be set before the batch is read, as it decides how the text is
    // understood: the same loop runs SQL Server, Firebird and SQL Anywhere cases one after
    // another.
    SetEngineDialect(c.dialect);
    Reset();
    ProcessOneBatch((std::string(" \r\n") + c.batch).c_str());
  }

  // Looks for the complete line, not a part of it, so the kind and the file name must both match.
  // Passing 'user defined type' finds the line that starts 'The user defined type defined in file
  // [test.sql]'.
  bool Withheld(const char* kind) {
    const std::string line = std::string("The ") + kind +
                             " defined in file [test.sql] is named by an expression known only when its code runs: "
                             "it is not documented.";
    for (const Text& logged : LogLines()) {
      if (platform::ToUtf8(logged) == line) return true;
    }
    return false;
  }
};

TEST_F(RunTimeDefinitionsTest, AnObjectNamedByAnExpressionGetsNoPageWhateverItsKind) {
  // What remains of most SQL Server cases: the enclosing procedure, which has a literal name, and
  // its contents entry. Nothing may be added for the object its dynamic SQL creates.
  const Strings p = {"procedure dbo.p", "entry dbo.p"};
  // A batch that only reads and runs things is a generic batch.
  const Strings generic = {"generic Generic Batch #1", "entry Generic Batch #1"};
  // The cases vary the kind of object, the way the text is put together and the statement that
  // runs it. In each of them part of the object's name, or of the table an index belongs to, comes
  // from a parameter, a variable or a column. In 'CREATE TRIGGER TR_' + @t the literal start TR_
  // is not enough to name the trigger.
  const Case cases[] = {
      {"role, DECLARE, +", kDialectSqlServer2005, "role",
       "CREATE PROCEDURE dbo.p @RoleName sysname AS BEGIN DECLARE @SQL nvarchar(max) = N'CREATE ROLE ' + "
       "QUOTENAME(@RoleName) + N';' EXECUTE (@SQL); END;",
       p},
      {"role, SET, +", kDialectSqlServer2005, "role",
       "CREATE PROCEDURE dbo.p @RoleName sysname AS BEGIN DECLARE @SQL nvarchar(max); SET @SQL = N'CREATE ROLE ' + "
       "QUOTENAME(@RoleName) + N';'; EXECUTE (@SQL); END;",
       p},
      {"role, SELECT of a column, +", kDialectSqlServer2005, "role",
       "CREATE PROCEDURE dbo.p AS DECLARE @SQL nvarchar(max); SELECT @SQL = N'CREATE ROLE ' + name FROM "
       "sys.database_principals; EXECUTE (@SQL);",
       p},
      {"role, a variable", kDialectSqlServer2005, "role",
       "CREATE PROCEDURE dbo.p @r sysname AS EXEC ('CREATE ROLE ' + @r)", p},
      {"role, sp_addrolemember", kDialectSqlServer2000, "role",
       "DECLARE @role sysname SELECT @role = name FROM sysusers EXEC sp_addrolemember @role, N'u1'", generic},
      {"procedure, DECLARE, +", kDialectSqlServer2005, "procedure",
       "CREATE PROCEDURE dbo.p @s sysname AS DECLARE @sql nvarchar(max) = N'CREATE PROCEDURE ' + QUOTENAME(@s) + "
       "N'.[Stub] AS SELECT 1 AS one'; EXEC sp_executesql @sql",
       p},
      {"procedure, SELECT of a column, +", kDialectSqlServer2005, "procedure",
       "CREATE PROCEDURE dbo.p AS DECLARE @sql nvarchar(max); SELECT @sql = N'CREATE PROCEDURE ' + o.name + "
       "N' AS SELECT 1 AS one' FROM sys.objects AS o; EXEC (@sql)",
       p},
      {"view, SET, +", kDialectSqlServer2005, "view",
       "CREATE PROCEDURE dbo.p @v sysname AS DECLARE @sql nvarchar(max); SET @sql = 'CREATE VIEW ' + @v + "
       "' AS SELECT 1 AS x'; EXEC (@sql)",
       p},
      {"function, SELECT, +", kDialectSqlServer2005, "function",
       "CREATE PROCEDURE dbo.p AS DECLARE @sql nvarchar(max); SELECT @sql = 'CREATE FUNCTION ' + QUOTENAME(s.name) + "
       "'.f() RETURNS int AS BEGIN RETURN 1 END' FROM sys.schemas AS s; EXEC (@sql)",
       p},
      {"trigger, DECLARE, +", kDialectSqlServer2005, "trigger",
       "CREATE PROCEDURE dbo.p @t sysname AS DECLARE @sql nvarchar(max) = N'CREATE TRIGGER TR_' + @t + N' ON dbo.T "
       "AFTER INSERT AS SELECT 1 AS one'; EXEC (@sql)",
       p},
      {"table, SET, +", kDialectSqlServer2005, "table",
       "CREATE PROCEDURE dbo.p @t sysname AS DECLARE @sql nvarchar(max); SET @sql = N'CREATE TABLE dbo.' + "
       "QUOTENAME(@t) + N' (ID int NOT NULL)'; EXEC (@sql)",
       p},
      {"index on a table named at run time", kDialectSqlServer2005, "index",
       "CREATE PROCEDURE dbo.p @t sysname AS DECLARE @sql nvarchar(max) = N'CREATE INDEX IX_A ON ' + QUOTENAME(@t) + "
       "N' (a)'; EXEC (@sql)",
       p},
      {"type, DECLARE, +", kDialectSqlServer2005, "user defined type",
       "CREATE PROCEDURE dbo.p @t sysname AS DECLARE @sql nvarchar(max) = N'CREATE TYPE ' + QUOTENAME(@t) + "
       "N' FROM int'; EXEC (@sql)",
       p},
      {"type, sp_addtype", kDialectSqlServer2000, "user defined type",
       "DECLARE @t sysname SELECT @t = name FROM systypes EXEC sp_addtype @t, 'int'", generic},
      {"synonym, SET, +", kDialectSqlServer2005, "synonym",
       "CREATE PROCEDURE dbo.p @t sysname AS DECLARE @sql nvarchar(max); SET @sql = N'CREATE SYNONYM ' + "
       "QUOTENAME(@t) + N' FOR dbo.T'; EXEC (@sql)",
       p},
      {"procedure, a literal of a procedure's body, which goes on after it", kDialectSqlServer2005, "procedure",
       "CREATE PROCEDURE dbo.p @v sysname AS DECLARE @s nvarchar(max); SET @s = 'ALTER PROCEDURE ' + @v + "
       "' AS SELECT 1 AS one'; EXEC (@s); SELECT a FROM dbo.Tail",
       p},
      {"table, Firebird, EXECUTE STATEMENT, ||", kDialectFirebird, "table",
       "create procedure p (tname varchar(31)) as begin execute statement 'create table ' || :tname || "
       "' (a integer)'; end",
       {"procedure p", "entry p"}},
      {"role, Firebird, EXECUTE STATEMENT, ||", kDialectFirebird, "role",
       "create procedure p (r varchar(31)) as begin execute statement 'create role ' || r; end",
       {"procedure p", "entry p"}},
      {"domain, Firebird, EXECUTE STATEMENT, ||", kDialectFirebird, "domain",
       "create procedure p (d varchar(31)) as begin execute statement 'create domain ' || :d || ' as integer'; end",
       {"procedure p", "entry p"}},
      {"view, SQL Anywhere, EXECUTE IMMEDIATE, ||", kDialectSqlAnywhere, "view",
       "CREATE PROCEDURE p (IN v varchar(128)) BEGIN EXECUTE IMMEDIATE 'CREATE VIEW ' || v || ' AS SELECT 1 AS x'; "
       "END",
       {"procedure p", "entry p"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Read(c);
    // The full list is compared, so this checks at once that the enclosing object is kept and that
    // the unnamed one has neither a page nor a contents entry.
    EXPECT_EQ(Documented(), c.documented);
    // Leaving the object out is not enough: the log has to say so, naming the right kind, or a
    // reader could not tell it from an object that was overlooked. The whole log is printed on
    // failure to show what was written instead.
    EXPECT_TRUE(Withheld(c.kind)) << LogText();
  }
}

// A definition that only stands in a literal the code selects, and that no
// dynamic SQL of the batch is known to run, is text: the batch is the
// generic batch it reads as, and no object is named after the expression
// the literal is joined with.
TEST_F(RunTimeDefinitionsTest, ADefinitionInALiteralOfTheCodeIsText) {
  const Strings generic = {"generic Generic Batch #1", "entry Generic Batch #1"};
  // None of these may be read as a definition. In the first, 'ALTER PROCEDURE ' is joined with
  // QUOTENAME(name) and merely selected. In the second the text does reach EXECUTE STATEMENT, but
  // through a variable filled by a FOR SELECT.
  const Case cases[] = {
      {"procedure, +", kDialectSqlServer2005, "",
       "SELECT 'ALTER PROCEDURE ' + QUOTENAME(name) + ' AS SELECT 1' FROM sys.procedures", generic},
      {"procedure, Firebird, ||, run from a FOR SELECT", kDialectFirebird, "",
       "execute block as declare stmt varchar(1000); begin for select 'create or alter procedure ' || "
       "trim(rdb$procedure_name) || ' as begin end' from rdb$procedures into stmt do execute statement stmt; end",
       generic},
      {"table, Firebird, ||", kDialectFirebird, "",
       "select 'recreate table ' || trim(rdb$relation_name) || ' (a integer)' from rdb$relations", generic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Read(c);
    // Only the documented objects are compared here, so kind is empty in these cases and the log
    // serves to explain a failure.
    EXPECT_EQ(Documented(), c.documented) << LogText();
  }
}

// The text a procedure's literal holds after a definition it withholds is
// still the procedure's: it reads the table that follows.
TEST_F(RunTimeDefinitionsTest, AWithheldDefinitionLeavesTheEnclosingProcedureWhole) {
  // The batch is read directly, without Read(), since a fresh fixture has nothing to reset.
  SetEngineDialect(kDialectSqlServer2005);
  ProcessOneBatch(
      " \r\nCREATE PROCEDURE dbo.p @v sysname AS DECLARE @s nvarchar(max); SET @s = 'ALTER PROCEDURE ' + @v + "
      "' AS SELECT 1 AS one'; EXEC (@s); SELECT a FROM dbo.Tail");
  // The procedure is looked up by name, so this also fails if the withheld definition took its
  // place or ended it early.
  const ProcDetailPtr p = Current().DocumentedProcedures->Find(T("dbo.p"));
  ASSERT_TRUE(p);
  // dbo.Tail is read after the EXEC. If the inner ALTER PROCEDURE had been allowed to take over
  // the rest of the batch, the procedure would have no data source. Comparing the whole list also
  // shows that nothing from the literal was counted as one.
  EXPECT_EQ(testing::Names(*p->DataSources()), Strings{"dbo.Tail"});
}

TEST_F(RunTimeDefinitionsTest, AnObjectThatDynamicSQLNamesWithALiteralIsDocumented) {
  // The counterpart of the withheld cases: here the name can be worked out from the text alone.
  // N'CREATE ROLE ' + N'[Auditors]' gives the role Auditors without its brackets, and @n, which
  // holds N'dbo.Known', gives the table dbo.Known. The role appears in the objects but not among
  // the contents entries, unlike the other kinds listed.
  const Case cases[] = {
      {"procedure, EXEC of a literal", kDialectSqlServer2005, "",
       "CREATE PROCEDURE dbo.p AS EXEC('CREATE PROCEDURE dbo.q AS SELECT 1')",
       {"procedure dbo.p", "procedure dbo.q", "entry dbo.p", "entry dbo.q"}},
      {"role, DECLARE, a literal joined to a literal", kDialectSqlServer2005, "",
       "CREATE PROCEDURE dbo.p AS DECLARE @SQL nvarchar(max) = N'CREATE ROLE ' + N'[Auditors]'; EXECUTE (@SQL);",
       {"procedure dbo.p", "role Auditors", "entry dbo.p"}},
      {"table, a variable holding a literal", kDialectSqlServer2005, "",
       "CREATE PROCEDURE dbo.p AS DECLARE @n sysname = N'dbo.Known'; DECLARE @sql nvarchar(max); "
       "SET @sql = N'CREATE TABLE ' + @n + N' (ID int)'; EXEC (@sql)",
       {"procedure dbo.p", "table dbo.Known", "entry dbo.p", "entry dbo.Known"}},
      {"domain, Firebird, EXECUTE STATEMENT of a literal", kDialectFirebird, "",
       "create procedure p as begin execute statement 'create domain D1 as integer'; end",
       {"procedure p", "type D1", "entry p", "entry D1"}},
      {"view, SQL Anywhere, EXECUTE IMMEDIATE of a literal", kDialectSqlAnywhere, "",
       "CREATE PROCEDURE p (IN v varchar(128)) BEGIN EXECUTE IMMEDIATE 'CREATE VIEW v2 AS SELECT 1 AS x'; END",
       {"procedure p", "view v2", "entry p", "entry v2"}},
      {"table, Firebird, EXECUTE STATEMENT of a literal", kDialectFirebird, "",
       "create procedure p as begin execute statement 'create table T9 (a integer)'; end",
       {"procedure p", "table T9", "entry p", "entry T9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Read(c);
    EXPECT_EQ(Documented(), c.documented);
    // Searches for the words common to the log line of each kind, so one check covers them all. An
    // object that is documented must not be reported as withheld as well.
    EXPECT_EQ(LogText().find("is named by an expression"), std::string::npos) << LogText();
  }
}

}  // namespace
}  // namespace fendrake
