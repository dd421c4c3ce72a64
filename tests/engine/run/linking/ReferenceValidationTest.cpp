// What the output stage's validations record before any page is written.
#include "engine/run/linking/ReferenceValidation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/TOCData.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/source/RunParseContext.h"
#include "tests/engine/run/RunModelFixture.h"

namespace {

using platform::T;

class ReferenceValidationTest : public RunModelTest {
 protected:
  // Dereferences the collection unchecked, so the current set must hold one even before a test
  // adds a procedure. The reference is to the model's own collection, not a copy: what AddProc or
  // ProcessBatch puts there is what the validations see.
  fendrake::ProcDetails& Procs() { return *Current().DocumentedProcedures; }
};

TEST_F(ReferenceValidationTest, AProcedureReadingItsOwnTemporaryTableLinksToIt) {
  auto proc = AddProc("dbo.Load");
  auto temp = proc->TableDetails()->Add(T("#work"), T("scratch"), true, 0);
  // The key is set by hand because the temporary table goes straight into the procedure's own
  // list. The key expected on the data source entry is then one this test chose.
  temp->SetIndexKeySuffix(T("_1_1"));
  auto entry = proc->DataSources()->Add(T("#work"), T(""));
  fendrake::ValidateDataSource(*generator_, Procs(), true);
  EXPECT_EQ(Utf8(entry->IndexKeyString), Utf8(temp->IndexKeyString()));
  EXPECT_EQ(Utf8(entry->Description), "scratch");
  // The reverse relation is kept for a temporary table too, so the procedure that owns it also
  // appears among its readers.
  EXPECT_TRUE(temp->DataSourceIn()->Exists(T("dbo.Load")));
}

// Covers the three ways a procedure can name a table here: as a data source, as a modification and
// as a source of one of its result sets. The forward link lands on the entry, the reverse one on
// the table, and only the first two kinds write the reverse one.
TEST_F(ReferenceValidationTest, DataSourcesAndModificationsRecordTheReverseRelation) {
  auto proc = AddProc("sales.Move", "moves stock");
  auto orders = AddTable("sales.Orders", "the orders");
  auto archive = AddTable("Archive");
  proc->DataSources()->Add(T("Orders"), T(""));  // the procedure's owner qualifies it
  // Nothing documents this name. Validation has to pass over it, leaving its key empty, and still
  // link the entries around it.
  proc->DataSources()->Add(T("Unknown"), T(""));
  // This table was added without an owner, yet sales.Move has to reach it: an owner that qualifies
  // Orders must not hide a table known by its bare name.
  proc->DataModifications()->Add(T("Archive"), T(""));
  auto set = proc->ResultSets()->Add(T("1"), T(""));
  auto fromSet = set->DataSources()->Add(T("Archive"), T(""));
  fendrake::ValidateDataSource(*generator_, Procs(), true);
  EXPECT_EQ(Utf8(proc->DataSources()->Item(T("Orders"))->Description), "the orders");
  EXPECT_EQ(Utf8(proc->DataSources()->Item(T("Unknown"))->IndexKeyString), "");
  EXPECT_TRUE(orders->DataSourceIn()->Exists(T("sales.Move")));
  EXPECT_TRUE(archive->DataModifiedBy()->Exists(T("sales.Move")));
  EXPECT_FALSE(archive->DataSourceIn()->Exists(T("sales.Move")));  // result sets change nothing on the target
  EXPECT_EQ(Utf8(fromSet->IndexKeyString), Utf8(archive->IndexKeyString()));
  // Validating again lists the procedure once.
  fendrake::ValidateDataSource(*generator_, Procs(), true);
  // The reverse list is keyed by the procedure's name, so a repeated run must find the entry it
  // made before. Without that check the count would be 2 here.
  EXPECT_EQ(orders->DataSourceIn()->Count(), 1);
}

// A name in a row source position need not be a table. Each case starts as a plain data source
// entry, and validation is expected to file it by what the name turns out to be: a called
// function, a synonym's referencing view or a called procedure.
TEST_F(ReferenceValidationTest, RowSourceFunctionsSynonymsAndProcedures) {
  auto view = AddView("dbo.Summary");
  view->DataSources()->Add(T("dbo.Totals"), T(""));
  view->DataSources()->Add(T("dbo.Alias"), T(""));
  // The function and the synonym are added after the view already names them. Names are resolved
  // when the validation runs, so the order in which objects were read must not matter.
  auto function = AddFunction("dbo.Totals", "sums");
  auto synonym = AddSynonym("dbo.Alias");
  fendrake::ValidateDataSource(*generator_, *Current().DocumentedViews, true);
  EXPECT_TRUE(view->CalledFunctions()->Exists(T("dbo.Totals")));
  // The entry made in the view's list of called functions carries the function's page key, so it
  // can be linked without resolving the name again.
  EXPECT_EQ(Utf8(view->CalledFunctions()->Item(T("dbo.Totals"))->IndexKeyString), Utf8(function->IndexKeyString()));
  EXPECT_TRUE(synonym->ReferencingViews()->Exists(T("dbo.Summary")));

  fendrake::SetEngineDialect(fendrake::kDialectFirebird);
  auto caller = AddProc("CALLER");
  auto selectable = AddProc("ROWS");
  // The result set gives ROWS something to select from. The caller names it only as a data source,
  // and validation has to turn that into a call.
  selectable->ResultSets()->Add(T("1"), T(""));
  caller->DataSources()->Add(T("ROWS"), T(""));
  fendrake::ValidateDataSource(*generator_, Procs(), false);
  EXPECT_TRUE(caller->CalledProcedures()->Exists(T("ROWS")));
}

// FOR SELECT ... FROM p_inner(1) runs p_inner: the caller executes
// procedures and p_inner lists it among its callers, not as accessing it.
TEST_F(ReferenceValidationTest, AProcedureSelectedFromIsCalled) {
  fendrake::SetEngineDialect(fendrake::kDialectFirebird);
  // Without this setting the procedures in the batches would not be documented, and both lookups
  // after the loop would find nothing.
  Run().Settings.ParseProcs = true;
  const fendrake::ParseContext ctx = fendrake::BindParseContext(Run());
  for (const char* batch : {" create procedure p_inner (a integer) returns (b integer) as begin b = a; suspend; end",
                            " create procedure p_outer returns (b integer) as begin "
                            "for select b from p_inner(1) into :b do suspend; end"}) {
    // The parse state is shared by all batches of a run, so it is reset before each one. Otherwise
    // what the first procedure left behind could colour the second.
    Run().State.ResetForBatch(false);
    fendrake::ProcessBatch(ctx, T(batch));
  }
  auto outer = Procs().Find(T("p_outer"));
  auto inner = Procs().Find(T("p_inner"));
  ASSERT_TRUE(outer && inner);
  // Parsing alone leaves the flag false, because the call is written as a row source and not as an
  // execute statement. Checking it here proves that the later true comes from the validation.
  EXPECT_FALSE(outer->Executes);
  fendrake::ValidateDataSource(*generator_, Procs(), true);
  EXPECT_TRUE(outer->CalledProcedures()->Exists(T("p_inner")));
  EXPECT_TRUE(outer->Executes);
  EXPECT_TRUE(inner->CallingProcedures()->Exists(T("p_outer")));
  EXPECT_FALSE(inner->DataSourceIn()->Exists(T("p_outer")));
  fendrake::SetEngineDialect(fendrake::kDialectSqlServer2000);
}

// A table a result set reads is one entry in the set and in the object's
// tables read: linking either list gives both the page key and description
// the table's own name resolves to under the object's owner, and a table
// nothing documents stays unlinked in both.
TEST_F(ReferenceValidationTest, TablesAResultSetReadsLinkAlikeInBothLists) {
  Run().Settings.ParseProcs = true;
  // The second batch creates no object, so it is documented only as a generic one. Both switches
  // are needed for the two objects compared below.
  Run().Settings.ParseGeneric = true;
  const auto orders = AddTable("sales.Orders", "the orders");
  const auto lines = AddTable("dbo.Lines", "order lines");
  const fendrake::ParseContext ctx = fendrake::BindParseContext(Run());
  // The two batches name the same tables under different owners. In sales.p a bare Orders means
  // sales.Orders, while the plain batch has no such owner, so there the same word must stay
  // unlinked. Missing has no table in either case.
  for (const char* batch :
       {" create procedure sales.p as select a from Orders join dbo.Lines on 1 = 1 select b from Missing",
        " select c from dbo.Lines join Orders on 1 = 1"}) {
    Run().State.ResetForBatch(false);
    fendrake::ProcessBatch(ctx, T(batch));
  }
  // Fatal on purpose: the next line takes the first member by position, which needs the collection
  // to hold one.
  ASSERT_EQ(Current().DocumentedGenerics->Count(), 1);
  const fendrake::ProcDetailPtr objects[] = {Procs().Find(T("sales.p")), Current().DocumentedGenerics->Members()[0]};
  ASSERT_TRUE(objects[0]);
  fendrake::ValidateDataSource(*generator_, Procs(), true);
  fendrake::ValidateDataSource(*generator_, *Current().DocumentedGenerics, true);
  // The name as written in the SQL, with the key and description it should resolve to. Empty
  // strings stand for an entry that must stay unlinked.
  struct Expected {
    const char* name;
    std::string key;
    std::string description;
  };
  const Expected procedure[] = {{"Orders", Utf8(orders->IndexKeyString()), "the orders"},
                                {"dbo.Lines", Utf8(lines->IndexKeyString()), "order lines"},
                                {"Missing", "", ""}};
  // Orders is expected empty although a table sales.Orders exists: without the owner sales, the
  // bare name does not lead to it.
  const Expected batch[] = {{"dbo.Lines", Utf8(lines->IndexKeyString()), "order lines"}, {"Orders", "", ""}};
  // The spans only view the two arrays above, of three and two elements, so those arrays have to
  // outlive the loop. Index i picks the same object here and in objects.
  const std::span<const Expected> expected[] = {procedure, batch};
  for (size_t i = 0; i < 2; ++i) {
    fendrake::ProcDetail& object = *objects[i];
    // Counts entries over all result sets. For sales.p the first set holds two and the second one,
    // giving 3; the plain batch has one set of two. No table is read by two sets, so the sum
    // equals the number of expected names.
    size_t held = 0;
    for (const fendrake::ResultSetPtr& set : *object.ResultSets()) {
      for (const fendrake::LinkDetailPtr& entry : *set->DataSources()) {
        // Compares pointers, not contents. Both lists must share one entry, so that a link written
        // through either is seen in the other; two equal copies would fail here.
        EXPECT_EQ(object.DataSources()->Find(entry->ObjectName), entry) << Utf8(entry->ObjectName);
        ++held;
      }
    }
    EXPECT_EQ(held, expected[i].size());
    for (const Expected& table : expected[i]) {
      const fendrake::LinkDetailPtr entry = object.DataSources()->Find(T(table.name));
      ASSERT_TRUE(entry) << table.name;
      EXPECT_EQ(Utf8(entry->IndexKeyString), table.key) << table.name;
      EXPECT_EQ(Utf8(entry->Description), table.description) << table.name;
    }
  }
}

TEST_F(ReferenceValidationTest, ACommonTableExpressionMemberLandsInReferencingCTEs) {
  // A local collection outside the model. The validation works on whatever collection it is handed
  // and uses the model only to resolve names.
  fendrake::ViewDetails ctes;
  auto cte = ctes.Add(T("recent"), T(""));
  // Common table expressions are held in the same collection type as views, so this value is the
  // mark that sets them apart. The synonym then lists the member under its CTEs rather than under
  // its views.
  cte->ObjectType = fendrake::kTypeCTE;
  cte->DataSources()->Add(T("dbo.Alias"), T(""));
  auto synonym = AddSynonym("dbo.Alias");
  fendrake::ValidateDataSource(*generator_, ctes, false);
  EXPECT_TRUE(synonym->ReferencingCTEs()->Exists(T("recent")));
}

TEST_F(ReferenceValidationTest, AReportsUnqualifiedSourceIsTakenWhole) {
  fendrake::ReportDetails reports;
  auto report = reports.Add(T("Sales report"), T(""));
  // The source names its owner itself. The report's name has none to lend, and its space must
  // survive, since the table lists the report under the full name.
  report->DataSources()->Add(T("sales.Orders"), T(""));
  auto orders = AddTable("sales.Orders");
  fendrake::ValidateDataSource(*generator_, reports, false);
  EXPECT_TRUE(orders->DataSourceIn()->Exists(T("Sales report")));
}

// Adds builders for the two sides of message validation: the catalogue entry with the agreed text
// and the raise inside a procedure. The tests join them by number or by name.
class MessageValidationTest : public ReferenceValidationTest {
 protected:
  fendrake::ErrorDetailPtr AddMessage(const std::string& key, const std::string& text, const std::string& severity) {
    // Created on first use, so a test that adds no message leaves the model's message catalogue as
    // the fixture set it.
    if (!Run().Model.SystemMessages) Run().Model.SystemMessages = std::make_shared<fendrake::ErrorDetails>();
    auto message = Run().Model.SystemMessages->Add(T(key), true);
    // The first character decides how the message is identified: "50001" becomes the number 50001,
    // "E_STOCK" becomes a name. A key that starts with a digit must be a number, since std::stoi
    // reads the leading digits and ignores the rest. The cast keeps std::isdigit defined for
    // negative char values.
    if (std::isdigit(static_cast<unsigned char>(key[0]))) {
      message->Id = std::stoi(key);
    } else {
      message->Name = T(key);
    }
    message->Text = T(text);
    message->Severity = T(severity);
    return message;
  }
  fendrake::ErrorDetailPtr Raise(fendrake::ProcDetail& proc, int32_t id, const std::string& name,
                                 const std::string& text, const std::string& severity) {
    // Name, number and text together form the key, so raises in one procedure stay apart. For
    // dbo.Ship the keys are "50001" and "50000my own text"; for the exception it is "E_STOCK0:
    // item 4".
    auto raised = proc.RaiseErrors()->Add(T(name + std::to_string(id) + text), false);
    raised->Id = id;
    raised->Name = T(name);
    raised->Text = T(text);
    raised->Severity = T(severity);
    return raised;
  }
};

TEST_F(MessageValidationTest, CatalogueMessagesListEveryRaisingObject) {
  auto message = AddMessage("50001", "Stock too low", "16");
  auto first = AddProc("dbo.Pick");
  auto second = AddProc("dbo.Ship");
  auto fromFirst = Raise(*first, 50001, "", "", "0");
  auto fromSecond = Raise(*second, 50001, "", "", "10");
  // No catalogue entry has this number, so the raise keeps its own text and adds no user to the
  // catalogue message.
  auto inlineRaise = Raise(*second, 50000, "", "my own text", "16");
  fendrake::ReplaceCustomErrorsWithSystemErrors(*generator_, Procs());
  // Three raises but two users: dbo.Ship counts for its 50001 only.
  EXPECT_EQ(message->UsedIn()->Count(), 2);
  EXPECT_TRUE(message->UsedIn()->Exists(T("dbo.Pick")));
  EXPECT_TRUE(message->UsedIn()->Exists(T("dbo.Ship")));
  EXPECT_EQ(Utf8(fromFirst->Text), "Stock too low");
  EXPECT_EQ(Utf8(fromSecond->Text), "Stock too low");
  EXPECT_EQ(Utf8(fromFirst->Severity), "16");   // a severity of 0 takes the catalogue's
  EXPECT_EQ(Utf8(fromSecond->Severity), "10");  // an own severity stays
  EXPECT_EQ(Utf8(fromFirst->HRef()), "<a class='clsLink' href=\"11_1.html\">50001</a>");
  EXPECT_EQ(Utf8(inlineRaise->Text), "my own text");
}

// An exception is found by its name, the number being 0. Its own text is kept as an addition:
// "Stock too low" plus ": item 4" gives the joined text, where a numbered raise with no text
// simply takes the catalogue's.
TEST_F(MessageValidationTest, FirebirdExceptionsPrefixTheirText) {
  fendrake::SetEngineDialect(fendrake::kDialectFirebird);
  auto exception = AddMessage("E_STOCK", "Stock too low", "");
  auto proc = AddProc("PICK");
  auto raised = Raise(*proc, 0, "E_STOCK", ": item 4", "");
  fendrake::ReplaceCustomErrorsWithSystemErrors(*generator_, Procs());
  EXPECT_EQ(Utf8(raised->Text), "Stock too low: item 4");
  EXPECT_TRUE(exception->UsedIn()->Exists(T("PICK")));
}

TEST_F(ReferenceValidationTest, ARoleGrantingTwoTablesIsListedOncePerTable) {
  Run().Model.Current.Roles = std::make_shared<fendrake::Roles>();
  auto role = Run().Model.Current.Roles->Add(T("Auditors"), T("read only"));
  auto orders = AddTable("dbo.Orders");
  auto items = AddTable("dbo.Items");
  auto select = role->ObjectGrantPermissions()->Add(T("SELECT"), T(""));
  // Written without an owner, this must still reach dbo.Orders; the next entry names its owner in
  // full.
  select->Objects()->Add(T("Orders"), T(""));
  select->Objects()->Add(T("dbo.Items"), T(""));
  // The trailing blank makes this a second permission entry in the role, yet it means the same
  // grant. Orders is thus granted SELECT twice by one role and must still list Auditors once.
  auto again = role->ObjectGrantPermissions()->Add(T("SELECT "), T(""));
  again->Objects()->Add(T("Orders"), T(""));
  auto deny = role->ObjectDenyPermissions()->Add(T("DELETE"), T(""));
  deny->Objects()->Add(T("Orders"), T(""));
  fendrake::ValidateRoles(*generator_);
  for (const auto& table : {orders, items}) {
    auto granted = table->GrantPermissions()->Find(T("SELECT"));
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->Roles()->Count(), 1);
    EXPECT_TRUE(granted->Roles()->Exists(T("Auditors")));
  }
  EXPECT_TRUE(orders->DenyPermissions()->Find(T("DELETE")));
  // The denial names Orders alone, so it must not spread to the other table of the same role.
  EXPECT_FALSE(items->DenyPermissions()->Find(T("DELETE")));
  // The role's side is linked as well: its entry for the table receives the table's page key.
  EXPECT_EQ(Utf8(select->Objects()->Item(T("Orders"))->IndexKeyString), Utf8(orders->IndexKeyString()));
}

TEST_F(ReferenceValidationTest, ExampleReferencesRetryTheBareNameOnlyInSqlServer) {
  auto proc = AddProc("Report");
  proc->Example = T("EXEC Report");
  auto user = AddTable("Orders");
  user->Example = T("SELECT 1");
  // Three parts between semicolons. The first is unknown as written and is found as Report once
  // its owner is dropped; the empty part and the unknown name add nothing, not even a separator.
  user->ExRef = T("owner.Report;;missing");
  fendrake::ValidateExampleReferences(*generator_, *Current().DocumentedTables);
  EXPECT_EQ(Utf8(user->Example), "SELECT 1<br/> <br/>EXEC Report");

  fendrake::SetEngineDialect(fendrake::kDialectFirebird);
  // Cleared so that text found afterwards could only come from the second pass. In this dialect
  // owner.Report is not retried as Report, so nothing is added.
  user->Example.clear();
  fendrake::ValidateExampleReferences(*generator_, *Current().DocumentedTables);
  EXPECT_EQ(Utf8(user->Example), "");
}

TEST_F(ReferenceValidationTest, SeeAlsoKeepsTheNamesTheContentsHold) {
  Run().Model.ObjectIndex = std::make_shared<fendrake::TOCData>();
  Run().Model.ObjectIndex->Add(T("dbo.Orders"), T(""), T("2_1"));
  auto proc = AddProc("dbo.Pick");
  // Splits into one known name, one unknown name with blanks around it and an empty tail. Only the
  // first is in the object index, so the list ends with one entry.
  proc->SeeAlso = T("dbo.Orders; nothing ;");
  fendrake::ValidateSeeAlso(*generator_, Procs());
  const auto& list = *proc->SeeAlsoList();
  ASSERT_EQ(list.Count(), 1);
  // The value stored with a name is the page key from the object index, here the third argument
  // given to Add above.
  EXPECT_EQ(Utf8(list.Item(T("dbo.Orders"))->Value), "2_1");
}

TEST_F(ReferenceValidationTest, LinkInclusionRetriesWithoutTheOwner) {
  auto function = AddFunction("Parse", "splits");
  fendrake::LinkDetails users;
  // No function is documented under this full name, so the match comes from the part after the
  // dot. The entry keeps its written name and gains the key and description of Parse.
  auto qualified = users.Add(T("util.Parse"), T(""));
  auto unknown = users.Add(T("Other"), T(""));
  fendrake::ValidateObjectLinkInclusion(*generator_, *Current().DocumentedFunctions, users);
  EXPECT_EQ(Utf8(qualified->IndexKeyString), Utf8(function->IndexKeyString()));
  EXPECT_EQ(Utf8(qualified->Description), "splits");
  EXPECT_EQ(Utf8(unknown->IndexKeyString), "");
}

// This test adds no roles, object index, messages or procedures. Each validation has to cope with
// what is absent and must not create objects while looking for them.
TEST_F(ReferenceValidationTest, AnEmptyModelValidatesToNothing) {
  fendrake::ValidateRoles(*generator_);
  fendrake::ValidateSeeAlso(*generator_, Procs());
  fendrake::ReplaceCustomErrorsWithSystemErrors(*generator_, Procs());
  fendrake::ValidateDataSource(*generator_, Procs(), true);
  EXPECT_EQ(Procs().Count(), 0);
}

}  // namespace
