/*
 * Runs ProcessProcedure over short SQL texts and checks what it stores and what it leaves behind.
 * A test usually keeps the SQL in original, passes a mutable copy as code and gives the comments
 * as a separate text. The call rewrites code in place, so the tests compare its length and
 * remaining characters with original, then read the results through Procedures(), and in places
 * through the event sink, the object index or the log. Settings and dialect must be set before the
 * call. Tests that loop over cases and look up results empty Procedures() first, because one
 * fixture serves the whole loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis/objects/ProcedureParser.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class ProcessProcedureTest : public testing::AnalysisTest {
 protected:
  // The base set-up runs first, so ParseProcs is switched on over whatever it prepares and is in
  // force when a test body starts.
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseProcs = true;
  }
  // The name is looked up as the SQL writes it, qualifier included: a procedure created as dbo.p
  // is found under "dbo.p". The result can be tested as a boolean, which is how the tests tell a
  // stored procedure from a missing one.
  ProcDetailPtr Proc(const char* name) { return Procedures().Find(T(name)); }
};

TEST_F(ProcessProcedureTest, TwoDefinitionsInOneBatchAreBothStoredAndBothBodiesBlanked) {
  const Text original = T(" create procedure p1 as select a from t create procedure p2 as select b from u");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  ASSERT_EQ(Procedures().Count(), 2);
  EXPECT_TRUE(Proc("p1"));
  EXPECT_TRUE(Proc("p2"));
  // One CurrentProc event is expected per stored definition, in source order, with the name as
  // first argument. The size is asserted before indexing, so a missing event ends the test instead
  // of reading past the end.
  const auto events = Sink().Named("CurrentProc");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Args[0], T("p1"));
  EXPECT_EQ(events[1].Args[0], T("p2"));
  ASSERT_EQ(code.size(), original.size());
  // Splits the text at the second definition. The blank before its "create" belongs to the first
  // half, which is why that half starts with a blank and the second does not.
  const size_t second = original.find(U"create procedure p2");
  // " create procedure p1" is 20 characters with its leading blank, so second - 20 blanks must
  // follow. The second header has no leading blank and is 19 long, which gives the 19 in the next
  // check. Blanking keeps the length, so offsets found in original still hold in code.
  EXPECT_EQ(code.substr(0, second), T(" create procedure p1") + Text(second - 20, U' '));
  EXPECT_EQ(code.substr(second), T("create procedure p2") + Text(original.size() - second - 19, U' '));
  const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(T("p1"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->ObjectType, 1);
  // The index entry's key is UTF-8 while the procedure's is Text, so one is converted before they
  // are compared.
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), Proc("p1")->IndexKeyString());
}

// The body is analysed in place in the code (line breaks joined, literals
// concatenated, INSERT ... SELECT masked): each definition sees its own body
// as analysed, the names stay as written and the code is left blanked
// after the names, however much the analysis shortened a body.
TEST_F(ProcessProcedureTest, BodiesAnalysedInPlaceLeaveNamesAndBlanksAsBefore) {
  struct Case {
    const char* sql;
    std::vector<std::vector<std::string>> columns;  // of each procedure's first set
    const char* kept;                               // the code afterwards, blanks trimmed
  };
  // The first case puts a line break inside a bracketed name and more in both bodies: the one in
  // the name must survive, those in the bodies must not. In the second, "select a from u" feeds
  // the INSERT, so the first result set is b, c and not a. The third has column names outside
  // ASCII, and its kept text runs past the line break up to the blank after @a.
  const std::vector<Case> cases = {
      {" create procedure [p\r\nq] as select 'a' + 'b' as x\r\n, y\r\nfrom t\r\n"
       "create procedure p2 as\r\nselect z\r\n, w from u",
       {{"x", "y"}, {"z", "w"}},
       "create procedure [p\r\nq] create procedure p2"},
      {" create procedure p3 as insert into t\r\nselect a from u\r\nselect b, c from v",
       {{"b", "c"}},
       "create procedure p3"},
      {" create procedure p4\r\n@a int as\r\nselect Größe\r\n, [Ñame] from t",
       {{"Größe", "Ñame"}},
       "create procedure p4\r\n@a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    // Without this, Members() would also return the procedures of earlier cases and columns would
    // hold too many rows.
    Procedures().RemoveAll();
    const Text original = T(c.sql);
    Text code = original;
    ProcessProcedure(Ctx(), code, original, T(""));
    ASSERT_EQ(code.size(), original.size());
    std::vector<std::vector<std::string>> columns;
    for (const ProcDetailPtr& proc : Procedures().Members()) {
      std::vector<std::string> names;
      // A procedure without a set "1" adds an empty list, so the failure shows up in the
      // comparison below and the procedures stay aligned with the expected rows.
      if (const ResultSetPtr set = proc->ResultSets()->Find(U"1")) {
        set->Columns()->ForEach([&](TextView name, const Text&) { names.push_back(platform::ToUtf8(Text(name))); });
      }
      columns.push_back(names);
    }
    EXPECT_EQ(columns, c.columns);
    std::string kept;
    // Splitting is on the blank alone, and the empty pieces from runs of blanks are dropped. A
    // line break stays inside its piece, so one left over in a blanked body would show up in kept.
    for (const Text& piece : platform::Split(code, U" ")) {
      if (piece.empty()) continue;
      kept += kept.empty() ? "" : " ";
      kept += platform::ToUtf8(piece);
    }
    EXPECT_EQ(kept, c.kept);
  }
}

TEST_F(ProcessProcedureTest, EachDefinitionHasItsOwnWorkingLists) {
  const Text original = T(" create procedure p1 as select 1 create procedure p2 as select 2");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  const ProcDetailPtr p1 = Proc("p1");
  const ProcDetailPtr p2 = Proc("p2");
  ASSERT_TRUE(p1 && p2);
  // These checks compare the list pointers, not their contents. The two bodies are alike, so equal
  // contents would prove nothing, whereas a shared list would let one procedure's findings appear
  // in the other.
  EXPECT_NE(p1->Execs(), p2->Execs());
  EXPECT_NE(p1->ReturnValues(), p2->ReturnValues());
  EXPECT_NE(p1->ResultSets(), p2->ResultSets());
  EXPECT_NE(p1->DataSources(), p2->DataSources());
  EXPECT_NE(p1->DataModifications(), p2->DataModifications());
  EXPECT_NE(p1->CalledFunctions(), p2->CalledFunctions());
  EXPECT_NE(p1->ParameterDetails(), p2->ParameterDetails());
}

// A table a result set reads is one entry, held by the set and by the
// procedure's tables read; a table only the procedure reads stays its own.
TEST_F(ProcessProcedureTest, TablesTheResultSetsReadAreHeldOnce) {
  const Text original =
      T(" create procedure p as select a from dbo.t1 select b from t2 join t1 on 1 = 1 update t3 set c = 1 from t4");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  const ProcDetailPtr p = Proc("p");
  ASSERT_TRUE(p);
  const LinkDetails& read = *p->DataSources();
  size_t held = 0;
  for (const ResultSetPtr& set : *p->ResultSets()) {
    for (const LinkDetailPtr& entry : *set->DataSources()) {
      // Finding an equal name is not enough: the procedure's list must return the very same entry
      // the set holds.
      EXPECT_EQ(read.Find(entry->ObjectName), entry) << platform::ToUtf8(entry->ObjectName);
      ++held;
    }
  }
  // The first select reads dbo.t1 and the second reads t2 and t1, which makes three. The count
  // also keeps the loop from passing unnoticed when the sets are empty. t4 is read only by the
  // update, so it is looked up in the procedure's list alone.
  EXPECT_EQ(held, 3u);
  EXPECT_TRUE(read.Exists(T("t4")));
}

// A set reading the one table its procedure reads holds the procedure's
// list itself; any other set keeps a list of its own.
TEST_F(ProcessProcedureTest, ASetReadingTheProceduresOneTableHoldsItsList) {
  struct Case {
    const char* code;
    std::vector<bool> shared;  // per result set, in order
  };
  // In the third case the procedure reads t1 and t2, so neither set can hold the whole list. In
  // the fourth there is one set reading only t1, but the update adds t3 to the procedure's tables,
  // so the set again needs its own list.
  const Case cases[] = {
      {" create procedure p as select a from t1", {true}},
      {" create procedure p as select a from t1 select b from t1 where b = 1", {true, true}},
      {" create procedure p as select a from t1 select b from t2", {false, false}},
      {" create procedure p as select a from t1 update t2 set c = 1 from t3", {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Procedures().RemoveAll();
    const Text original = T(c.code);
    Text code = original;
    ProcessProcedure(Ctx(), code, original, T(""));
    const ProcDetailPtr p = Proc("p");
    ASSERT_TRUE(p);
    std::vector<bool> shared;
    for (const ResultSetPtr& set : *p->ResultSets()) shared.push_back(set->DataSources() == p->DataSources());
    EXPECT_EQ(shared, c.shared);
    EXPECT_TRUE(p->DataSources()->Exists(T("t1")));
  }
}

TEST_F(ProcessProcedureTest, ParametersSourceAndEncryption) {
  Settings().IncludeSource = true;
  // Hiding is on, yet this procedure is not encrypted, so its source must still be stored in full,
  // leading blank included. The next test uses the same settings with encryption and expects an
  // empty source.
  Settings().HideEncryptedSource = true;
  const Text original = T(" create procedure dbo.p @a int = 1, @b int output as set @b = 1");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  const ProcDetailPtr p = Proc("dbo.p");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->ParameterDetails()->Count(), 2);
  EXPECT_TRUE(p->OutputParameter);
  EXPECT_EQ(p->Source, original);
  EXPECT_EQ(p->SourceFilename, T("test.sql"));
  EXPECT_FALSE(p->Encrypted);
}

TEST_F(ProcessProcedureTest, EncryptionWithoutParametersIsSeen) {
  Settings().IncludeSource = true;
  Settings().HideEncryptedSource = true;
  // WITH follows the name directly, so the option has to be recognised without a parameter list
  // before it, and must not be taken for a parameter.
  const Text original = T(" CREATE PROCEDURE p WITH ENCRYPTION AS select 1");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  const ProcDetailPtr p = Proc("p");
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->Encrypted);
  EXPECT_TRUE(p->Source.empty());
  EXPECT_EQ(p->ParameterDetails()->Count(), 0);
}

TEST_F(ProcessProcedureTest, TemporaryProcedureOnlyWithIncludeTempsButBlankedEither) {
  Settings().IncludeTemps = false;
  const Text original = T(" create procedure #p as select 1");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  EXPECT_EQ(Procedures().Count(), 0);
  EXPECT_EQ(Sink().Count("CurrentProc"), 0u);
  // The header is again 20 characters. The skipped procedure's body is blanked all the same,
  // although nothing is stored and no event is sent.
  EXPECT_EQ(code, T(" create procedure #p") + Text(original.size() - 20, U' '));
  Settings().IncludeTemps = true;
  // The first call blanked the body, so code is restored before the same SQL is run with
  // IncludeTemps on.
  code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  EXPECT_EQ(Procedures().Count(), 1);
}

TEST_F(ProcessProcedureTest, NoDefinitionLeavesTheCodeAndLogs) {
  const Text original = T(" select 1");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  EXPECT_EQ(code, original);
  EXPECT_NE(LogText().find("Process procedure called but no procedures found.  File: test.sql"), std::string::npos);
}

TEST_F(ProcessProcedureTest, OverrideMarkerAndPageHeaderFromTheComments) {
  const Text original = T(" create procedure p as select 1 -- ##OV");
  // Here code lacks the trailing comment that original still has. It is a prefix of original, so
  // positions in the two agree, and the markers reach the call through the last argument.
  Text code = T(" create procedure p as select 1 ");
  ProcessProcedure(Ctx(), code, original, T(" \r\n-- ##OV \r\n-- ##PH head \r\n"));
  const ProcDetailPtr p = Proc("p");
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->Override);
  // The blank after the marker is kept and the one before the line break is dropped.
  EXPECT_EQ(p->PageHeader, T(" head"));
}

TEST_F(ProcessProcedureTest, HelpTagsOfTheCommentsDescribeTheProcedure) {
  const Text original = T(" create procedure p as select 1");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(" \r\n-- ##EX first \r\n-- ##EX second \r\n"));
  const ProcDetailPtr p = Proc("p");
  ASSERT_TRUE(p);
  // Repeated tags are joined in order with a single blank between them, without the blanks at the
  // line ends.
  EXPECT_EQ(p->Example, T("first second"));
}

// The errors the body raises are read only when the run asks for them,
// each with its number, severity, state and text.
TEST_F(ProcessProcedureTest, RaisedErrorsOfTheBodyWhenTheRunReadsThem) {
  const Text original =
      T(" create procedure p as if @@error <> 0 raiserror('Customer not found', 16, 1) "
        "raiserror(50001, 10, 2) select 1");
  // The run with reading off comes first and must store no errors for the same body. The procedure
  // itself is still expected, so only the error list depends on the setting.
  for (const bool read : {false, true}) {
    Procedures().RemoveAll();
    Settings().ParseRaiseErrors = read;
    Text code = original;
    ProcessProcedure(Ctx(), code, original, T(""));
    const ProcDetailPtr p = Proc("p");
    ASSERT_TRUE(p);
    if (!read) {
      EXPECT_EQ(p->RaiseErrors()->Count(), 0);
      continue;
    }
    ASSERT_EQ(p->RaiseErrors()->Count(), 2);
    const ErrorDetailPtr inline_message = p->RaiseErrors()->Members()[0];
    // A message given as text gets the number 50000. The second call gives its own number, 50001,
    // and so has an empty text. Severity and state are kept as text, and the errors stand in body
    // order.
    EXPECT_EQ(inline_message->Id, 50000);
    EXPECT_EQ(inline_message->Text, T("Customer not found"));
    EXPECT_EQ(inline_message->Severity, T("16"));
    EXPECT_EQ(inline_message->State, T("1"));
    const ErrorDetailPtr numbered = p->RaiseErrors()->Members()[1];
    EXPECT_EQ(numbered->Id, 50001);
    EXPECT_EQ(numbered->Text, T(""));
    EXPECT_EQ(numbered->Severity, T("10"));
    EXPECT_EQ(numbered->State, T("2"));
  }
}

TEST_F(ProcessProcedureTest, FirebirdReturnsWithoutSuspendBecomeOutputParameters) {
  SetEngineDialect(kDialectFirebird);
  const Text original = T(" create procedure p (x integer) returns (a integer) as begin a = x; end");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  const ProcDetailPtr p = Proc("p");
  ASSERT_TRUE(p);
  // The input x comes first and the returned a is appended after it, marked as output. With no
  // suspend in the body there is no result set.
  ASSERT_EQ(p->ParameterDetails()->Count(), 2);
  const auto members = p->ParameterDetails()->Members();
  EXPECT_EQ(members[0]->Name, T("x"));
  EXPECT_FALSE(members[0]->Output);
  EXPECT_EQ(members[1]->Name, T("a"));
  EXPECT_TRUE(members[1]->Output);
  EXPECT_TRUE(p->OutputParameter);
  EXPECT_EQ(p->ResultSets()->Count(), 0);
}

TEST_F(ProcessProcedureTest, FirebirdReturnsWithSuspendGiveOneResultSet) {
  SetEngineDialect(kDialectFirebird);
  const Text original = T(" create procedure p returns (a integer) as begin a = 1; suspend; end");
  Text code = original;
  ProcessProcedure(Ctx(), code, original, T(""));
  const ProcDetailPtr p = Proc("p");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->ResultSets()->Count(), 1);
  const ResultSetPtr set = p->ResultSets()->Find(T("1"));
  ASSERT_TRUE(set);
  // With suspend, the returned a becomes a column of set "1", held among its parameterized
  // columns, and the procedure has no output parameter.
  ASSERT_EQ(set->ParameterizedColumns()->Count(), 1);
  EXPECT_EQ(set->ParameterizedColumns()->Members()[0]->Name, T("a"));
  EXPECT_FALSE(p->OutputParameter);
}

TEST_F(ProcessProcedureTest, UnclosedBracketsAndParenthesesEnd) {
  // Each text stops before a name, bracket or parenthesis is complete. The main point is that the
  // call returns at all, since a scan waiting for the missing close would hang the test. Seven
  // texts under four dialects make 28 calls, and each must leave the length of code unchanged.
  for (const char* text : {" create procedure [p", " create procedure p (", " create procedure p ( @a int",
                           " create procedure", " create procedure [", " alter proc p @a varchar(", " create proc ["}) {
    for (int32_t dialect : {1, 2, 3, 4}) {
      SetEngineDialect(dialect);
      Text code = T(text);
      ProcessProcedure(Ctx(), code, T(text), T(""));
      EXPECT_EQ(code.size(), T(text).size()) << text;
    }
  }
}

}  // namespace
}  // namespace fendrake
