/*
 * Runs short function statements through ProcessFunction and checks three results: the function
 * stored in the run's model, the code handed back with its body blanked, and the lines written to
 * the log. A test sets its dialect and settings first, then calls Process and looks the function
 * up by name. The run is shared by the calls within a test, so stored functions pile up until one
 * is replaced or RemoveAll is called. The last test goes through ProcessOneBatch instead, to show
 * what the blanking means for the rest of a batch.
 */
#include "engine/analysis/objects/FunctionParser.h"

#include <gtest/gtest.h>

#include "engine/analysis/objects/FunctionHeader.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class ProcessFunctionTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseFunctions = true;
    // Temporary functions are let in by default; the test about them turns this off again.
    // ParseTables matters to the last test, which needs a stored table beside its function.
    Settings().IncludeTemps = true;
    Settings().ParseTables = true;
    // The OR adds two bits and keeps those already set, so that the lines the tests look for
    // through Logged are recorded as well.
    EngineLog().SetMask(EngineLog().Mask() | 4 | 8);
  }
  FunctionDetails& Functions() { return *Run().Model.Current.DocumentedFunctions; }
  FunctionDetailPtr Function(const char* name) { return Functions().Find(T(name)); }
  // The batch's code after the parser, which may blank parts of it.
  Text Process(const Text& source, const char* comments = "") {
    // The parser gets two texts: a copy it may blank and the untouched source. Equal lengths are a
    // rule of the parser, and the tests rely on it when they find an offset in the source and cut
    // the blanked code at the same place.
    Text code = source;
    ProcessFunction(Ctx(), code, source, T(comments));
    EXPECT_EQ(code.size(), source.size()) << "blanking keeps the code's length";
    return code;
  }
  // A run without an object index counts as not holding the name, so the check fails cleanly
  // instead of following a null pointer.
  bool IndexHas(const Text& name) {
    const auto& index = Run().Model.ObjectIndex;
    return index && index->Exists(name);
  }
  // Matches part of a line, so a test may give only its beginning, or rule out a whole family of
  // messages with a few words such as "Unable to alter".
  bool Logged(const char* line) const {
    for (const Text& logged : LogLines()) {
      if (logged.find(T(line)) != Text::npos) return true;
    }
    return false;
  }
  // Names come out in the order of the list, so comparing them with a vector checks order and
  // duplicates as well as content.
  static std::vector<Text> Keys(LinkDetails& list) {
    std::vector<Text> keys;
    for (const LinkDetailPtr& link : list) keys.push_back(link->ObjectName);
    return keys;
  }
};

// The parameter is written @a but stored as "a". The function and its entry in the object index
// must carry the same key, since that key is what ties the two together.
TEST_F(ProcessFunctionTest, ScalarFunctionGivesTypeReturnTypeAndParameters) {
  Process(T(" CREATE FUNCTION dbo.f_total (@a int) RETURNS int AS BEGIN RETURN @a END"));
  const FunctionDetailPtr f = Function("dbo.f_total");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Name, T("dbo.f_total"));
  EXPECT_EQ(f->FunctionType, kFunctionScalar);
  EXPECT_EQ(f->DataType, T("int"));
  ASSERT_EQ(f->ParameterDetails()->Count(), 1);
  EXPECT_EQ(f->ParameterDetails()->Members().front()->Name, T("a"));
  EXPECT_EQ(f->SourceFilename, T("test.sql"));
  const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(T("dbo.f_total"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->ObjectType, 6);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), f->IndexKeyString());
  ASSERT_EQ(Sink().Named("CurrentFunction").size(), 1u);
  EXPECT_EQ(Sink().Named("CurrentFunction")[0].Args[0], T("dbo.f_total"));
  EXPECT_TRUE(Logged("Processing create for function [dbo.f_total] located in file [test.sql]."));
}

// The body writes to @result twice and reads it once, yet dbo.people is the one name left in the
// lists: the returned variable is neither a source nor a modification.
TEST_F(ProcessFunctionTest, MultiStatementFunctionReturnsItsTableAndLeavesTheVariableOutOfItsLists) {
  Process(T(" CREATE FUNCTION dbo.f_people (@id int) RETURNS @result TABLE (id int, name varchar(20)) AS BEGIN "
            "INSERT INTO @result SELECT id, name FROM dbo.people WHERE id = @id "
            "UPDATE @result SET name = 'x' SELECT * FROM @result RETURN END"));
  const FunctionDetailPtr f = Function("dbo.f_people");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FunctionType, kFunctionMultiStatementTable);
  EXPECT_EQ(f->DataType, T("TABLE"));
  ASSERT_EQ(f->TableDetails()->Count(), 1);
  // The returned table is filed under the function's name, not under @result.
  const TableDetailPtr table = f->TableDetails()->Find(T("dbo.f_people"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Columns()->Count(), 2);
  EXPECT_EQ(Keys(*f->DataSources()), std::vector<Text>{T("dbo.people")});
  EXPECT_TRUE(Keys(*f->DataModifications()).empty());
  EXPECT_EQ(f->ResultSets()->Count(), 0) << "the body's SELECTs are no result of the function";
}

// The query in parentheses becomes the single result set, with key "1". This is the opposite of
// the multi-statement case, whose SELECTs give no result set.
TEST_F(ProcessFunctionTest, InlineFunctionReturnsOneResultSet) {
  Process(T(" CREATE FUNCTION f_a () RETURNS TABLE AS RETURN (SELECT a FROM t)"));
  const FunctionDetailPtr f = Function("f_a");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FunctionType, kFunctionInlineTable);
  EXPECT_EQ(f->DataType, T("TABLE"));
  ASSERT_EQ(f->ResultSets()->Count(), 1);
  const ResultSetPtr set = f->ResultSets()->Members().front();
  EXPECT_EQ(set->Key, T("1"));
  ASSERT_EQ(set->Columns()->Count(), 1);
  EXPECT_EQ(set->Columns()->Items().front()->Key, T("a"));
  EXPECT_EQ(Keys(*f->DataSources()), std::vector<Text>{T("t")});
}

// A header that cannot be read whole still stores the function, with what
// could be read, and says why in the log.
TEST_F(ProcessFunctionTest, UnreadableHeadersKeepAPrototypeAndLog) {
  // The three cases fail at different points. With "RETURN 5" a RETURN is found but no query
  // follows it; "AS SELECT" has no RETURN at all; both are still typed as inline because RETURNS
  // TABLE was read. The last has no RETURNS clause, so its type stays 0.
  struct Case {
    const char* sql;
    const char* name;
    int32_t type;
    const char* line;
  } cases[] = {
      {" CREATE FUNCTION f5 () RETURNS TABLE AS RETURN 5", "f5", kFunctionInlineTable,
       "Attempt to acquire function details for inline table function [f5] failed.  Sanity check returned [5].  "
       "Only prototype will be added."},
      {" CREATE FUNCTION fnr () RETURNS TABLE AS SELECT 1 AS a", "fnr", kFunctionInlineTable,
       "Attempt to acquire function details for inline table function [fnr] failed.  No return statement found.  "
       "Only prototype will be added."},
      {" CREATE FUNCTION fnt (@a int) AS BEGIN RETURN 1 END", "fnt", 0,
       "Attempt to determine return type for function [fnt] in file [test.sql] fails check.  Function will be "
       "added may probably will be incorrect."},
  };
  // Functions from earlier rounds stay stored, so each case uses its own name to keep its look-up
  // and its log line apart from the others.
  for (const Case& c : cases) {
    Process(T(c.sql));
    const FunctionDetailPtr f = Function(c.name);
    ASSERT_TRUE(f) << c.sql;
    EXPECT_EQ(f->FunctionType, c.type) << c.sql;
    EXPECT_EQ(f->ResultSets()->Count(), 0) << c.sql;
    EXPECT_TRUE(Logged(c.line)) << c.sql;
  }
}

TEST_F(ProcessFunctionTest, AlterReplacesTheStoredFunctionOrDocumentsANewOne) {
  Process(T(" ALTER FUNCTION f_never () RETURNS int AS BEGIN RETURN 1 END"));
  ASSERT_EQ(Functions().Count(), 1);
  ASSERT_TRUE(Function("f_never"));
  EXPECT_EQ(Function("f_never")->DataType, T("int"));
  EXPECT_TRUE(IndexHas(T("f_never")));
  EXPECT_TRUE(Logged("Processing alter for function [f_never] located in file [test.sql]."));
  EXPECT_FALSE(Logged("Unable to alter"));
  // Emptied so that the count of 1 after the second ALTER can only mean that dbo.f was replaced.
  Functions().RemoveAll();

  Process(T(" CREATE FUNCTION dbo.f (@a int) RETURNS int AS BEGIN RETURN @a END"));
  // The key is copied now because the ALTER below takes dbo.f out of the list, after which it can
  // no longer be looked up.
  const Text oldKey = Function("dbo.f")->IndexKeyString();
  // The look-up finds dbo.f for f; that one goes, not an f that never was.
  Process(T(" ALTER FUNCTION f (@a int, @b int) RETURNS bigint AS BEGIN RETURN @a END"));
  ASSERT_EQ(Functions().Count(), 1);
  const FunctionDetailPtr f = Function("f");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->DataType, T("bigint"));
  EXPECT_EQ(f->ParameterDetails()->Count(), 2);
  EXPECT_NE(f->IndexKeyString(), oldKey) << "the altered function is a new object";
  // The old name must leave the object index together with the function, or the index would still
  // point to an object that is gone.
  EXPECT_FALSE(IndexHas(T("dbo.f")));
  EXPECT_TRUE(IndexHas(T("f")));
}

// With nothing stored under the name, CREATE OR ALTER is logged as a create, not as an alter.
TEST_F(ProcessFunctionTest, CreateOrAlterCreatesAFunctionNotYetStored) {
  Process(T(" CREATE OR ALTER FUNCTION dbo.f_new () RETURNS int AS BEGIN RETURN 1 END"));
  ASSERT_TRUE(Function("dbo.f_new"));
  EXPECT_TRUE(Logged("Processing create for function [dbo.f_new]"));
  EXPECT_FALSE(Logged("Unable to alter"));
}

TEST_F(ProcessFunctionTest, TemporaryFunctionsOnlyWithIncludeTempsExceptInFirebird) {
  Settings().IncludeTemps = false;
  const Text source = T(" CREATE FUNCTION #tmp () RETURNS int AS BEGIN RETURN 1 END");
  const Text code = Process(source);
  EXPECT_EQ(Functions().Count(), 0);
  EXPECT_TRUE(Sink().Named("CurrentFunction").empty());
  // The first 21 characters, the leading blank through "#tmp", are kept. The source has 58, so 37
  // blanks follow. Blanking a skipped function too keeps the statements in its body from being
  // read as the batch's own.
  EXPECT_EQ(code, T(" CREATE FUNCTION #tmp") + Text(source.size() - 21, U' ')) << "skipped, but blanked";
  Settings().IncludeTemps = true;
  Process(source);
  EXPECT_TRUE(Function("#tmp"));

  // In Firebird a leading # does not mark a temporary function, so the function is stored although
  // temporary ones are left out.
  Settings().IncludeTemps = false;
  SetEngineDialect(kDialectFirebird);
  Process(T(" DECLARE EXTERNAL FUNCTION #fb INTEGER RETURNS INTEGER BY VALUE ENTRY_POINT 'e' MODULE_NAME 'm'"));
  EXPECT_TRUE(Function("#fb"));
}

// The declaration lists parameter types without names, so the name is made from the position: the
// first becomes "Parameter #1".
TEST_F(ProcessFunctionTest, FirebirdExternalFunctionHasUnnamedParametersAndAnEntryPoint) {
  SetEngineDialect(kDialectFirebird);
  Settings().IncludeSource = true;
  const Text source = T(" DECLARE EXTERNAL FUNCTION f_abs DOUBLE PRECISION RETURNS DOUBLE PRECISION BY VALUE "
                        "ENTRY_POINT 'IB_UDF_abs' MODULE_NAME 'ib_udf'");
  EXPECT_EQ(Process(source), source) << "external functions have no body to blank";
  const FunctionDetailPtr f = Function("f_abs");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FunctionType, kFunctionScalar);
  ASSERT_EQ(f->ParameterDetails()->Count(), 1);
  const ParameterDetailPtr parameter = f->ParameterDetails()->Members().front();
  EXPECT_EQ(parameter->Name, T("Parameter #1"));
  EXPECT_TRUE(parameter->IsColumn);
  EXPECT_EQ(f->ExternalMethod, T("IB_UDF_abs"));
  EXPECT_EQ(f->ExternalModule, T("ib_udf"));
  EXPECT_EQ(f->Source, source);
  // The list is null here, whereas an ordinary function that executes nothing has an empty one, as
  // f2 in the next test does. Code that walks Execs() must allow for both.
  EXPECT_FALSE(f->Execs()) << "an external function runs nothing";
  EXPECT_TRUE(Logged("Processing create for function [f_abs]"));

  // This declaration has no ENTRY_POINT. The method must come out empty, which shows that nothing
  // is carried over from the replaced declaration.
  Process(T(" ALTER EXTERNAL FUNCTION f_abs INTEGER RETURNS INTEGER BY VALUE"));
  ASSERT_EQ(Functions().Count(), 1) << "the declaration is replaced";
  EXPECT_EQ(Function("f_abs")->ExternalMethod, T(""));
  EXPECT_TRUE(Logged("Unable to determine the entry point for UDF: f_abs in file: test.sql"));
}

// Two functions of one SQL Anywhere batch: each has its own flags and
// lists and reads only its own text; each body is blanked from the name to
// its END, so that a COMMENT ON after them still reaches its reader.
TEST_F(ProcessFunctionTest, FunctionsOfOneBatchEachReadTheirOwnText) {
  SetEngineDialect(kDialectSqlAnywhere);
  const Text source =
      T(" CREATE FUNCTION f1 (a INT) RETURNS INT BEGIN DECLARE c CURSOR FOR SELECT x FROM t1; "
        "EXEC p1; RETURN a END "
        "CREATE FUNCTION f2 (b INT) RETURNS LONG VARCHAR BEGIN RETURN (SELECT y FROM t2) END "
        "COMMENT ON FUNCTION f2 IS 'second'");
  const Text code = Process(source);
  const FunctionDetailPtr f1 = Function("f1");
  const FunctionDetailPtr f2 = Function("f2");
  ASSERT_TRUE(f1 && f2);
  EXPECT_TRUE(f1->UsesCursors);
  EXPECT_FALSE(f2->UsesCursors);
  EXPECT_TRUE(f1->Executes);
  EXPECT_FALSE(f2->Executes);
  // Two separate lists are required; with a shared one, the EXEC p1 of f1 would also show up under
  // f2.
  EXPECT_NE(f1->Execs(), f2->Execs());
  EXPECT_EQ(f2->Execs()->Count(), 0);
  EXPECT_EQ(Keys(*f1->DataSources()), std::vector<Text>{T("t1")});
  EXPECT_EQ(Keys(*f2->DataSources()), std::vector<Text>{T("t2")});
  EXPECT_EQ(f2->DataType, T("LONG VARCHAR"));

  // These offsets cut the code into five pieces: up to the end of the name f1, its body, the text
  // up to the end of the name f2, its body, and the rest. The pieces must be kept, blanked, kept,
  // blanked and kept, in that order.
  const size_t second = source.find(U"CREATE FUNCTION f2");
  const size_t comment = source.find(U"COMMENT ON");
  const size_t name1 = source.find(U"f1") + 2;
  const size_t name2 = source.find(U"f2") + 2;
  const size_t end1 = source.find(U"END") + 3;
  // The search starts after the name f2, because from the beginning it would find the END of f1
  // again.
  const size_t end2 = source.find(U"END", name2) + 3;
  EXPECT_EQ(code.substr(0, name1), source.substr(0, name1));
  EXPECT_EQ(code.substr(name1, end1 - name1), Text(end1 - name1, U' '));
  EXPECT_EQ(code.substr(end1, name2 - end1), source.substr(end1, name2 - end1));
  EXPECT_EQ(code.substr(name2, end2 - name2), Text(end2 - name2, U' '));
  EXPECT_EQ(code.substr(end2), source.substr(end2));
  EXPECT_LT(second, comment);
}

// Without BEGIN and END nothing marks where a body stops, so the blanks run up to the next CREATE
// FUNCTION, and for the last function to the end of the text.
TEST_F(ProcessFunctionTest, BodyWithoutBlockIsBlankedToTheNextFunction) {
  const Text source = T(" CREATE FUNCTION f1 () RETURNS TABLE AS RETURN (SELECT a FROM t) "
                        "CREATE FUNCTION f2 () RETURNS TABLE AS RETURN (SELECT b FROM u)");
  const Text code = Process(source);
  ASSERT_TRUE(Function("f1") && Function("f2"));
  EXPECT_EQ(Keys(*Function("f1")->DataSources()), std::vector<Text>{T("t")});
  const size_t name1 = source.find(U"f1") + 2;
  const size_t second = source.find(U"CREATE FUNCTION f2");
  const size_t name2 = source.find(U"f2") + 2;
  EXPECT_EQ(code.substr(name1, second - name1), Text(second - name1, U' '));
  EXPECT_EQ(code.substr(second, name2 - second), T("CREATE FUNCTION f2"));
  EXPECT_EQ(code.substr(name2), Text(source.size() - name2, U' '));
}

TEST_F(ProcessFunctionTest, EncryptionSourceHelpAndLocalObjects) {
  SetEngineDialect(kDialectSqlServer2005);
  Settings().ParseViews = true;
  Settings().IncludeSource = true;
  // IncludeSource is on as well, so the empty source of dbo.f_secret comes from its encryption,
  // while dbo.f_local keeps its whole text.
  Settings().HideEncryptedSource = true;
  Process(T(" CREATE FUNCTION dbo.f_secret () RETURNS int WITH ENCRYPTION AS BEGIN RETURN 1 END"));
  ASSERT_TRUE(Function("dbo.f_secret"));
  EXPECT_TRUE(Function("dbo.f_secret")->Encrypted);
  EXPECT_TRUE(Function("dbo.f_secret")->Source.empty());

  const Text source = T(" CREATE FUNCTION dbo.f_local () RETURNS int AS BEGIN DECLARE @t TABLE (a int) "
                        "INSERT INTO @t SELECT a FROM dbo.src; "
                        "WITH totals AS (SELECT a FROM @t) SELECT @r = COUNT(*) FROM totals RETURN 1 END");
  // The help text travels in the separate comments argument. The name after the ##FND tag picks
  // the function, and what follows ^^ becomes its description.
  Process(source, "-- ##FND dbo.f_local ^^ The local one.\r\n");
  const FunctionDetailPtr f = Function("dbo.f_local");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Source, source);
  EXPECT_EQ(f->Description, T("The local one."));
  ASSERT_EQ(f->TempTableDetails()->Count(), 1);
  const TableDetailPtr local = f->TempTableDetails()->Members().front();
  EXPECT_EQ(local->Name, T("@t"));
  // The page name of a local table contains the key of its function, which keeps apart tables
  // called @t in different functions.
  EXPECT_NE(local->HTMLFileName().find(U"_" + f->IndexKeyString()), Text::npos);
  ASSERT_EQ(f->CTEDetails()->Count(), 1);
  EXPECT_EQ(f->CTEDetails()->Members().front()->Name, T("totals"));
}

// A batch without a function statement stores nothing and leaves a line in the log.
TEST_F(ProcessFunctionTest, NoFunctionStatementIsLogged) {
  Process(T(" SELECT 1"));
  EXPECT_EQ(Functions().Count(), 0);
  EXPECT_TRUE(Logged("Process function called but no functions found.  File: test.sql"));
}

// Through the batch classifier: a statement inside the function's body is
// not taken again as one of the batch.
TEST_F(ProcessFunctionTest, BatchClassifierDoesNotReadTheBodyAgain) {
  // Generic statements are parsed too, so a DROP read from the body could show up in either of two
  // ways: dbo.t gone from the tables, or an entry among the generics. The two counts at the end
  // cover both.
  Settings().ParseGeneric = true;
  ProcessOneBatch(" CREATE TABLE dbo.t (a int)");
  ASSERT_EQ(Run().Model.Current.DocumentedTables->Count(), 1);
  ProcessOneBatch(" CREATE FUNCTION dbo.f_drop () RETURNS int AS BEGIN DROP TABLE dbo.t RETURN 1 END");
  ASSERT_TRUE(Function("dbo.f_drop"));
  EXPECT_EQ(Run().Model.Current.DocumentedTables->Count(), 1);
  EXPECT_EQ(Run().Model.Current.DocumentedGenerics->Count(), 0);
}

}  // namespace
}  // namespace fendrake
