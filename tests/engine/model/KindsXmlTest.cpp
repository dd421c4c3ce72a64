// The XML form of functions, views, triggers, tables, columns and constraints.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/FunctionDetails.h"
#include "engine/model/SharedUDTLookup.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {
namespace {

using platform::T;
using platform::XmlDocument;
using platform::XmlNode;

// Gives each test an empty root element to write into, and returns the XML helper's context and
// the shared UDT look-up to a neutral state afterwards. Both are set through free functions and
// outlive the fixture object, so a look-up left installed would change the type links in later
// tests.
class KindsXml : public ::testing::Test {
 protected:
  void SetUp() override {
    // Done here as well as in TearDown, so that a test does not depend on what ran before it.
    ResetXMLContext();
    document_ = GetDocument(false);
    root_ = document_.appendChild(document_.createElement(T("root")));
  }
  void TearDown() override {
    SetSharedUDTLookup(nullptr);
    ResetXMLContext();
  }
  // Serialises from the root down, so each expected text includes the root element itself.
  std::string Xml() const { return platform::ToUtf8(root_.xml()); }

  XmlDocument document_;
  XmlNode root_;
};

TEST_F(KindsXml, BareTable) {
  TableDetails tables;
  // The name "#t" gives locality 2, where the plain name Orders in the next test gives 1. The
  // table's empty column and constraint lists produce no elements.
  tables.Add(T("#t"), T(""), true, 0);
  tables.AsXML(root_);
  EXPECT_EQ(Xml(),
            "<root><Table name=\"#t\" override=\"False\" locality=\"2\" file=\"\" ObjectType=\"2\" icon=\"0\" "
            "IndexKey=\"2_1\"><Description/></Table></root>");
}

TEST_F(KindsXml, TableWithColumnsAndConstraints) {
  // Stands in for the real list of types: it knows only Phone, in any case, and answers other
  // names with an empty text. The Phone column therefore gets a UDTIndex attribute of 7_3, and the
  // int column gets none.
  SetSharedUDTLookup([](platform::TextView type) { return platform::EqualsNoCase(type, U"Phone") ? T("7_3") : T(""); });
  TableDetails tables;
  auto t = tables.Add(T("Orders"), T("all orders"), true, 0);
  auto id = t->Columns()->Add(T("Id"), T(""));
  id->DataType = T("int");
  // The flag brings in the Identity child element with its seed and step; the Phone column,
  // without it, has only the attribute set to False.
  id->Identity = true;
  id->IdentitySeed = 1;
  id->IdentityStep = 1;
  auto phone = t->Columns()->Add(T("Phone"), T("call"));
  phone->DataType = T("Phone");
  phone->Nullable = true;
  phone->Value = T("''");
  // Clustering is left alone here and is written as 2, whereas kClustered on the primary key below
  // is written as 0.
  auto check = t->Constraints()->Add(T("CK_Qty"), T(""));
  check->ConstraintType = kConstraintCheck;
  check->Value = T("(Qty > 0)");
  auto pk = t->Constraints()->Add(T("PK_Orders"), T("key"));
  pk->ConstraintType = kConstraintPrimaryKey;
  pk->Clustering = kClustered;
  // The column is added without a description, and the expected text shows the constraint's own,
  // "key", under it.
  pk->Columns()->Add(T("Id"), T(""));
  // The table writes onto an element the caller has made, unlike the list's AsXML, which creates
  // one Table element for each member.
  t->AsXML(AddElement(root_, T("Table")));
  EXPECT_EQ(Xml(),
            "<root><Table name=\"Orders\" override=\"False\" locality=\"1\" file=\"\" ObjectType=\"2\" icon=\"0\" "
            "IndexKey=\"2_1\"><Description>all orders</Description><Columns>"
            "<Column name=\"Id\" type=\"int\" NULL=\"False\" identity=\"True\"><Identity seed=\"1\" step=\"1\"/>"
            "<Description/></Column>"
            "<Column name=\"Phone\" type=\"Phone\" UDTIndex=\"7_3\" NULL=\"True\" identity=\"False\">"
            "<Default>''</Default><Description>call</Description></Column></Columns><Constraints>"
            "<Constraint name=\"CK_Qty\" type=\"3\" clustered=\"2\" parent=\"\">"
            "<Condition><![CDATA[(Qty > 0)]]></Condition><Description/></Constraint>"
            "<Constraint name=\"PK_Orders\" type=\"1\" clustered=\"0\" parent=\"\"><Columns><Column name=\"Id\">"
            "<Description>key</Description></Column></Columns><Description>key</Description></Constraint>"
            "</Constraints></Table></root>");
}

// The constraint type picks the name of the element that holds the value: Default for a default,
// Condition for a check, and Value for the three key types.
TEST_F(KindsXml, ConstraintValueElementByType) {
  struct Case {
    int32_t type;
    const char* element;
  } cases[] = {{kConstraintDefault, "Default"}, {kConstraintCheck, "Condition"}, {kConstraintPrimaryKey, "Value"},
               {kConstraintForeignKey, "Value"}, {kConstraintUnique, "Value"}};
  for (const auto& c : cases) {
    Constraint constraint;
    constraint.ConstraintType = c.type;
    constraint.Value = T("0");
    const XmlNode element = AddElement(root_, T("Constraint"));
    constraint.AsXML(element);
    // The value is the first child, ahead of the description. Each case reads its own element, so
    // those left under the root by earlier cases do not matter.
    EXPECT_EQ(platform::ToUtf8(element.childNodes().at(0).nodeName()), c.element) << c.type;
  }
}

TEST_F(KindsXml, Trigger) {
  TriggerDetails triggers;
  auto trg = triggers.Add(T("trg"), T(""));
  // Only the type, two of the three events and the table are set. The delete event and the other
  // flags are still written, as False, so the expected text fixes the whole attribute order.
  trg->TriggerType = kTriggerAfter;
  trg->Insert = true;
  trg->Update = true;
  trg->TableName = T("dbo.Orders");
  triggers.AsXML(root_);
  EXPECT_EQ(Xml(),
            "<root><Trigger name=\"trg\" override=\"False\" ModifiesData=\"False\" transactional=\"False\" "
            "cursors=\"False\" ExecutesProcedures=\"False\" UsesTempTables=\"False\" type=\"2\" delete=\"False\" "
            "insert=\"True\" update=\"True\" table=\"dbo.Orders\" file=\"\" ObjectType=\"3\" icon=\"0\" "
            "IndexKey=\"3_1\" DynamicContent=\"False\" Encrypted=\"False\"><Description/></Trigger></root>");
}

TEST_F(KindsXml, ViewAndCommonTableExpression) {
  ViewDetails views;
  auto v = views.Add(T("v"), T(""));
  v->ObjectType = kTypeView;
  auto cte = v->CTEDetails()->Add(T("c"), T(""));
  cte->ObjectType = kTypeCTE;
  // The suffix is built from the view's page key, so the view needs its type and number first.
  // "4_1" gives "_4_1", and the inner entry, number 1 of type 12, becomes 12_1_4_1. It is written
  // as a View element too, but without the override attribute.
  cte->SetIndexKeySuffix(OwnerSuffix(v->IndexKeyString()));
  views.AsXML(root_);
  EXPECT_EQ(Xml(),
            "<root><View name=\"v\" override=\"False\" ModifiesData=\"False\" transactional=\"False\" "
            "cursors=\"False\" ExecutesProcedures=\"False\" UsesTempTables=\"False\" file=\"\" ObjectType=\"4\" "
            "icon=\"0\" IndexKey=\"4_1\" DynamicContent=\"False\" Encrypted=\"False\" Materialized=\"False\">"
            "<Description/><CTEs><View name=\"c\" ModifiesData=\"False\" transactional=\"False\" cursors=\"False\" "
            "ExecutesProcedures=\"False\" UsesTempTables=\"False\" file=\"\" ObjectType=\"12\" icon=\"0\" "
            "IndexKey=\"12_1_4_1\" DynamicContent=\"False\" Encrypted=\"False\" Materialized=\"False\">"
            "<Description/></View></CTEs></View></root>");
}

TEST_F(KindsXml, MultiStatementFunction) {
  // No type is known here, so DataType is written without a UDTIndex beside it.
  SetSharedUDTLookup([](platform::TextView) { return T(""); });
  FunctionDetails functions;
  auto f = functions.Add(T("dbo.f"), T(""));
  f->Name = T("dbo.f");
  f->FunctionType = kFunctionMultiStatementTable;
  f->DataType = T("TABLE");
  // The returned table bears the function's name, which is set before this call. Its page key is
  // 2_1 followed by the function's own 6_1, and it is written inside TableStructure after the
  // description.
  f->AddReturnedTable();
  functions.AsXML(root_);
  EXPECT_EQ(Xml(),
            "<root><Function name=\"dbo.f\" override=\"False\" type=\"3\" transactional=\"False\" cursors=\"False\" "
            "DataType=\"TABLE\" file=\"\" ObjectType=\"6\" icon=\"0\" IndexKey=\"6_1\" DynamicContent=\"False\" "
            "Encrypted=\"False\"><Description/><TableStructure><Table name=\"dbo.f\" override=\"False\" "
            "locality=\"1\" file=\"\" ObjectType=\"2\" icon=\"0\" IndexKey=\"2_1_6_1\"><Description/></Table>"
            "</TableStructure></Function></root>");
}

TEST_F(KindsXml, ExternalFunctionReturningAType) {
  // Only Money_t is known, so the returned type gets UDTIndex 7_2 straight after DataType.
  SetSharedUDTLookup([](platform::TextView type) { return platform::EqualsNoCase(type, U"Money_t") ? T("7_2") : T(""); });
  FunctionDetails functions;
  auto f = functions.Add(T("ext"), T(""));
  f->Name = T("ext");
  f->FunctionType = kFunctionScalar;
  f->DataType = T("Money_t");
  // These two fields add the closing attributes ExternalMethod and ExternalModule, which are
  // absent from the function in the test above, where neither is set.
  f->ExternalMethod = T("entry");
  f->ExternalModule = T("lib");
  functions.AsXML(root_);
  EXPECT_EQ(Xml(),
            "<root><Function name=\"ext\" override=\"False\" type=\"1\" transactional=\"False\" cursors=\"False\" "
            "DataType=\"Money_t\" UDTIndex=\"7_2\" file=\"\" ObjectType=\"6\" icon=\"0\" IndexKey=\"6_1\" "
            "DynamicContent=\"False\" Encrypted=\"False\" ExternalMethod=\"entry\" ExternalModule=\"lib\">"
            "<Description/></Function></root>");
}

}  // namespace
}  // namespace fendrake
