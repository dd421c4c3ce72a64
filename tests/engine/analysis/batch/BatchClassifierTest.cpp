/*
 * Runs whole batches through the batch classifier and checks what reaches the model, the log and
 * the host. It covers which batches count as procedures, what a failure does in silent,
 * interactive and dynamic runs, and how objects made by dynamic SQL are kept apart from the
 * procedure around them. The last tests bound what a long run holds in memory and writes to its
 * log. Failures are provoked through a sink that throws when it is told the current procedure.
 */
#include <gtest/gtest.h>

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/run/source/BatchAnalysis.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class ProcessBatchTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    // Procedures are read only with this setting on, so without it most tests here would find
    // nothing.
    Settings().ParseProcs = true;
  }
};

// A host whose CurrentProc handler fails, so the batch fails.
class FailingSink : public RecordingEventSink {
 public:
  // The call is recorded before the throw, so the sink's record stays complete. The number 91 and
  // the text "host failed" are what the tests look for afterwards.
  void CurrentProc(const Text& name) override {
    RecordingEventSink::CurrentProc(name);
    throw EngineError(91, T("Host"), T("host failed"));
  }
};

// The comment in front of CREATE belongs to the batch, so its ##PH line becomes the procedure's
// page header, with the leading blank that joined header lines have.
TEST_F(ProcessBatchTest, ProcedureBatchIsDocumented) {
  ProcessBatch(Ctx(), T(" \r\n-- ##PH top\r\ncreate procedure p as\r\nselect 1"));
  const ProcDetailPtr p = Procedures().Find(T("p"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->PageHeader, T(" top"));
  EXPECT_EQ(*Ctx().CurrentObjectName, T("p"));
}

// The words "create procedure" appear once in a literal and once in a line comment, and neither
// may add a procedure.
TEST_F(ProcessBatchTest, ProcedureInsideAStringIsNotAProcedure) {
  ProcessBatch(Ctx(), T(" select 'the create procedure section' from t"));
  ProcessBatch(Ctx(), T(" -- create procedure x as\r\nselect 1"));
  EXPECT_EQ(Procedures().Count(), 0);
}

TEST_F(ProcessBatchTest, ProceduresAreOnlyReadWhenSwitchedOn) {
  Settings().ParseProcs = false;
  ProcessBatch(Ctx(), T(" create procedure p as select 1"));
  EXPECT_EQ(Procedures().Count(), 0);
}

TEST_F(ProcessBatchTest, SilentFailureIsLoggedAndTheRunGoesOn) {
  auto failing = std::make_shared<FailingSink>();
  Run().Connect(failing);
  // The context is bound anew after Connect, because the fixture's own was bound while the
  // recording sink was connected.
  ParseContext ctx = BindParseContext(Run());
  // The failure must end inside ProcessBatch; an exception that came out here would fail the test.
  ProcessBatch(ctx, T(" create procedure p as select 1"));
  EXPECT_FALSE(Run().State.StopProcessing);
  EXPECT_EQ(failing->Count("MessageBox"), 0u);
  const std::string log = LogText();
  EXPECT_NE(log.find("Cartalune encountered an error processing a batch in file [test.sql]."), std::string::npos);
  EXPECT_NE(log.find("host failed"), std::string::npos);
}

// The sink is given no answer to return, and the run then goes on as it would after Yes.
TEST_F(ProcessBatchTest, InteractiveFailureAsksTheHostAndGoesOnAsAfterYes) {
  Settings().SilentMode = false;
  auto failing = std::make_shared<FailingSink>();
  Run().Connect(failing);
  ParseContext ctx = BindParseContext(Run());
  // The address is set on the context so that the message below can be checked with it filled in.
  ctx.SupportAddress = T("help@example.invalid");
  ProcessBatch(ctx, T(" create procedure p as select 1"));
  EXPECT_FALSE(Run().State.StopProcessing);
  const auto boxes = failing->Named("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  // The first recorded argument is the message and the third is the title of the box.
  const Text& message = boxes[0].Args[0];
  // A position of 0 means the message starts with this text; the error details and the question
  // may follow at any place.
  EXPECT_EQ(message.find(T("Cartalune encountered an error processing a batch in file [test.sql].\r\n\r\n"
                           "Please contact Veltrane technical support (help@example.invalid) with the following "
                           "details: \r\n\r\n")),
            0u);
  EXPECT_NE(message.find(T("host failed")), Text::npos);
  EXPECT_NE(message.find(T("\r\n\r\nDo you wish to continue processing with the next batch in the project?")),
            Text::npos);
  EXPECT_EQ(boxes[0].Args[2], T("Cartalune Internal Exception"));
}

// The error that comes out keeps the host's number 91, but its description is the whole question
// shown to the user. StopProcessing is set as well.
TEST_F(ProcessBatchTest, NoToTheQuestionStopsTheFileWithTheQuestionAsTheError) {
  Settings().SilentMode = false;
  auto failing = std::make_shared<FailingSink>();
  failing->AnswerWith({kMsgAnswerNo});
  Run().Connect(failing);
  ParseContext ctx = BindParseContext(Run());
  try {
    ProcessBatch(ctx, T(" create procedure p as select 1"));
    FAIL() << "No goes on";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.Number(), 91);
    EXPECT_EQ(error.Description(), failing->Named("MessageBox").at(0).Args[0]);
  }
  EXPECT_TRUE(Run().State.StopProcessing);
  EXPECT_NE(LogText().find("host failed"), std::string::npos) << "logged as after Yes";
}

// With the dynamic flag set, the error is passed on to whoever started the dynamic batch, even
// though the fixture runs in silent mode.
TEST_F(ProcessBatchTest, DynamicFailureReachesTheCaller) {
  auto failing = std::make_shared<FailingSink>();
  Run().Connect(failing);
  ParseContext ctx = BindParseContext(Run());
  EXPECT_THROW(ProcessBatch(ctx, T(" x"), true, T("create procedure q as select 1"), T("")), EngineError);
}

TEST_F(ProcessBatchTest, DynamicCreateNeitherTakesNorLeavesTheOuterProceduresLists) {
  const Text batch = T(" create procedure outer_p as exec ('create procedure inner_p as select 1')");
  ProcessBatch(Ctx(), batch);
  const ProcDetailPtr outer = Procedures().Find(T("outer_p"));
  ASSERT_TRUE(outer);
  // This keeps hold of the very list the outer procedure uses, so the checks below compare
  // identity and not just equal contents.
  const AttributesPtr outerExecs = *Ctx().CurrentExecs;
  EXPECT_EQ(outer->Execs(), outerExecs);

  // The dynamic statement is handed over by hand here, with the outer procedure's state still
  // current, to see that this state is put back afterwards.
  Attributes dynamic;
  dynamic.Add(T("0"), T("create procedure inner_p as select 1"));
  ProcessDynamicBatches(Ctx(), dynamic, T(""), nullptr);
  const ProcDetailPtr inner = Procedures().Find(T("inner_p"));
  ASSERT_TRUE(inner);
  // Sharing any of these lists would make entries of the inner procedure show up under the outer
  // one.
  EXPECT_NE(inner->Execs(), outer->Execs());
  EXPECT_NE(inner->ResultSets(), outer->ResultSets());
  EXPECT_NE(inner->DataSources(), outer->DataSources());
  // The outer object's working state is back as it was.
  EXPECT_EQ(*Ctx().CurrentExecs, outerExecs);
  EXPECT_EQ(*Ctx().CurrentObjectName, T("outer_p"));
}

// What dynamic SQL creates shows that SQL as its source, not the batch that
// builds it: each object of a batch that creates many held and wrote a copy
// of the whole batch.
TEST_F(ProcessBatchTest, AnObjectThatDynamicSQLCreatesHasThatSQLAsItsSource) {
  // The batch creates one object from a literal and one through a variable, since both ways must
  // give the created object its own statement as source. ParseTables is needed for the second.
  Settings().IncludeSource = true;
  Settings().ParseTables = true;
  ProcessBatch(Ctx(), T(" create procedure outer_p @t sysname as\r\n"
                        "exec ('create procedure inner_p as select 1')\r\n"
                        "declare @s nvarchar(max) = 'create table dbo.T1 (a int)'; exec (@s)"));
  const ProcDetailPtr outer = Procedures().Find(T("outer_p"));
  const ProcDetailPtr inner = Procedures().Find(T("inner_p"));
  const TableDetailPtr table = Run().Model.Current.DocumentedTables->Find(T("dbo.T1"));
  ASSERT_TRUE(outer && inner && table);
  EXPECT_NE(outer->Source.text().find(U"outer_p"), Text::npos);
  EXPECT_EQ(platform::TrimBlanks(inner->Source.text()), T("create procedure inner_p as select 1"));
  EXPECT_EQ(platform::TrimBlanks(table->Source.text()), T("create table dbo.T1 (a int)"));
}

// A stored procedure's empty lists go once the batch after its own is read
// (until then the working state may still share them); lists with entries
// stay, and the pages read the same.
TEST_F(ProcessBatchTest, EmptyListsOfAStoredProcedureGoAfterTheNextBatch) {
  // Goes through AnalyseBatch, not ProcessBatch, because releasing the empty lists is part of the
  // run's handling of a batch.
  const auto analyse = [&](const char* sql) {
    Run().State.ResetForBatch(false);
    AnalyseBatch(Run(), T(sql));
  };
  analyse("CREATE PROCEDURE p1 AS SELECT a FROM t1");
  const ProcDetailPtr first = Procedures().Find(T("p1"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->ExecsIfAny());
  analyse("CREATE PROCEDURE p2 AS EXEC p1");
  const ProcDetailPtr second = Procedures().Find(T("p2"));
  ASSERT_TRUE(second);
  EXPECT_FALSE(first->ExecsIfAny());
  EXPECT_EQ(first->DataSources()->Count(), 1);
  analyse("CREATE PROCEDURE p3 AS SELECT 1");
  // p2 calls p1, so its list has an entry and must outlive the next batch, where the empty list of
  // p1 did not.
  ASSERT_TRUE(second->ExecsIfAny());
  EXPECT_EQ(second->ExecsIfAny()->Count(), 1);
  // Execs still answers an empty list after the release, so a reader that does not use ExecsIfAny
  // sees no difference.
  EXPECT_EQ(first->Execs()->Count(), 0);
  // Three procedures were read, but at most two may still be waiting; a list that only grew would
  // hold all three.
  EXPECT_TRUE(Run().State.StoredObjects.size() <= 2u);
}

// Log lines that quote the code they could not read quote its head, cut
// with "...", however long the code runs: a line that fires once per
// statement and quoted the rest of the batch made the log, and the time to
// write it, grow with the square of the batch.
TEST_F(ProcessBatchTest, LogLinesQuoteTheirCodeCutShort) {
  // Each row pairs a log line with a batch that provokes it. When a message is reworded, its row
  // has to follow, or the search below finds nothing.
  struct Case {
    const char* line;   // the head of the line that must be written
    const char* batch;  // "LONG" stands for a long stretch of code
  };
  const Case cases[] = {
      {"GetExpression: Empty expression in nested call.  Input [a + (b",
       " create procedure p as select @x = a + (b from dbo.T; LONG"},
      {"GetExpression: Empty expression in compound nested call.  Input [dbo.[",
       " create procedure p as select @x = dbo.[ LONG"},
      {"ParseDetails found unbraced spaced text for parameter [@a] of object [p].  Working value [int ",
       " create procedure p @a int LONG as select 1"},
      {"Constraint input [check (", " create table t (a int check (LONG))"},
      {"Attempt to acquire function details for inline table function [f] failed.  Sanity check returned [",
       " create function f() returns table as return ((LONG))"},
      {"Zero length match for column alias for table expression [dbo.f(",
       " create procedure p as select a from dbo.f(LONG)"},
      {"Column alias found as [x] for table [dbo.f(", " create procedure p as select a from dbo.f(LONG) as x"},
      {"Column alias shortcut found as [x] for table [dbo.f(",
       " create procedure p as select a from dbo.f(LONG) x where b = 1"},
      {"Collation found in predicate with expression [",
       " create procedure p as select a from dbo.T where (LONG) collate Latin1_General_CI_AS = 'x'"},
      {"Dynamic expression [('select ", " create procedure p as exec ('select LONG from dbo.T')"},
      {"Attempt to determine object ownership details for ['a' + c0", " create procedure p as select 'a' + LONG"},
      {"AddTableDetails ... potential end of column list in table [t] with last known good column as [a].  Test "
       "expression was [",
       " create table t (a int; x + LONG)"},
  };
  Settings().ParseTables = true;
  Settings().ParseFunctions = true;
  Text filler;
  // Builds "c0 + c1 + ... + c399 + c", 2,691 characters in all, so a line that quoted it whole
  // would go well over the limit of 1,000.
  for (int i = 0; i < 400; ++i) filler += T("c") + platform::ToText(i) + T(" + ");
  filler += T("c");
  // All bits are set, so every kind of log line is written and measured.
  SetLogMask(-1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearLog();
    ProcessBatch(Ctx(), platform::ReplaceAll(T(c.batch), U"LONG", filler));
    bool found = false;
    for (const Text& line : LogLines()) {
      // The limit holds for every line the batch writes, not only for the one the row names.
      EXPECT_LT(line.size(), 1'000u) << platform::ToUtf8(line.substr(0, 200));
      if (!line.starts_with(T(c.line))) continue;
      found = true;
      // The mark right before the closing bracket proves that the quoted code was cut and did not
      // merely happen to be short.
      EXPECT_NE(line.find(U"...]"), Text::npos) << platform::ToUtf8(line);
    }
    // Without this check a row whose line is never written would pass unnoticed.
    EXPECT_TRUE(found) << LogText().substr(0, 3000);
  }
  SetLogMask(0);
}

}  // namespace
}  // namespace fendrake
