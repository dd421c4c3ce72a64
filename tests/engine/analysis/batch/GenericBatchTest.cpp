/*
 * Feeds batches that create no documented object of their own to the classifier and checks which
 * become numbered "Generic Batch" entries and what those record. Most tests go through the
 * fixture's ProcessOneBatch; the one on list lifetime calls AnalyseBatch itself, because it has to
 * control the reset of the working state. Numbers, file name and working state belong to the run
 * and carry over from batch to batch, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/run/source/BatchAnalysis.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class GenericBatchTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    // Both settings are on so that a procedure's batch can be told from a generic one: each kind
    // has somewhere to go.
    Settings().ParseGeneric = true;
    Settings().ParseProcs = true;
  }
  ProcDetails& Generics() { return *Run().Model.Current.DocumentedGenerics; }
  void Batch(const char* sql) { ProcessOneBatch(sql); }
};

// A batch that only sets options or variables gets no entry and uses up no number: of the four
// batches here the select is #1 and the update, though last, is #2.
TEST_F(GenericBatchTest, OnlyBatchesThatDoSomethingAreNumberedInTurn) {
  Batch(" SET NOCOUNT ON");
  EXPECT_EQ(Generics().Count(), 0);
  Batch(" select a from t");
  Batch(" declare @x int set @x = 1");
  Batch(" update t set a = 1");
  ASSERT_EQ(Generics().Count(), 2);
  const ProcDetailPtr first = Generics().Find(T("Generic Batch #1"));
  const ProcDetailPtr second = Generics().Find(T("Generic Batch #2"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->ObjectType, 10);
  EXPECT_EQ(first->ResultSets()->Count(), 1);
  EXPECT_TRUE(second->ChangesData);
  EXPECT_EQ(second->DataModifications()->Count(), 1);
  const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(T("Generic Batch #2"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->ObjectType, 10);
  // The index entry gives its key as UTF-8, so it is converted before it is compared with the
  // batch's own key.
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), second->IndexKeyString());
}

TEST_F(GenericBatchTest, TypeAndDescriptionScriptsAreNoGenericBatches) {
  // Two calls in one batch: each of them has to be recognised, or the second would make the batch
  // generic.
  Batch(" execute sp_addtype id ,'varchar(11)' ,'NOT NULL'\r\nexecute sp_addtype tid ,'varchar(6)' ,'NOT NULL'");
  // The procedure's name may come with a schema, in brackets or, as in the next batch, in double
  // quotes.
  Batch(" EXECUTE [sys].[sp_addextendedproperty] N'MS_Description', N'x', N'SCHEMA', [dbo], N'TABLE', [t];");
  Batch(" exec sys.sp_addextendedproperty 'MS_Description', 'y' exec \"sp_addtype\" a, 'int'");
  EXPECT_EQ(Generics().Count(), 0);
  // One other call is enough to make the batch generic, but sp_addtype still stays out of its list
  // of calls. The number is 1, as the batches before took none.
  Batch(" exec sp_addtype a, 'int' exec dbo.load_data");
  ASSERT_EQ(Generics().Count(), 1);
  const ProcDetailPtr batch = Generics().Find(T("Generic Batch #1"));
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->Execs()->Count(), 1);
  EXPECT_TRUE(batch->Execs()->Exists(T("dbo.load_data")));
  EXPECT_TRUE(batch->Executes);
}

// A CHECK condition that queries another table belongs to the definition:
// the table or domain it guards is not a batch that reads data.
TEST_F(GenericBatchTest, CheckConditionsAreNoDataTheBatchReads) {
  Batch(" create table e (n int, s int, check (s >= (select min_salary from job where job.c = e.c)))");
  Batch(" create domain d as int check (value in (select a from job))");
  EXPECT_EQ(Generics().Count(), 0);
  // The parenthesis in 'a)' is text and must not close the condition, and the second CHECK has no
  // blank before its parenthesis. If the end were misjudged, the insert after the table could be
  // lost with it.
  Batch(" create table e2 (x char(2) check (x in ('a)', 'b')), y int CHECK(y > 0)) insert e2 select x, y from src");
  ASSERT_EQ(Generics().Count(), 1);
  const ProcDetailPtr batch = Generics().Find(T("Generic Batch #1"));
  ASSERT_TRUE(batch);
  EXPECT_TRUE(batch->DataModifications()->Exists(T("e2")));
  EXPECT_TRUE(batch->DataSources()->Exists(T("src")));
  EXPECT_FALSE(batch->DataSources()->Exists(T("job")));
}

TEST_F(GenericBatchTest, ABatchThatCreatesAProcedureIsNoGenericBatch) {
  Batch(" create procedure p as select 1");
  EXPECT_EQ(Generics().Count(), 0);
  EXPECT_EQ(Procedures().Count(), 1);
}

TEST_F(GenericBatchTest, SourceHelpAndFileOfTheBatch) {
  // Has to be on before the batch is read, since the source is checked below.
  Settings().IncludeSource = true;
  // The line break ends the comment; the insert after it is code and must be found as a change to
  // authors.
  Batch(" -- ##PH Loads the authors\r\ninsert authors values('1', 'x')");
  const ProcDetailPtr batch = Generics().Find(T("Generic Batch #1"));
  ASSERT_TRUE(batch);
  EXPECT_NE(batch->Source.text().find(U"insert authors"), Text::npos);
  EXPECT_EQ(batch->SourceFilename, T("test.sql"));
  ASSERT_EQ(batch->DataModifications()->Count(), 1);
  EXPECT_TRUE(batch->DataModifications()->Exists(T("authors")));
  // The text is kept as it stands after the marker, leading blank included.
  EXPECT_EQ(batch->PageHeader, T(" Loads the authors"));
  EXPECT_EQ(Run().State.CurrentObjectName, T("Generic Batch #1"));
}

// The objects read from one file hold one text of its name between them;
// the next file's objects hold its own.
TEST_F(GenericBatchTest, ObjectsOfOneFileShareItsName) {
  Batch(" select a from t");
  Batch(" create procedure p as select 1");
  // Changing the name between two batches stands for the run going on to its next file.
  Run().FileName = T("other.sql");
  Batch(" select b from u");
  const ProcDetailPtr first = Generics().Find(T("Generic Batch #1"));
  ASSERT_EQ(Procedures().Count(), 1);
  const ProcDetailPtr proc = *Procedures().begin();
  const ProcDetailPtr next = Generics().Find(T("Generic Batch #2"));
  ASSERT_TRUE(first && proc && next);
  EXPECT_EQ(proc->SourceFilename, T("test.sql"));
  // Equal text would not be enough here: SharesWith asks whether both hold the same stored name.
  EXPECT_TRUE(first->SourceFilename.SharesWith(proc->SourceFilename));
  EXPECT_EQ(next->SourceFilename, T("other.sql"));
  EXPECT_FALSE(next->SourceFilename.SharesWith(first->SourceFilename));
}

// A batch's empty lists go once the batch after its own is read, as a
// procedure's do (the working state may share them until then); lists with
// entries stay. A large script holds a batch per statement.
TEST_F(GenericBatchTest, EmptyListsOfABatchGoAfterTheNextBatch) {
  // Resets the working state before each batch and then analyses it, so "the batch after" is
  // exactly the next call.
  const auto analyse = [&](const char* sql) {
    Run().State.ResetForBatch(false);
    AnalyseBatch(Run(), T(sql));
  };
  analyse(" select 1");
  const ProcDetailPtr first = Generics().Find(T("Generic Batch #1"));
  ASSERT_TRUE(first);
  // Weak pointers watch the lists without keeping them alive; a shared pointer here would make the
  // test fail by itself. The batch is held by "first", so a list that expires was let go by a
  // living batch.
  const std::weak_ptr<Attributes> execs = first->ExecsIfAny();
  const std::weak_ptr<Attributes> values = first->ReturnValues();
  const std::weak_ptr<ParameterDetails> parameters = first->ParameterDetails();
  const std::weak_ptr<LinkDetails> changed = first->DataModifications();
  const std::weak_ptr<ResultSets> sets = first->ResultSets();
  analyse(" update t set a = 1");
  const ProcDetailPtr second = Generics().Find(T("Generic Batch #2"));
  ASSERT_TRUE(second);
  // The first batch's lists are looked at only after this third one, by when the batch after its
  // own has been read in full.
  analyse(" select 2");
  for (const bool gone : {execs.expired(), values.expired(), parameters.expired(), changed.expired()}) {
    EXPECT_TRUE(gone);
  }
  // The select gave this list an entry, so it must outlive the empty ones.
  EXPECT_FALSE(sets.expired());
  EXPECT_TRUE(first->ReturnsRows());
  EXPECT_EQ(second->DataModifications()->Count(), 1);
  // Bounds the working state too: after three batches it may hold two stored objects at most, so
  // it doesn't grow with the script.
  EXPECT_TRUE(Run().State.StoredObjects.size() <= 2u);
}

// A message joined from literals shows their joined text, not blanks where
// the operator stood.
TEST_F(GenericBatchTest, ARaisedMessageJoinedFromLiteralsShowsTheJoinedText) {
  Settings().ParseRaiseErrors = true;
  // The blank inside the first literal is the only one between "rows" and "in"; the operator and
  // the blanks around it add nothing.
  Batch(" if not exists (select 1 from t) raiserror('No rows ' + 'in t', 16, 1)");
  ASSERT_EQ(Generics().Count(), 1);
  const ProcDetailPtr batch = Generics().Members().front();
  ASSERT_EQ(batch->RaiseErrors()->Count(), 1);
  EXPECT_EQ(batch->RaiseErrors()->Members().front()->Text, T("No rows in t"));
}

}  // namespace
}  // namespace fendrake
