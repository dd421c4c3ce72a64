// What the code kinds share through CodeObject: each kind writes the lists
// it has in its own order and no list it does not have, and each kind's
// copy shares the lists and drops what the run builds per page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/model/FunctionDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/SharedUDTLookup.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {
namespace {

using platform::T;
using platform::XmlNode;

// One entry in every list of the base, and the texts that have elements.
void FillEveryList(CodeObject& object) {
  object.XMLSource = T("src");
  object.PageHeader = T("head");
  object.Example = T("ex");
  object.SeeAlsoList()->Add(T("other"), T("1_9"));
  object.ParameterDetails()->Add(T("@p"), T(""));
  object.RaiseErrors()->Add(T("e"), false);
  object.ResultSets()->Add(T("1"), T(""));
  object.TempTableDetails()->Add(T("#t"), T(""), true, 0);
  object.CTEDetails()->Add(T("c"), T(""));
  object.GrantPermissions()->Add(T("SELECT"), T(""));
  object.DenyPermissions()->Add(T("DELETE"), T(""));
  for (LinkDetailsPtr* list :
       {&object.CalledProcedures(), &object.CalledFunctions(), &object.DataSources(), &object.DataModifications(),
        &object.ReferencedSynonyms(), &object.DataSourceIn(), &object.DataModifiedBy(), &object.UsedByReports(),
        &object.DefinedSynonyms(), &object.CallingProcedures(), &object.CallingTriggers(),
        &object.CallingGenerics(), &object.CallingFunctions(), &object.CallingViews()}) {
    (*list)->Add(T("x"), T(""), T("1_1"));
  }
}

std::vector<std::string> ChildNames(const XmlNode& element) {
  std::vector<std::string> names;
  for (const XmlNode& child : element.childNodes()) names.push_back(platform::ToUtf8(child.nodeName()));
  return names;
}

class CodeObjectXml : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetXMLContext();
    SetSharedUDTLookup([](platform::TextView) { return T(""); });
    document_ = GetDocument(false);
    root_ = document_.appendChild(document_.createElement(T("root")));
  }
  void TearDown() override {
    SetSharedUDTLookup(nullptr);
    ResetXMLContext();
  }
  std::vector<std::string> ListsOf(const std::function<void(const XmlNode&)>& write) {
    const XmlNode element = AddElement(root_, T("Object"));
    write(element);
    return ChildNames(element);
  }

  platform::XmlDocument document_;
  XmlNode root_;
};

using Names = std::vector<std::string>;

TEST_F(CodeObjectXml, EachKindWritesItsOwnListsInItsOwnOrder) {
  const Names procedure = {"Source", "Header", "Example", "Description", "Parameters", "Errors", "ResultSets",
                           "ReturnValues", "CalledProcedures", "CallingProcedures", "CallingTriggers",
                           "CallingGenerics", "RelatedObjects", "DataSourcesFor", "ModifiesDataIn",
                           "DenyPermissions", "GrantPermissions", "CalledFunctions", "CallingFunctions",
                           "CallingViews", "DataSourceIn", "ModifiedBy", "TemporaryTables", "CTEs",
                           "ReferencedSynonyms", "DefinedSynonyms", "UsedInReports"};
  ProcDetails procs;
  procs.SetObjectType(kTypeProcedure);
  auto p = procs.Add(T("p"), T(""));
  FillEveryList(*p);
  p->ReturnValues()->Add(T("0"), T("ok"));
  EXPECT_EQ(ListsOf([&](const XmlNode& e) { p->AsXML(e); }), procedure);

  FunctionDetails functions;
  auto f = functions.Add(T("f"), T(""));
  FillEveryList(*f);
  f->AddReturnedTable();
  EXPECT_EQ(ListsOf([&](const XmlNode& e) { f->AsXML(e); }),
            (Names{"Source", "Header", "Example", "Description", "Parameters", "Errors", "ResultSets",
                   "TableStructure", "CalledProcedures", "RelatedObjects", "DataSourceIn", "ModifiedBy",
                   "DataSourcesFor", "ModifiesDataIn", "DenyPermissions", "GrantPermissions", "CallingFunctions",
                   "CallingProcedures", "CallingTriggers", "CallingGenerics", "CallingViews", "CalledFunctions",
                   "TemporaryTables", "CTEs", "ReferencedSynonyms", "DefinedSynonyms", "UsedInReports"}));

  ViewDetails views;
  auto v = views.Add(T("v"), T(""));
  v->ObjectType = kTypeView;
  FillEveryList(*v);
  v->Indicies()->Add(T("ix"), T(""), T("5_1"));
  v->Triggers()->Add(T("trg"), T(""), T("3_1"));
  EXPECT_EQ(ListsOf([&](const XmlNode& e) { v->AsXML(e); }),
            (Names{"Source", "Header", "Example", "Description", "Errors", "ResultSets", "CalledProcedures",
                   "Indices", "Triggers", "RelatedObjects", "DataSourceIn", "ModifiedBy", "DataSourcesFor",
                   "ModifiesDataIn", "DenyPermissions", "GrantPermissions", "CalledFunctions", "TemporaryTables",
                   "CTEs", "ReferencedSynonyms", "DefinedSynonyms", "UsedInReports"}));

  TriggerDetails triggers;
  auto t = triggers.Add(T("t"), T(""));
  FillEveryList(*t);
  EXPECT_EQ(ListsOf([&](const XmlNode& e) { t->AsXML(e); }),
            (Names{"Source", "Header", "Example", "Description", "Errors", "CalledProcedures", "RelatedObjects",
                   "DataSourcesFor", "ModifiesDataIn", "DenyPermissions", "GrantPermissions", "CalledFunctions",
                   "TemporaryTables", "CTEs", "ReferencedSynonyms"}));

  ReportDetails reports;
  auto r = reports.Add(T("r"), T(""));
  FillEveryList(*r);
  auto q = r->Add(T("q"), T(""));
  FillEveryList(*q);
  EXPECT_EQ(ListsOf([&](const XmlNode& e) { q->AsXML(e); }),
            (Names{"Source", "Description", "Parameters", "Errors", "ResultSets", "CalledProcedures",
                   "DataSourcesFor", "ModifiesDataIn", "CalledFunctions", "TemporaryTables", "CTEs",
                   "ReferencedSynonyms"}));
  EXPECT_EQ(ListsOf([&](const XmlNode& e) { r->AsXML(e); }),
            (Names{"Source", "Header", "Description", "Errors", "CalledProcedures", "DataSourcesFor",
                   "ModifiesDataIn", "CalledFunctions", "TemporaryTables", "CTEs", "Queries", "Author"}));
}

// The same list writers, the attributes of each kind in its own order.
TEST_F(CodeObjectXml, NatureAttributesOfAGenericBatchAndAReportQuery) {
  ProcDetails generics;
  generics.SetObjectType(kTypeGenericBatch);
  auto g = generics.Add(T("Generic Batch #1"), T(""));
  g->ChangesData = true;
  g->Encrypted = true;
  XmlNode element = AddElement(root_, T("Batch"));
  g->AsXML(element);
  EXPECT_EQ(platform::ToUtf8(element.xml()),
            "<Batch name=\"Generic Batch #1\" ModifiesData=\"True\" transactional=\"False\" cursors=\"False\" "
            "ExecutesProcedures=\"False\" UsesTempTables=\"False\" file=\"\" ObjectType=\"10\" icon=\"0\" "
            "IndexKey=\"10_1\" DynamicContent=\"False\" Locality=\"1\"><Description/></Batch>");

  ReportQueryDetail query;
  query.Name = T("q");
  query.Executes = true;
  query.CommandType = 2;
  element = AddElement(root_, T("Query"));
  query.AsXML(element);
  EXPECT_EQ(platform::ToUtf8(element.xml()),
            "<Query name=\"q\" ModifiesData=\"False\" transactional=\"False\" cursors=\"False\" "
            "ExecutesProcedures=\"True\" UsesTempTables=\"False\" ObjectType=\"15\" IndexKey=\"15_0\" "
            "DynamicContent=\"False\" CommandType=\"2\"><Description/></Query>");
}

// Every kind's copy shares each list with the original, starts without
// related objects and XML source, and keeps permissions only for a
// function.
template <class Detail>
void ExpectSharingCopy(const std::shared_ptr<Detail>& original, bool keepsPermissions) {
  original->XMLSource = T("x");
  original->SeeAlsoList()->Add(T("a"), T("1_1"));
  original->GrantPermissions()->Add(T("SELECT"), T(""));
  const std::shared_ptr<Detail> copy = Detail::CopyOf(*original);
  CodeObject& from = *original;
  CodeObject& to = *copy;
  EXPECT_EQ(to.DataSources(), from.DataSources());
  EXPECT_EQ(to.RaiseErrors(), from.RaiseErrors());
  EXPECT_EQ(to.TempTableDetails(), from.TempTableDetails());
  EXPECT_EQ(to.CTEDetails(), from.CTEDetails());
  EXPECT_EQ(to.CallingViews(), from.CallingViews());
  EXPECT_EQ(to.Execs(), from.Execs());
  EXPECT_TRUE(to.XMLSource.empty());
  EXPECT_EQ(to.SeeAlsoList()->Count(), 0);
  EXPECT_EQ(to.GrantPermissions() == from.GrantPermissions(), keepsPermissions);
  EXPECT_EQ(to.GrantPermissions()->Count(), keepsPermissions ? 1 : 0);
}

TEST(CodeObjectCopy, EveryKindSharesItsListsAndDropsItsPageState) {
  ExpectSharingCopy(std::make_shared<ProcDetail>(), false);
  ExpectSharingCopy(std::make_shared<ViewDetail>(), false);
  ExpectSharingCopy(std::make_shared<TriggerDetail>(), false);
  ExpectSharingCopy(std::make_shared<ReportQueryDetail>(), false);
  ExpectSharingCopy(std::make_shared<FunctionDetail>(), true);
}

// Once a page is written, the lists its reading made empty are let go; a
// list with entries, one shared with another holder and one set apart by
// its case rule stay, and a later read sees an empty list again.
TEST(CodeObjectLists, EmptyListsHeldAloneAreLetGo) {
  ProcDetail proc;
  proc.CallingViews();
  proc.GrantPermissions();
  proc.DataSources()->Add(T("t"), T(""), T(""));
  const LinkDetailsPtr shared = proc.CalledFunctions();
  proc.DataModifiedBy()->SetCaseSensitive(!proc.DataModifiedBy()->CaseSensitive());
  const LinkDetails* kept = proc.DataModifiedBy().get();
  proc.ReleaseEmptyLists();
  EXPECT_EQ(proc.DataSources()->Count(), 1);
  EXPECT_EQ(proc.CalledFunctions(), shared);
  EXPECT_EQ(proc.DataModifiedBy().get(), kept);
  // The released ones come back empty on the next read.
  const auto& again = proc.CallingViews();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Count(), 0);
  EXPECT_EQ(proc.GrantPermissions()->Count(), 0);
}

// The used-side lists go together once each is let go; a copy made after
// still shares them with the original, and a list with entries keeps them.
// A result set's empty declared columns and data sources go with the
// object's other empty lists; its columns and the XML stay as they were.
TEST_F(CodeObjectXml, EmptyListsOfAResultSetGoWithoutChangingTheXml) {
  ProcDetail proc;
  proc.Name = T("dbo.p");
  const ResultSetPtr set = proc.ResultSets()->Add(T("1"), T(""));
  set->AddColumn(T("a"), T(""), T("dbo.p"), false);
  const std::weak_ptr<ParameterDetails> declared = set->ParameterizedColumns();
  const std::weak_ptr<LinkDetails> sources = set->DataSources();
  const XmlNode before = AddElement(root_, T("Procedure"));
  proc.AsXML(before);
  proc.ReleaseEmptyLists();
  EXPECT_TRUE(declared.expired());
  EXPECT_TRUE(sources.expired());
  const XmlNode after = AddElement(root_, T("Procedure"));
  proc.AsXML(after);
  EXPECT_EQ(platform::ToUtf8(after.xml()), platform::ToUtf8(before.xml()));
  EXPECT_EQ(proc.ResultSets()->Count(), 1);
}

TEST(CodeObjectLists, UsedSideListsLetGoTogetherAreSharedByALaterCopy) {
  auto proc = std::make_shared<ProcDetail>();
  proc->CallingViews();
  proc->DenyPermissions();
  proc->UsedByReports();
  proc->ReleaseEmptyLists();
  const ProcDetailPtr copy = ProcDetail::CopyOf(*proc);
  EXPECT_EQ(copy->CallingViews(), proc->CallingViews());
  EXPECT_EQ(copy->DataSourceIn(), proc->DataSourceIn());
  proc->CallingProcedures()->Add(T("dbo.caller"), T(""), T(""));
  proc->ReleaseEmptyLists();
  EXPECT_EQ(proc->CallingProcedures()->Count(), 1);
  EXPECT_EQ(copy->CallingProcedures()->Count(), 1);
}

// The result sets, parameters, errors, local objects, executed names and
// return values a written page leaves empty go too, and the object's XML
// reads the same without them; a list with entries stays, and so does a
// function's list of executed names, which its parser hands over.
TEST_F(CodeObjectXml, EmptyListsOfEveryKindGoWithoutChangingTheXml) {
  ProcDetail proc;
  proc.Name = T("dbo.p");
  proc.XMLSource = T("<b>create</b> proc");
  proc.DataSources()->Add(T("t"), T(""), T(""));
  const std::weak_ptr<ResultSets> sets = proc.ResultSets();
  const std::weak_ptr<ParameterDetails> parameters = proc.ParameterDetails();
  const std::weak_ptr<ErrorDetails> errors = proc.RaiseErrors();
  const std::weak_ptr<TableDetails> tables = proc.TempTableDetails();
  const std::weak_ptr<ViewDetails> ctes = proc.CTEDetails();
  const std::weak_ptr<Attributes> execs = proc.Execs();
  const std::weak_ptr<Attributes> values = proc.ReturnValues();
  const auto xml = [&](const CodeObject& object) {
    const XmlNode element = AddElement(root_, T("Procedure"));
    object.AsXML(element);
    return platform::ToUtf8(element.xml());
  };
  const std::string before = xml(proc);
  proc.ReleaseEmptyLists();
  proc.SettleWrittenSources(WrittenSource::KeptForXML);
  for (const bool gone : {sets.expired(), parameters.expired(), errors.expired(), tables.expired(), ctes.expired(),
                          execs.expired(), values.expired()}) {
    EXPECT_TRUE(gone);
  }
  EXPECT_EQ(xml(proc), before);
  EXPECT_EQ(proc.DataSources()->Count(), 1);

  FunctionDetail function;
  function.Execs() = std::make_shared<Attributes>();
  function.ReleaseEmptyLists();
  EXPECT_TRUE(function.Execs());
}

// A written page lets go of what only it shows, result sets included; the
// contents, the index and the links of later pages still need the name,
// the used side and whether the code returns rows.
TEST(CodeObjectLists, OwnPageListsGoAndWhetherRowsAreReturnedStays) {
  struct Case {
    const char* name;
    int sets;
  };
  for (const Case c : {Case{"none", 0}, Case{"one", 1}, Case{"two", 2}}) {
    SCOPED_TRACE(c.name);
    ProcDetail proc;
    proc.Name = T("dbo.p");
    for (int i = 1; i <= c.sets; ++i) proc.ResultSets()->Add(platform::ToText(i), T(""))->AddColumn(T("a"), T(""), T("dbo.p"), false);
    proc.DataSources()->Add(T("t"), T(""), T(""));
    proc.CallingProcedures()->Add(T("dbo.caller"), T(""), T(""));
    const std::weak_ptr<ResultSets> sets = proc.ResultSets();
    EXPECT_EQ(proc.ReturnsRows(), c.sets > 0);
    proc.ReleaseOwnPageLists();
    EXPECT_TRUE(sets.expired());
    EXPECT_FALSE(proc.DataSourcesIfAny());
    EXPECT_EQ(proc.ReturnsRows(), c.sets > 0);
    EXPECT_EQ(proc.CallingProcedures()->Count(), 1);
    EXPECT_EQ(proc.Name, T("dbo.p"));
  }
}

// The lists most objects leave empty are let go together once written, but
// a list a function's parser handed over stays with its entries, and one
// read again afterwards starts empty without touching what a copy shares.
TEST(CodeObjectLists, RareListsGoTogetherExceptAHandedOverOne) {
  const auto fill = [](CodeObject& object) {
    object.Execs() = std::make_shared<Attributes>();
    object.Execs()->Add(T("dbo.other"), T(""));
    object.RaiseErrors()->Add(T("e"), false);
    object.CalledProcedures()->Add(T("dbo.other"), T(""), T(""));
    object.DataModifications()->Add(T("t"), T(""), T(""));
    object.TempTableDetails()->Add(T("#t"), T(""), true, 0);
    object.ReferencedSynonyms()->Add(T("s"), T(""), T(""));
  };
  ProcDetail proc;
  FunctionDetail function;
  fill(proc);
  fill(function);
  const LinkDetailsPtr calledByProc = proc.CalledProcedures();
  proc.ReleaseOwnPageLists();
  function.ReleaseOwnPageLists();
  for (CodeObject* object : {static_cast<CodeObject*>(&proc), static_cast<CodeObject*>(&function)}) {
    EXPECT_FALSE(object->RaiseErrorsIfAny());
    EXPECT_FALSE(object->DataModificationsIfAny());
    EXPECT_FALSE(object->TempTableDetailsIfAny());
    EXPECT_EQ(object->CalledProcedures()->Count(), 0);
    EXPECT_EQ(object->ReferencedSynonyms()->Count(), 0);
  }
  EXPECT_FALSE(proc.ExecsIfAny());
  ASSERT_TRUE(function.ExecsIfAny());
  EXPECT_EQ(function.ExecsIfAny()->Count(), 1);
  EXPECT_EQ(calledByProc->Count(), 1);
}

}  // namespace
}  // namespace fendrake
