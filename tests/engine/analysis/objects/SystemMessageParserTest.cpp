/*
 * Checks how sp_addmessage calls and Firebird's CREATE EXCEPTION statements become system messages
 * of the run, filed under their number or exception name. Read hands a text straight to the
 * parser, while the last test masks a batch first and sends it through ProcessBatch. Results are
 * checked in two places: the message collection and the log, which is why SetUp sets a log mask
 * along with the setting for raised errors. Both fill up over a test, so one that repeats a call
 * must clear them in between.
 */
#include <gtest/gtest.h>

#include "engine/analysis/objects/ObjectParsers.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class SystemMessageTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetLogMask(4);
    Settings().ParseRaiseErrors = true;
  }
  // Mirrors SetUp in reverse, so the log mask is reset while the base fixture still stands.
  void TearDown() override {
    SetLogMask(0);
    AnalysisTest::TearDown();
  }
  ErrorDetails& Messages() { return *Run().Model.SystemMessages; }
  void Read(const char* code) { ProcessSystemMessage(Ctx(), T(code), T(code), T("")); }
  size_t LinesStartingWith(const char* head) const {
    size_t count = 0;
    // Each comparison adds 0 or 1. Only the start of a line is compared, so a test need not state
    // what the parser writes after it.
    for (const Text& line : LogLines()) count += line.starts_with(T(head));
    return count;
  }
};

// The arguments may all be positional, all named, or positional first and named after. The N
// prefix, the quotes, @lang and a closing semicolon leave no trace in the message.
TEST_F(SystemMessageTest, PositionalAndNamedCallsGiveTheSameMessage) {
  const char* calls[] = {
      " exec sp_addmessage 50001, 16, N'Customer %s not found'",
      " EXECUTE sp_addmessage @msgnum = 50001, @severity = 16, @msgtext = N'Customer %s not found', @lang = "
      "'us_english'",
      " exec sp_addmessage 50001, @severity = 16, @msgtext = N'Customer %s not found';",
  };
  for (const char* call : calls) {
    // Every call must give exactly one message and one log line. With the log left uncleared, the
    // second call would count two.
    Messages().RemoveAll();
    ClearLog();
    Read(call);
    ASSERT_EQ(Messages().Count(), 1) << call;
    const ErrorDetailPtr message = Messages().Find(T("50001"));
    ASSERT_TRUE(message) << call;
    EXPECT_EQ(message->Name, T("50001"));
    EXPECT_EQ(message->Id, 50001);
    EXPECT_EQ(message->Severity, T("16"));
    EXPECT_EQ(message->Text, T("Customer %s not found"));
    EXPECT_EQ(message->SourceFilename, T("test.sql"));
    EXPECT_EQ(LinesStartingWith("Processing create for system message [50001] located in file [test.sql]."), 1u);
  }
}

// The first call lacks the comma after its number, the second the one after its severity. Each
// place has its own log line, compared here as a whole, and the first failure does not keep the
// second call from being read.
TEST_F(SystemMessageTest, AMissingCommaLosesSyncAndAddsNothing) {
  Read(" exec sp_addmessage 50001 16, 'x' exec sp_addmessage 50002, 16 'y'");
  EXPECT_EQ(Messages().Count(), 0);
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      T("Attempt to process system message [50001] loss of sync in file [test.sql].  Message will "
                        "not be added")),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      T("Attempt to process severity [16] for system message [50002] loss of sync in file "
                        "[test.sql].  Message will not be added")),
            lines.end());
}

// Of the three calls, the first fails on @n and the second on @sev, each with a log line; the
// parser goes on to the next call, so 50004 is still stored.
TEST_F(SystemMessageTest, ANonNumericNumberOrSeveritySkipsOnlyThatCall) {
  Read(" exec sp_addmessage @n, 16, @t exec sp_addmessage 50003, @sev, 'z' exec sp_addmessage 50004, 10, 'ok'");
  EXPECT_EQ(Messages().Count(), 1);
  EXPECT_TRUE(Messages().Exists(T("50004")));
  EXPECT_EQ(LinesStartingWith("Attempt to process system message [@n] in file [test.sql] failed"), 1u);
  EXPECT_EQ(LinesStartingWith("Attempt to process severity [@sev] for system message [50003] in file [test.sql] failed"),
            1u);
}

TEST_F(SystemMessageTest, ALaterCallReplacesTheMessageWithANewPage) {
  Read(" exec sp_addmessage 50001, 16, 'first'");
  // The key is copied as a number before the second read, because looking up 50001 afterwards
  // gives the replacing message.
  const int32_t first = Messages().Find(T("50001"))->IndexKey;
  Read(" exec sp_addmessage 50001, 10, 'second', @replace = 'replace'");
  ASSERT_EQ(Messages().Count(), 1);
  const ErrorDetailPtr message = Messages().Find(T("50001"));
  EXPECT_EQ(message->Text, T("second"));
  EXPECT_EQ(message->Severity, T("10"));
  EXPECT_GT(message->IndexKey, first);
}

// The procedure is recognised with a schema, with database and schema, with an empty schema
// between two dots, and in brackets. The doubled quote in the fourth text comes out as one.
TEST_F(SystemMessageTest, QualifiedAndBracketedCallsAndDoubledQuotes) {
  Read(" exec sys.sp_addmessage 1, 1, 'a' exec master.dbo.sp_addmessage 2, 1, 'b' "
       "exec [master]..[sp_addmessage] 3, 1, 'c' execute [dbo].[sp_addmessage] 4, 1, 'Customer''s order'");
  EXPECT_EQ(Messages().Count(), 4);
  ASSERT_TRUE(Messages().Find(T("4")));
  EXPECT_EQ(Messages().Find(T("4"))->Text, T("Customer's order"));
}

// An exception has a name but no number or severity, so it is filed under the name, with Id 0 and
// an empty Severity. CREATE, CREATE OR ALTER and RECREATE are all read.
TEST_F(SystemMessageTest, FirebirdExceptions) {
  SetEngineDialect(kDialectFirebird);
  Read(" CREATE EXCEPTION E_NOT_FOUND 'Not found' CREATE OR ALTER EXCEPTION e_two 'It''s two' "
       "RECREATE EXCEPTION e_cat 'Value: ' || 'x' CREATE EXCEPTION e_var 'Value: ' || x");
  ASSERT_EQ(Messages().Count(), 4);
  const ErrorDetailPtr notFound = Messages().Find(T("E_NOT_FOUND"));
  ASSERT_TRUE(notFound);
  EXPECT_EQ(notFound->Name, T("E_NOT_FOUND"));
  EXPECT_EQ(notFound->Text, T("Not found"));
  EXPECT_EQ(notFound->Id, 0);
  EXPECT_TRUE(notFound->Severity.empty());
  EXPECT_EQ(Messages().Find(T("e_two"))->Text, T("It's two"));
  // Literals joined by || make one text, as a raised message's do; joined
  // with anything else, the expression loses its first quote only.
  EXPECT_EQ(Messages().Find(T("e_cat"))->Text, T("Value: x"));
  EXPECT_EQ(Messages().Find(T("e_var"))->Text, T("Value: ' || x"));
  EXPECT_EQ(LinesStartingWith("Processing create for system message [e_two]"), 1u);
}

TEST_F(SystemMessageTest, MasksOfTheBatchAreUndoneInTheText) {
  SetEngineDialect(kDialectFirebird);
  Text batch = T(" CREATE EXCEPTION customer_check 'Overdue balance -- can not ship.';\r\n"
                 " CREATE EXCEPTION order_already_shipped 'Order status is \"shipped.\"'");
  // Masks go in before the batch is parsed, and the literals hold what is easily mistaken for
  // code: a double hyphen and double quotes. The texts expected below equal the source, so a mask
  // left in a message would fail the comparison.
  HideQuotesInComments(batch);
  ProcessBatch(Ctx(), batch);
  ASSERT_TRUE(Messages().Find(T("customer_check")));
  EXPECT_EQ(Messages().Find(T("customer_check"))->Text, T("Overdue balance -- can not ship."));
  ASSERT_TRUE(Messages().Find(T("order_already_shipped")));
  EXPECT_EQ(Messages().Find(T("order_already_shipped"))->Text, T("Order status is \"shipped.\""));
}

}  // namespace
}  // namespace fendrake
