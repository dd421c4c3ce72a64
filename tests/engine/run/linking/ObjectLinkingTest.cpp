/*
 * Fills a small in-memory model with procedures, functions, views, triggers, tables, synonyms and
 * reports, runs a linking pass over it and checks what the pass leaves in their lists. References
 * go in as plain names, the pass resolves them against the collections of the generator's current
 * model, and the checks read the result at the referring object, at the object referred to, or at
 * both. The model must be filled, and the dialect chosen where it matters, before the pass runs.
 * Objects are held by shared pointers, so the tests keep those they added and see the changes made
 * through the collections.
 */
#include "engine/run/linking/ObjectLinking.h"

#include <gtest/gtest.h>

#include "engine/model/ErrorDetails.h"
#include "engine/model/FunctionDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/linking/ReferenceValidation.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/run/GeneratorFixture.h"
#include "tests/engine/run/RunObjects.h"

namespace {

using namespace fendrake;
using platform::T;

class ObjectLinkingTest : public GeneratorTest {
 protected:
  // Hands out a reference, so that tests and passes work on the same collections. A copy would
  // hide what a pass removes or adds.
  ObjectCollections& Current() { return generator_->Context().Model.Current; }

  // Sets the flag and the list entry together. The name is stored as given, brackets and
  // punctuation included, so that the pass has to clean it. Without a description the entry gets a
  // single blank, not an empty text.
  static void Executes(ProcDetail& caller, const char* name, const char* description = " ") {
    caller.Executes = true;
    caller.Execs()->Add(T(name), T(description));
  }

  // Must stay above objects_, whose initializer reads the context through this pointer. Members
  // are initialized in the order they are declared.
  std::unique_ptr<HTMLGenerator> generator_ = NewGenerator();
  RunObjects objects_{generator_->Context()};
};

TEST_F(ObjectLinkingTest, ExcludedObjectsLeaveTheirCollections) {
  // Set before the removal, because the last check looks for the removal's message in the log.
  SetLogMask(4);
  objects_.Proc("dbo.Kept");
  objects_.Proc("dbo.Hidden")->Exclude = true;
  // A message is stored under its number, not under its name.
  ErrorDetails& messages = *generator_->Context().Model.SystemMessages;
  ErrorDetailPtr message = messages.Add(T("50001"), true);
  message->Exclude = true;
  // The same call serves both collections although their keys differ in kind. If it removed the
  // message by anything but its key 50001, the count below would stay at 1.
  RemoveExcludedFromCollection(*Current().DocumentedProcedures);
  RemoveExcludedFromCollection(messages);
  EXPECT_TRUE(Current().DocumentedProcedures->Exists(T("dbo.Kept")));
  EXPECT_FALSE(Current().DocumentedProcedures->Exists(T("dbo.Hidden")));
  EXPECT_EQ(messages.Count(), 0);
  EXPECT_NE(LogText().find("Removing [dbo.Hidden] from output due to exclusion."), std::string::npos);
}

TEST_F(ObjectLinkingTest, CallsLinkBothWaysAndUnknownNamesStayAsText) {
  ProcDetailPtr caller = objects_.Proc("dbo.Caller");
  ProcDetailPtr callee = objects_.Proc("dbo.Callee");
  callee->Description = T("Does the work");
  // Brackets and the closing semicolon are not part of the name: "[dbo].[Callee];" has to be found
  // and listed as dbo.Callee.
  Executes(*caller, "[dbo].[Callee];");
  // Nothing in the model has this name, so the entry's own description is kept, without its outer
  // blanks: " note " becomes "note".
  Executes(*caller, "dbo.Missing", " note ");
  LinkObjectToProcedures(*generator_, *Current().DocumentedProcedures, kTypeProcedure);

  const LinkDetailPtr linked = caller->CalledProcedures()->Find(T("dbo.Callee"));
  ASSERT_TRUE(linked);
  // The callee's description takes the place of the blank one that the call was recorded with.
  EXPECT_EQ(linked->Description, T("Does the work"));
  EXPECT_EQ(linked->IndexKeyString, callee->IndexKeyString());
  EXPECT_TRUE(linked->ShowLink);
  EXPECT_TRUE(callee->CallingProcedures()->Exists(T("dbo.Caller")));

  const LinkDetailPtr unknown = caller->CalledProcedures()->Find(T("dbo.Missing"));
  ASSERT_TRUE(unknown);
  // An unresolved call stays in the list, so the page can still name it, but with no link and an
  // empty index key.
  EXPECT_FALSE(unknown->ShowLink);
  EXPECT_EQ(unknown->Description, T("note"));
  EXPECT_TRUE(unknown->IndexKeyString.empty());
}

// The kind passed to the pass, not the callee, decides which list of the callee receives the
// caller. A batch, a trigger and a procedure that call the same procedure end up in three separate
// lists.
TEST_F(ObjectLinkingTest, CallerKindChoosesTheCalleesList) {
  ProcDetailPtr callee = objects_.Proc("dbo.Callee");
  ProcDetailPtr batch = generator_->Context().Model.Current.DocumentedGenerics->Add(T("Batch 1"), T(""));
  Executes(*batch, "dbo.Callee");
  TriggerDetailPtr trigger = objects_.Trigger("dbo.trOrders", "dbo.Orders");
  trigger->Executes = true;
  // The accessor gives access to the pointer itself, so a new list can be put in place before the
  // call is added.
  trigger->Execs() = std::make_shared<Attributes>();
  trigger->Execs()->Add(T("dbo.Callee"), T(" "));
  LinkObjectToProcedures(*generator_, *Current().DocumentedGenerics, kTypeGenericBatch);
  LinkObjectToProcedures(*generator_, *Current().DocumentedTriggers, kTypeTrigger);
  EXPECT_TRUE(callee->CallingGenerics()->Exists(T("Batch 1")));
  EXPECT_TRUE(callee->CallingTriggers()->Exists(T("dbo.trOrders")));
  // Neither caller is a procedure, so this list must stay empty. An entry here would mean that the
  // kind was ignored.
  EXPECT_EQ(callee->CallingProcedures()->Count(), 0);
}

// The call is recorded among the executed names, as a procedure call would be. Since the name
// belongs to a function, the link has to end in the called functions alone, and the function lists
// the caller in return.
TEST_F(ObjectLinkingTest, SqlAnywhereCallOfAFunctionMovesToCalledFunctions) {
  SetEngineDialect(kDialectSqlAnywhere);
  ProcDetailPtr caller = objects_.Proc("dbo.Caller");
  FunctionDetailPtr function = objects_.Function("dbo.fnTotal", "Sums up");
  Executes(*caller, "dbo.fnTotal");
  LinkObjectToProcedures(*generator_, *Current().DocumentedProcedures, kTypeProcedure);
  EXPECT_FALSE(caller->CalledProcedures()->Exists(T("dbo.fnTotal")));
  const LinkDetailPtr link = caller->CalledFunctions()->Find(T("dbo.fnTotal"));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->IndexKeyString, function->IndexKeyString());
  EXPECT_TRUE(function->CallingProcedures()->Exists(T("dbo.Caller")));
}

TEST_F(ObjectLinkingTest, FunctionCallsResolveOrLeaveWhenTheyAreRowSources) {
  ProcDetailPtr caller = objects_.Proc("sales.Report");
  FunctionDetailPtr function = objects_.Function("sales.fnRate", "Rate");
  objects_.Table("sales.Orders");
  caller->CalledFunctions()->Add(T("sales.fnRate"), T(""));
  // The bare name matches sales.Orders once the caller's owner, sales, is put before it. That is a
  // table, so the entry is no function call and is taken out of the list.
  caller->CalledFunctions()->Add(T("Orders"), T(""));
  // Neither a function nor a row source, so it stays as text without a link.
  caller->CalledFunctions()->Add(T("fnUnknown"), T(""));
  LinkObjectToFunctions(*generator_, *Current().DocumentedProcedures, kTypeProcedure);
  LinkDetails& called = *caller->CalledFunctions();
  ASSERT_TRUE(called.Exists(T("sales.fnRate")));
  EXPECT_EQ(called.Find(T("sales.fnRate"))->Description, T("Rate"));
  EXPECT_TRUE(function->CallingProcedures()->Exists(T("sales.Report")));
  EXPECT_FALSE(called.Exists(T("Orders")));
  ASSERT_TRUE(called.Exists(T("fnUnknown")));
  EXPECT_FALSE(called.Find(T("fnUnknown"))->ShowLink);
}

// The previous test keeps fnUnknown as text under its dialect. Here the same entry is removed,
// which leaves the list with no members.
TEST_F(ObjectLinkingTest, FirebirdDropsEveryUnresolvedFunctionCall) {
  SetEngineDialect(kDialectFirebird);
  ProcDetailPtr caller = objects_.Proc("Report");
  caller->CalledFunctions()->Add(T("fnUnknown"), T(""));
  LinkObjectToFunctions(*generator_, *Current().DocumentedProcedures, kTypeProcedure);
  EXPECT_EQ(caller->CalledFunctions()->Count(), 0);
}

TEST_F(ObjectLinkingTest, AViewCallingAFunctionIsListedOnTheFunction) {
  FunctionDetailPtr function = objects_.Function("dbo.fnRate");
  ViewDetailPtr view = objects_.View("dbo.vRates");
  view->CalledFunctions()->Add(T("dbo.fnRate"), T(""));
  LinkObjectToFunctions(*generator_, *Current().DocumentedViews, kTypeView);
  EXPECT_TRUE(function->CallingViews()->Exists(T("dbo.vRates")));
}

TEST_F(ObjectLinkingTest, SynonymsOfATableCarryItsKind) {
  TableDetailPtr table = objects_.Table("dbo.Orders");
  table->Description = T("All orders");
  SynonymDetailPtr first = objects_.Synonym("dbo.Ord", "dbo.Orders");
  // The base is given without an owner and still has to match dbo.Orders, so this synonym counts
  // like the first. The third one names another base and must not, which gives 2.
  SynonymDetailPtr second = objects_.Synonym("dbo.Bestellungen", "Orders");
  objects_.Synonym("dbo.Other", "dbo.Elsewhere");
  LinkObjectToSynonyms(*generator_, *Current().DocumentedTables, kTypeTable);
  EXPECT_EQ(table->DefinedSynonyms()->Count(), 2);
  for (const SynonymDetailPtr& synonym : {first, second}) {
    // The kind, description and index key are copied from the table to the synonym, so the table's
    // description has to be set before the pass.
    EXPECT_EQ(synonym->BaseObjectType, kTypeTable);
    EXPECT_EQ(synonym->BaseObjectDescription, T("All orders"));
    EXPECT_EQ(synonym->BaseObjectIndexKey, table->IndexKeyString());
  }
}

TEST_F(ObjectLinkingTest, TriggerReferencesTakeTheOwnerOfTheTable) {
  objects_.Table("sales.Items");
  TriggerDetailPtr trigger = objects_.Trigger("sales.trOrders", "sales.Orders");
  // Items becomes sales.Items because that table exists under the owner sales. Unknown has no such
  // table and stays bare, and dbo.Items already has an owner and is not changed, even though only
  // sales.Items is in the model.
  trigger->DataSources()->Add(T("Items"), T(""));
  trigger->DataModifications()->Add(T("Unknown"), T(""));
  trigger->DataModifications()->Add(T("dbo.Items"), T(""));
  QualifyTriggerReferences(*generator_);
  EXPECT_EQ(trigger->DataSources()->Members().front()->ObjectName, T("sales.Items"));
  // Read by position, as the stored name is what is being checked: Unknown was added first and
  // dbo.Items last.
  EXPECT_EQ(trigger->DataModifications()->Members().front()->ObjectName, T("Unknown"));
  EXPECT_EQ(trigger->DataModifications()->Members().back()->ObjectName, T("dbo.Items"));
}

TEST_F(ObjectLinkingTest, ReportsSumUpTheirQueries) {
  ReportDetails& reports = *Current().ReportDetails;
  ReportDetailPtr report = reports.Add(T("Sales"), T("Sales report"));
  ReportQueryDetailPtr direct = report->Add(T("First"), T(""));
  // Command type 1 must set the direct flag and type 3, below, the text flag. No query here has
  // the type behind the procedure flag, so that one stays false.
  direct->CommandType = 1;
  direct->DataSources()->Add(T("dbo.Orders"), T(""));
  // One transactional query is enough to make the whole report transactional, although the second
  // query is not marked.
  direct->Transactional = true;
  ReportQueryDetailPtr text = report->Add(T("Second"), T(""));
  text->CommandType = 3;
  text->DataSources()->Add(T("dbo.Items"), T(""));
  text->Execs()->Add(T("dbo.Refresh"), T(" "));
  // A report without queries must come out with all three command type flags false. It is also the
  // target of a drill-down from Sales.
  ReportDetailPtr empty = reports.Add(T("Empty"), T(""));
  report->DrillDownReports()->Add(T("Empty"), T(""));
  report->DrillDownReports()->Add(T("NotInRun"), T("kept"));
  AggregateReportQueries(*generator_);

  EXPECT_TRUE(report->UsesCommandTypeDirect);
  EXPECT_FALSE(report->UsesCommandTypeProc);
  EXPECT_TRUE(report->UsesCommandTypeText);
  EXPECT_TRUE(report->Transactional);
  EXPECT_FALSE(report->ChangesData);
  // One source from each query, gathered on the report: dbo.Orders and dbo.Items.
  EXPECT_EQ(report->DataSources()->Count(), 2);
  EXPECT_TRUE(report->Execs()->Exists(T("dbo.Refresh")));
  EXPECT_FALSE(empty->UsesCommandTypeDirect || empty->UsesCommandTypeProc || empty->UsesCommandTypeText);

  // The drill-down is entered only on Sales. The pass adds the opposite direction to the target
  // report.
  EXPECT_TRUE(empty->DrillInReports()->Exists(T("Sales")));
  EXPECT_EQ(report->DrillDownReports()->Find(T("Empty"))->IndexKeyString, empty->IndexKeyString());
  // A target outside the run keeps its entry and description, and its empty index key shows that
  // there is no page to link to.
  const LinkDetailPtr outside = report->DrillDownReports()->Find(T("NotInRun"));
  EXPECT_EQ(outside->Description, T("kept"));
  EXPECT_TRUE(outside->IndexKeyString.empty());
}

}  // namespace

// Linking reads the lists of every object; most are left empty by the
// analysis, and reading them must not make them (a large project would
// hold several empty lists per object until its page is written).
TEST_F(ObjectLinkingTest, LinkingMakesNoListItOnlyReads) {
  objects_.Table("dbo.Orders");
  ProcDetailPtr reader = objects_.Proc("dbo.Reader");
  reader->DataSources()->Add(T("dbo.Orders"), T(""), T(""));
  // A name that matches no table, so validation also takes the path for sources it cannot find.
  reader->DataSources()->Add(T("#missing"), T(""), T(""));
  ProcDetails& procs = *Current().DocumentedProcedures;
  ValidateDataSource(*generator_, procs, true);
  LinkObjectToProcedures(*generator_, procs, kTypeProcedure);
  LinkObjectToFunctions(*generator_, procs, kTypeProcedure);
  ReplaceCustomErrorsWithSystemErrors(*generator_, procs);
  // These accessors report a list without making one. Checking through Execs() or its like could
  // create the very list whose absence is tested.
  EXPECT_FALSE(reader->ExecsIfAny());
  EXPECT_FALSE(reader->CalledFunctionsIfAny());
  EXPECT_FALSE(reader->RaiseErrorsIfAny());
  EXPECT_FALSE(reader->TempTableDetailsIfAny());
  EXPECT_FALSE(reader->CTEDetailsIfAny());
  // The list that was filled beforehand must survive the passes with its resolved entry.
  EXPECT_TRUE(reader->DataSources()->Exists(T("dbo.Orders")));
}
