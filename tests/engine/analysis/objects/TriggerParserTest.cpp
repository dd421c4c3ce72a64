/*
 * Feeds trigger statements to the parser and checks what reaches the shared model: header fields,
 * trigger records, index entries, link lists, sink events and log lines. Tests take one of three
 * routes: the header reader alone, the trigger parser with one batch, or the batch classifier that
 * runs before it. Stored triggers are then fetched by name from the run's collection. That
 * collection outlasts a batch, so several batches in one test build on each other. Dialect and
 * settings must be set before the call that depends on them.
 */
#include <gtest/gtest.h>

#include "engine/analysis/objects/TriggerParser.h"
#include "engine/model/ObjectTypes.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class TriggerParserTest : public testing::AnalysisTest {
 protected:
  // The base set-up runs first, so that these switches are laid over whatever it prepares. Tests
  // that need one of them off change it afterwards.
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseTriggers = true;
    Settings().IncludeTemps = true;
    Settings().ParseTables = true;
  }
  // Looks the collection up anew on each call and dereferences it, so the run's model must already
  // hold one.
  TriggerDetails& Triggers() { return *Run().Model.Current.DocumentedTriggers; }
  TriggerDetailPtr Trigger(const char* name) { return Triggers().Find(T(name)); }
  // One batch straight to the trigger parser: its code is the batch.
  void Process(const char* sql, const char* comments = "") {
    // The parser gets the statement twice, as code to work on and as source to show. Separate
    // variables keep the second intact whatever happens to the first.
    const Text source = T(sql);
    Text code = source;
    // Starts each batch with fresh working state. Triggers already stored stay, which the CREATE
    // then ALTER tests rely on.
    Run().State.ResetForBatch(false);
    ProcessTrigger(Ctx(), code, source, T(comments));
  }
  // Matches a part of a logged line, so text around the message does not matter. An empty argument
  // would match the first line logged.
  bool Logged(const Text& line) {
    for (const Text& logged : LogLines()) {
      if (logged.find(line) != Text::npos) return true;
    }
    return false;
  }
};

// One statement and the header expected from it. The statement begins at the trigger's name, after
// the words CREATE TRIGGER, because that is where the header reader takes over.
struct HeaderCase {
  const char* Text;
  int32_t Dialect;
  const char* Name;
  const char* Table;
  // One of the kTrigger constants; kTriggerNotFound when the header names no timing, as in "t
  // ACTIVE AS BEGIN ...".
  int32_t Type;
  bool Insert, Update, Delete, HasBody;
  // What the text must begin with after the header has been read. Without a body the text stays
  // whole: "set_emp_no INACTIVE;" comes back unchanged.
  const char* BodyStart;
};

TEST_F(TriggerParserTest, HeadersGiveTableTimingAndEvents) {
  // The table can stand before the timing (ON dbo.Orders AFTER INSERT), after the events (INSTEAD
  // OF DELETE ON v) or behind Firebird's FOR (set_id FOR customers). Brackets are dropped from
  // names: [HumanResources].[dEmployee] becomes HumanResources.dEmployee.
  const HeaderCase cases[] = {
      {"trg_orders ON dbo.Orders AFTER INSERT, UPDATE AS SELECT 1", kDialectSqlServer2000, "trg_orders",
       "dbo.Orders", kTriggerAfter, true, true, false, true, "AS SELECT"},
      {"trg_orders ON dbo.Orders FOR DELETE AS delete from x", kDialectSqlServer2000, "trg_orders", "dbo.Orders",
       kTriggerFor, false, false, true, true, "AS delete"},
      {"set_id FOR customers ACTIVE BEFORE INSERT POSITION 0 AS BEGIN new.id = 1; END", kDialectFirebird,
       "set_id", "customers", kTriggerBefore, true, false, false, true, "AS BEGIN"},
      {"t1 INSTEAD OF DELETE ON v AS SELECT 1", kDialectSqlServer2000, "t1", "v", kTriggerInsteadOf, false, false,
       true, true, "AS SELECT"},
      {"[HumanResources].[dEmployee] ON [HumanResources].[Employee]\r\nINSTEAD OF DELETE NOT FOR REPLICATION AS\r\n"
       "BEGIN RETURN END",
       kDialectSqlServer2005, "HumanResources.dEmployee", "HumanResources.Employee", kTriggerInsteadOf,
       false, false, true, true, "AS\r\nBEGIN"},
      // A DDL trigger: the object is the database, the timing FOR.
      {"ddlLog ON DATABASE FOR DDL_DATABASE_LEVEL_EVENTS AS SELECT 1", kDialectSqlServer2005, "ddlLog", "DATABASE",
       kTriggerFor, false, false, false, true, "AS SELECT"},
      // The AS of EXECUTE AS names a user, not the body.
      {"t ON dbo.x WITH EXECUTE AS CALLER AFTER UPDATE AS SELECT 1", kDialectSqlServer2005, "t", "dbo.x",
       kTriggerAfter, false, true, false, true, "AS SELECT"},
      {"t ON dbo.x WITH EXECUTE  AS 'someone' FOR INSERT AS SELECT 1", kDialectSqlServer2005, "t", "dbo.x",
       kTriggerFor, true, false, false, true, "AS SELECT"},
      // SQL Anywhere: FOR EACH ROW starts the body; the ON of the header
      // names the table.
      {"tr BEFORE UPDATE ON t1 FOR EACH ROW BEGIN select 1 END", kDialectSqlAnywhere, "tr", "t1", kTriggerBefore,
       false, true, false, true, "FOR EACH ROW"},
      // Firebird's ALTER TRIGGER t ACTIVE AS BEGIN FOR SELECT ...: the FOR of
      // the body does not name a table.
      {"t ACTIVE AS BEGIN FOR SELECT a FROM b INTO :c DO SUSPEND; END", kDialectFirebird, "t", "", kTriggerNotFound,
       false, false, false, true, "AS BEGIN"},
      {"set_emp_no INACTIVE;", kDialectFirebird, "set_emp_no", "", kTriggerNotFound, false, false, false, false,
       "set_emp_no INACTIVE;"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Must precede the read, since the same word differs by dialect: FOR customers names a table
    // in Firebird, while FOR DELETE gives the timing in SQL Server.
    SetEngineDialect(c.Dialect);
    // The header reader cuts the header off this variable in place, so each case needs its own
    // copy, and the last check looks at what is left.
    Text text = T(c.Text);
    const TriggerHeader header = GetTriggerDetails(text, T("f.sql"));
    EXPECT_EQ(header.Name, T(c.Name));
    EXPECT_EQ(header.TableName, T(c.Table));
    EXPECT_EQ(header.TriggerType, c.Type);
    EXPECT_EQ(header.Insert, c.Insert);
    EXPECT_EQ(header.Update, c.Update);
    EXPECT_EQ(header.Delete, c.Delete);
    EXPECT_EQ(header.HasBody, c.HasBody);
    // Compares only as many characters as BodyStart has: 9 for "AS SELECT", so the rest of "AS
    // SELECT 1" is ignored. A shorter remainder fails the comparison instead of throwing.
    EXPECT_EQ(text.substr(0, std::string_view(c.BodyStart).size()), T(c.BodyStart));
  }
}

TEST_F(TriggerParserTest, HeaderWithoutTableIsLoggedAsLossOfSynchronisation) {
  Text text = T("t INACTIVE");
  EXPECT_TRUE(GetTriggerDetails(text, T("f.sql")).TableName.empty());
  // The item is reported in lower case although the statement has INACTIVE, so the expected text
  // must be too.
  EXPECT_TRUE(Logged(T("Potential loss of syncronization in trigger processing on trigger [t] in file [f.sql].  "
                       "Item found: inactive")));
}

TEST_F(TriggerParserTest, TriggerIsStoredWithItsHeaderIndexEntryAndEvent) {
  // Bit 4 is added to the log mask without losing the bits already set: a mask of 3 would become
  // 7. The old mask is put back right after the call, before a failing ASSERT could leave the test
  // with it changed.
  const int32_t mask = EngineLog().Mask();
  EngineLog().SetMask(mask | 4);
  Process(" CREATE TRIGGER trg_orders ON dbo.Orders AFTER INSERT, UPDATE AS\r\n"
          "UPDATE dbo.Totals SET n = n + 1 FROM inserted i JOIN dbo.Customers c ON c.id = i.cid");
  EngineLog().SetMask(mask);
  const TriggerDetailPtr trigger = Trigger("trg_orders");
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->TableName, T("dbo.Orders"));
  EXPECT_EQ(trigger->TriggerType, kTriggerAfter);
  EXPECT_TRUE(trigger->Insert && trigger->Update && !trigger->Delete);
  EXPECT_TRUE(trigger->ChangesData);
  // The target of the body's UPDATE counts as changed data, which is also what sets ChangesData.
  EXPECT_TRUE(trigger->DataModifications()->Exists(T("dbo.Totals")));
  EXPECT_EQ(trigger->SourceFilename, T("test.sql"));
  const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(T("trg_orders"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->ObjectType, kTypeTrigger);
  // Index entry and trigger refer to each other through one key. The entry holds it as UTF-8, so
  // it is converted before comparing.
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), trigger->IndexKeyString());
  ASSERT_EQ(Sink().Named("CurrentTrigger").size(), 1u);
  EXPECT_EQ(Sink().Named("CurrentTrigger")[0].Args[0], T("trg_orders"));
  EXPECT_TRUE(Logged(T("Processing trigger [trg_orders] located in file [test.sql].")));
}

// The pseudo tables never show as read or changed, in any letter case, nor
// when a SELECT's sources are merged in after the other statements.
TEST_F(TriggerParserTest, InsertedAndDeletedAreNeitherReadNorChanged) {
  Process(" create trigger t on dbo.a for insert, delete as\r\n"
          "update INSERTED set x = 1\r\n"
          "select * from Deleted d join dbo.b on b.id = d.id\r\n"
          "select * from INSERTED");
  const TriggerDetailPtr trigger = Trigger("t");
  ASSERT_TRUE(trigger);
  // Names are lowered before the comparison, so INSERTED and Deleted from the batch would be
  // caught in either list.
  for (const LinkDetails* list : {trigger->DataSources().get(), trigger->DataModifications().get()}) {
    for (const LinkDetailPtr& link : *list) {
      const Text lowered = platform::LowerAscii(link->ObjectName);
      EXPECT_NE(lowered, T("inserted"));
      EXPECT_NE(lowered, T("deleted"));
    }
  }
  // Shows that only the pseudo table is left out: dbo.b, joined to it in the same SELECT, must
  // remain.
  EXPECT_TRUE(trigger->DataSources()->Exists(T("dbo.b")));
  EXPECT_EQ(trigger->ResultSets()->Count(), 0) << "a trigger keeps no result sets";
}

TEST_F(TriggerParserTest, EncryptedTriggerHidesItsSourceWhenAsked) {
  // With sources included, the empty source of t can only come from the hiding. Trigger u, the
  // same statement without encryption, is the control.
  Settings().IncludeSource = true;
  Settings().HideEncryptedSource = true;
  Process(" CREATE TRIGGER t ON x WITH ENCRYPTION FOR INSERT AS SELECT 1");
  Process(" CREATE TRIGGER u ON x FOR INSERT AS SELECT 1");
  ASSERT_TRUE(Trigger("t") && Trigger("u"));
  EXPECT_TRUE(Trigger("t")->Encrypted);
  EXPECT_TRUE(Trigger("t")->Source.empty());
  EXPECT_FALSE(Trigger("u")->Encrypted);
  EXPECT_FALSE(Trigger("u")->Source.empty());
}

// Only SQL Anywhere reads every trigger of a batch; each then has its own
// text and its own working state.
TEST_F(TriggerParserTest, SecondTriggerOfABatchOnlyInSqlAnywhere) {
  // Only t1 calls a procedure and changes a table; t2 just selects. A flag or link carried over
  // from one to the other therefore shows.
  const char* batch =
      " create trigger t1 after insert on a as begin call p1(); update b set x = 1 end\r\n"
      " create trigger t2 before delete on c for each row select * from d";
  Process(batch);
  EXPECT_EQ(Triggers().Count(), 1);
  // Clears the trigger left by the first pass, so that the count of 2 below belongs to SQL
  // Anywhere alone.
  Triggers().RemoveAll();
  SetEngineDialect(kDialectSqlAnywhere);
  Settings().IncludeSource = true;
  Process(batch);
  ASSERT_EQ(Triggers().Count(), 2);
  const TriggerDetailPtr t1 = Trigger("t1");
  const TriggerDetailPtr t2 = Trigger("t2");
  ASSERT_TRUE(t1 && t2);
  EXPECT_EQ(t1->TableName, T("a"));
  EXPECT_EQ(t2->TableName, T("c"));
  EXPECT_TRUE(t1->Executes && t1->ChangesData);
  EXPECT_FALSE(t2->Executes) << "t2 inherits no flag of t1";
  EXPECT_FALSE(t2->ChangesData);
  // The two must not share one list of calls, or p1 would appear under t2 as well.
  EXPECT_NE(t1->Execs(), t2->Execs());
  EXPECT_FALSE(t1->DataSources()->Exists(T("d"))) << "t1's text ends where t2 begins";
  EXPECT_TRUE(t2->DataSources()->Exists(T("d")));
  // One event from the first pass and two from the second: emptying the collection does not clear
  // the sink.
  EXPECT_EQ(Sink().Named("CurrentTrigger").size(), 3u);
  // Each shows its own statement as its source, not the whole batch.
  EXPECT_EQ(t2->Source, T("create trigger t2 before delete on c for each row select * from d"));
  EXPECT_EQ(t1->Source.text().find(T("t2")), Text::npos);
}

// ALTER TRIGGER x INACTIVE changes nothing but what it names; a statement
// without a body for an unknown trigger stores nothing.
TEST_F(TriggerParserTest, HeaderWithoutBodyAmendsOnlyWhatItNames) {
  SetEngineDialect(kDialectFirebird);
  Settings().IncludeSource = true;
  Process(" CREATE TRIGGER set_id FOR customers ACTIVE BEFORE INSERT POSITION 0 AS BEGIN new.id = 1; END");
  Process(" ALTER TRIGGER set_id INACTIVE;");
  // No such trigger is stored and there is no body to store, so the count stays at 1.
  Process(" ALTER TRIGGER unknown_one INACTIVE;");
  ASSERT_EQ(Triggers().Count(), 1);
  const TriggerDetailPtr trigger = Trigger("set_id");
  EXPECT_EQ(trigger->TriggerType, kTriggerBefore);
  EXPECT_TRUE(trigger->Insert);
  EXPECT_EQ(trigger->TableName, T("customers"));
  // The bodiless ALTER is appended to the stored source after a line break, with its leading
  // blank, and does not replace it.
  EXPECT_NE(trigger->Source.text().find(T("\r\n ALTER TRIGGER set_id INACTIVE;")), Text::npos);
}

TEST_F(TriggerParserTest, AlterWithBodyKeepsWhatItsHeaderDoesNotName) {
  SetEngineDialect(kDialectFirebird);
  Process(" CREATE TRIGGER set_id FOR customers ACTIVE BEFORE INSERT POSITION 0 AS BEGIN new.id = 1; END");
  // This header yields no table, timing or event, so those of the CREATE must survive, while the
  // links come from the new body.
  Process(" ALTER TRIGGER set_id ACTIVE AS BEGIN FOR SELECT a FROM b INTO :c DO SUSPEND; END");
  const TriggerDetailPtr trigger = Trigger("set_id");
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->TableName, T("customers"));
  EXPECT_EQ(trigger->TriggerType, kTriggerBefore);
  EXPECT_TRUE(trigger->Insert);
  EXPECT_TRUE(trigger->DataSources()->Exists(T("b")));
}

TEST_F(TriggerParserTest, TemporaryTriggerOnlyWithTemporaryObjects) {
  Settings().IncludeTemps = false;
  Process(" CREATE TRIGGER #t ON x FOR INSERT AS SELECT 1");
  EXPECT_EQ(Triggers().Count(), 0);
  // The trigger is skipped before it is announced, so not even the event is sent.
  EXPECT_EQ(Sink().Named("CurrentTrigger").size(), 0u);
}

TEST_F(TriggerParserTest, LocalTablesAndTableExpressionsBelongToTheTriggerPage) {
  SetEngineDialect(kDialectSqlServer2005);
  Settings().ParseViews = true;
  Process(" CREATE TRIGGER t ON x AFTER INSERT AS\r\n"
          "CREATE TABLE #work (id int)\r\n"
          "DECLARE @v TABLE (id int)\r\n"
          "INSERT #work SELECT id FROM inserted\r\n"
          "; with c (id) as (select id from #work) select id from c");
  const TriggerDetailPtr trigger = Trigger("t");
  ASSERT_TRUE(trigger);
  ASSERT_TRUE(trigger->TableDetails());
  // A lower bound only: #work and @v both declare local tables, and the test does not fix how many
  // entries they give.
  EXPECT_GE(trigger->TableDetails()->Count(), 1);
  EXPECT_TRUE(trigger->UsesTempTables);
  ASSERT_TRUE(trigger->CTEDetails());
  EXPECT_EQ(trigger->CTEDetails()->Count(), 1);
}

// Truncated and odd statements: no crash, and no trigger without a name or
// a body.
TEST_F(TriggerParserTest, TruncatedStatementsStoreNothing) {
  // SQL Anywhere goes on to look for further triggers in a batch, so the broken statements must
  // not upset that search either.
  for (int32_t dialect : {kDialectSqlServer2000, kDialectSqlAnywhere}) {
    SetEngineDialect(dialect);
    // Each statement breaks off at another point: after the keyword, inside a bracket, after ON or
    // FOR, or where a name should stand.
    for (const char* sql : {" create trigger ", " create trigger [unclosed on t as", " create trigger t on",
                            " create trigger t on [x", " create trigger t for", " create trigger ( as",
                            " create trigger t on x with execute as", " create trigger t as"}) {
      SCOPED_TRACE(sql);
      Process(sql);
      // The collection is not emptied between statements, so records left by earlier ones are
      // checked again.
      for (const TriggerDetailPtr& trigger : Triggers()) EXPECT_FALSE(trigger->Name.empty());
    }
  }
  // A name of 100000 characters must be stored whole, since it is looked up by its full length.
  // The dialect is still SQL Anywhere from the loop.
  const std::string longName(100000, 'n');
  Process((" create trigger " + longName + " on x for insert as select 1").c_str());
  EXPECT_TRUE(Trigger(longName.c_str()));
}

// Through the batch classifier, as the run reads a file: a RAISERROR text
// that mentions "create trigger" is no trigger.
TEST_F(TriggerParserTest, BatchClassifierHandsTriggersOver) {
  // Goes through the classifier because the choice of parser is made there; Process would hand the
  // text to the trigger parser regardless.
  ProcessOneBatch(" raiserror('Now at the create trigger section ...',0,1)");
  EXPECT_EQ(Triggers().Count(), 0);
  ProcessOneBatch(" CREATE TRIGGER t ON x FOR INSERT AS SELECT 1");
  EXPECT_EQ(Triggers().Count(), 1);
}

// A message joined from literals shows their joined text: the body's
// literals are merged for the analysis, which left blanks where the
// operator stood.
TEST_F(TriggerParserTest, ARaisedMessageJoinedFromLiteralsShowsTheJoinedText) {
  Settings().ParseRaiseErrors = true;
  // The blank that separates the words lies inside the first literal: 'Rows of x ' and 'are kept'
  // give "Rows of x are kept", with nothing added at the join.
  Process(" CREATE TRIGGER t ON x FOR DELETE AS RAISERROR('Rows of x ' + 'are kept', 16, 1) ROLLBACK");
  const TriggerDetailPtr trigger = Trigger("t");
  ASSERT_TRUE(trigger);
  // An ASSERT, because front() on an empty list would be undefined.
  ASSERT_EQ(trigger->RaiseErrors()->Count(), 1);
  EXPECT_EQ(trigger->RaiseErrors()->Members().front()->Text, T("Rows of x are kept"));
}

}  // namespace
}  // namespace fendrake
