// The XML form of procedures, parameters, result sets and link lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/ProcDetails.h"
#include "engine/model/SharedUDTLookup.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {
namespace {

using platform::T;
using platform::XmlDocument;
using platform::XmlNode;

class ModelXml : public ::testing::Test {
 protected:
  // Each test starts with a reset context and an empty root element, to which the lists append
  // their own elements.
  void SetUp() override {
    ResetXMLContext();
    document_ = GetDocument(false);
    root_ = document_.appendChild(document_.createElement(T("root")));
  }
  // The type look-up is held outside the fixture and one test installs its own, so it is removed
  // here; otherwise later tests would get type indices from it.
  void TearDown() override {
    SetSharedUDTLookup(nullptr);
    ResetXMLContext();
  }
  // Writes the root element alone, so the expected strings need no XML declaration.
  std::string Xml() const { return platform::ToUtf8(root_.xml()); }
  // Names of the element's children in order.
  static std::vector<std::string> ChildNames(const XmlNode& element) {
    std::vector<std::string> names;
    for (const XmlNode& child : element.childNodes()) names.push_back(platform::ToUtf8(child.nodeName()));
    return names;
  }

  XmlDocument document_;
  XmlNode root_;
};

TEST_F(ModelXml, GenericBatchElement) {
  ProcDetails batches;
  // The object type picks the element name, Batch, and the first half of the index key, giving
  // 10_1 for the first batch.
  batches.SetObjectType(kTypeGenericBatch);
  batches.Add(T("Batch 1"), T(""));
  batches.AsXML(root_);
  // The batch has neither an OutputParameter nor an Encrypted attribute; both do appear for the
  // procedure in the next test, where they are set.
  EXPECT_EQ(Xml(),
            "<root><Batch name=\"Batch 1\" ModifiesData=\"False\" transactional=\"False\" cursors=\"False\" "
            "ExecutesProcedures=\"False\" UsesTempTables=\"False\" file=\"\" ObjectType=\"10\" icon=\"0\" "
            "IndexKey=\"10_1\" DynamicContent=\"False\" Locality=\"1\"><Description/></Batch></root>");
}

TEST_F(ModelXml, ProcedureAttributesAndChildrenInOrder) {
  ProcDetails procs;
  procs.SetObjectType(kTypeProcedure);
  auto p = procs.Add(T("dbo.p"), T("lists orders"));
  p->Override = true;
  p->ChangesData = true;
  p->OutputParameter = true;
  p->Encrypted = true;
  p->SourceFilename = T("p.sql");
  p->IconIndex = 4;
  p->XMLSource = T("create proc p");
  p->Example = T("exec p");
  // The parameter's Name is set apart from its key, because the XML takes its name attribute from
  // that field, as the last check of this test shows.
  p->ParameterDetails()->Add(T("a"), T(""))->Name = T("a");
  p->ResultSets()->Add(T("1"), T("rows"));
  p->ReturnValues()->Add(T("0"), T("ok"));
  p->CalledProcedures()->Add(T("q"), T(""));
  // For this list the second argument is the index key of the related object, not a description.
  p->SeeAlsoList()->Add(T("dbo.r"), T("1_9"));
  p->DataSources()->Add(T("dbo.Orders"), T(""));
  p->DataModifiedBy();  // read but empty: not written
  p->UsedByReports()->Add(T("Sales"), T(""));
  procs.AsXML(root_);

  const XmlNode element = root_.firstChild();
  EXPECT_EQ(platform::ToUtf8(element.nodeName()), "Procedure");
  std::vector<std::string> attributes;
  for (const XmlNode& attribute : element.attributes()) attributes.push_back(platform::ToUtf8(attribute.nodeName()));
  // Order is part of what is checked, so names are compared as a list instead of being looked up
  // one at a time.
  EXPECT_EQ(attributes, (std::vector<std::string>{"name", "override", "ModifiesData", "transactional", "cursors",
                                                  "ExecutesProcedures", "UsesTempTables", "OutputParameter", "file",
                                                  "ObjectType", "icon", "IndexKey", "DynamicContent", "Encrypted",
                                                  "Locality"}));
  EXPECT_EQ(element.getAttribute(T("ModifiesData")), T("True"));
  EXPECT_EQ(element.getAttribute(T("IndexKey")), T("1_1"));
  EXPECT_EQ(element.getAttribute(T("icon")), T("4"));
  // The elements come in a fixed order, with Source and Example ahead of Description. Some names
  // differ from the members they come from: SeeAlsoList becomes RelatedObjects, DataSources
  // becomes DataSourcesFor and UsedByReports becomes UsedInReports.
  EXPECT_EQ(ChildNames(element),
            (std::vector<std::string>{"Source", "Example", "Description", "Parameters", "ResultSets", "ReturnValues",
                                      "CalledProcedures", "RelatedObjects", "DataSourcesFor", "UsedInReports"}));
  // A return value holds its description as direct text, without a Description element of its own.
  EXPECT_EQ(platform::ToUtf8(element.selectSingleNode(T("ReturnValues")).xml()),
            "<ReturnValues><ReturnValue name=\"0\">ok</ReturnValue></ReturnValues>");
  EXPECT_EQ(platform::ToUtf8(element.selectSingleNode(T("RelatedObjects")).xml()),
            "<RelatedObjects><Object name=\"dbo.r\" IndexKey=\"1_9\"/></RelatedObjects>");
  EXPECT_EQ(element.selectSingleNode(T("Parameters/Parameter/@name")).text(), T("a"));
}

TEST_F(ModelXml, LinkList) {
  LinkDetails list;
  // The angle brackets in the description make the writer use a CDATA section. Texts without
  // markup characters, as in the other tests, are written plainly.
  list.Add(T("[dbo].[Orders]"), T("a <b>"), T("1_5"));
  list.AsXML(root_);
  EXPECT_EQ(Xml(), "<root><Link ObjectName=\"dbo.Orders\" IndexKey=\"1_5\"><Description><![CDATA[a <b>]]></Description></Link></root>");
}

TEST_F(ModelXml, ResultSetWithColumns) {
  ResultSets sets;
  auto set = sets.Add(T("1"), T("rows"));
  // The columns are written before the set's own description, although the description was given
  // first.
  set->Columns()->Add(T("id"), T("key"));
  set->DataSources();  // empty: no element
  sets.AsXML(root_);
  EXPECT_EQ(Xml(),
            "<root><ResultSet index=\"1\"><Columns><Column name=\"id\"><Description>key</Description></Column>"
            "</Columns><Description>rows</Description></ResultSet></root>");
}

TEST_F(ModelXml, ResultSetWithDeclaredColumnsAndSources) {
  ResultSets sets;
  auto set = sets.Add(T("2"), T(""));
  // Once a set has declared columns they replace the plain ones, so this column must not turn up
  // in the output.
  set->Columns()->Add(T("ignored"), T(""));
  auto total = set->ParameterizedColumns()->Add(T("total"), T("sum"));
  total->Name = T("total");
  total->DataType = T("int");
  total->IsColumn = true;
  // Sources follow the description and are written as links, with the index key given here.
  set->DataSources()->Add(T("t"), T(""), T("2_1"));
  sets.AsXML(root_);
  EXPECT_EQ(Xml(),
            "<root><ResultSet index=\"2\"><Columns><Column name=\"total\" type=\"int\"><Description>sum</Description>"
            "</Column></Columns><Description/><DataSources><Link ObjectName=\"t\" IndexKey=\"2_1\"><Description/>"
            "</Link></DataSources></ResultSet></root>");
}

TEST_F(ModelXml, ParameterNamesItsUserDefinedType) {
  // The look-up has to be in place before AsXML runs. It answers 7_3 for dbo.Phone and an empty
  // text for other types, and an empty answer means that no UDTIndex attribute is written, as for
  // the int parameter.
  SetSharedUDTLookup([](platform::TextView type) { return type == T("dbo.Phone") ? T("7_3") : Text(); });
  ParameterDetails params;
  auto phone = params.Add(T("phone"), T("d"));
  phone->Name = T("phone");
  phone->DataType = T("dbo.Phone");
  phone->Required = true;
  auto n = params.Add(T("n"), T(""));
  n->Name = T("n");
  n->DataType = T("int");
  n->Default = T("5");
  n->Output = true;
  params.AsXML(root_);
  // A parameter without a default still gets an empty Default element, and both flags are written
  // whether they are set or not.
  EXPECT_EQ(Xml(),
            "<root><Parameter name=\"phone\" type=\"dbo.Phone\" UDTIndex=\"7_3\" required=\"True\" output=\"False\">"
            "<Default/><Description>d</Description></Parameter>"
            "<Parameter name=\"n\" type=\"int\" required=\"False\" output=\"True\">"
            "<Default>5</Default><Description/></Parameter></root>");
}

}  // namespace
}  // namespace fendrake
