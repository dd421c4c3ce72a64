// The XML elements of indices, errors and messages, roles, types, synonyms
// and reports.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/ErrorDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "tests/engine/model/XMLTestSupport.h"

namespace fendrake {
namespace {

using platform::T;

class ModelKindsXml : public testing::XMLTest {
 protected:
  // Writes a list below a fresh root element and returns that element as UTF-8 text. The XML
  // context is reset on each call, so a test can write the same list twice and the second result
  // does not depend on the first.
  template <class List>
  std::string Written(const List& list, const char* rootName = "Root") {
    ResetXMLContext();
    XmlDocument document = GetDocument(false);
    XmlNode root = document.appendChild(document.createElement(T(rootName)));
    list.AsXML(root);
    return platform::ToUtf8(root.xml());
  }
};

TEST_F(ModelKindsXml, Indices) {
  IndexDetails indices;
  IndexDetailPtr index = indices.Add(T("Orders.IX_Date"), T("by date"));
  index->Name = T("IX_Date");
  index->TableName = T("Orders");
  index->Unique = true;
  // Clustering is written as a number, unlike Unique, which becomes True or False.
  index->Clustering = 1;
  index->Columns()->Add(T("OrderDate DESC"), {});
  IndexDetailPtr bare = indices.Add(T("Orders.IX_None"), {});
  bare->Name = T("IX_None");
  // The index's description appears twice, once below its column and once below the index itself.
  // IndexKey joins the object type and the position in the list, so the second index gets 5_2. The
  // bare index still writes its empty attributes and elements.
  EXPECT_EQ(Written(indices),
            "<Root>"
            "<Index name=\"IX_Date\" override=\"False\" unique=\"True\" clustered=\"1\" TableName=\"Orders\" file=\"\" "
            "ObjectType=\"5\" icon=\"0\" IndexKey=\"5_1\" IsXML=\"False\">"
            "<Columns><Column name=\"OrderDate DESC\"><Description>by date</Description></Column></Columns>"
            "<Description>by date</Description></Index>"
            "<Index name=\"IX_None\" override=\"False\" unique=\"False\" clustered=\"0\" TableName=\"\" file=\"\" "
            "ObjectType=\"5\" icon=\"0\" IndexKey=\"5_2\" IsXML=\"False\"><Columns/><Description/></Index>"
            "</Root>");
}

TEST_F(ModelKindsXml, RaisedErrorsAndMessages) {
  ErrorDetails raised;
  // The text, severity 16 and state 1 come from the statement's three arguments. It gives a
  // literal text and no message number, so the error gets 50000, SQL Server's number for such
  // messages.
  raised.ParseTSQLDetails(T("p"), T("RAISERROR('Customer not found', 16, 1)"));
  EXPECT_EQ(Written(raised),
            "<Root><Error State=\"1\" Severity=\"16\" ObjectType=\"11\" Id=\"50000\">"
            "<Text>Customer not found</Text><Error/></Error></Root>");

  ErrorDetails messages;
  ErrorDetailPtr message = messages.Add(T("50001"), true);
  message->Name = T("50001");
  message->Id = 50001;
  message->Text = T("Bad thing");
  message->Severity = T("16");
  message->Description = T("Raised when a thing is bad");
  message->Source = T("exec sp_addmessage 50001, 16, 'Bad thing'");
  message->IconIndex = 4;
  // Nothing raises it, and its documentation is kept.
  EXPECT_EQ(Written(messages),
            "<Root><Error State=\"\" Severity=\"16\" ObjectType=\"11\" Id=\"50001\" icon=\"4\" IndexKey=\"11_1\">"
            "<Text>Bad thing</Text><Error>50001</Error><Description>Raised when a thing is bad</Description>"
            "<Source>exec sp_addmessage 50001, 16, 'Bad thing'</Source></Error></Root>");
}

TEST_F(ModelKindsXml, RolesWithPermissions) {
  Roles roles;
  RolePtr role = roles.Add(T("Auditors"), {});
  role->Members()->Add(T("bob"), {});
  // Each Add returns the new entry, so the chain files Orders under the SELECT permission. No
  // index key is given for the member or the object, so both are written with an empty one.
  role->ObjectGrantPermissions()->Add(T("SELECT"), {})->Objects()->Add(T("Orders"), {});
  // The collections filled above show up as elements; other kinds of permission leave none behind.
  EXPECT_EQ(Written(roles),
            "<Root><Role name=\"Auditors\" file=\"\" ObjectType=\"9\" icon=\"0\" IndexKey=\"9_1\"><Description/>"
            "<Members><Member name=\"bob\" IndexKey=\"\"/></Members>"
            "<ObjectGrantPermissions><Permission name=\"SELECT\"><Objects><Link ObjectName=\"Orders\" IndexKey=\"\">"
            "<Description/></Link></Objects></Permission></ObjectGrantPermissions></Role></Root>");
}

TEST_F(ModelKindsXml, ReportWithoutParameters) {
  ReportDetails reports;
  ReportDetailPtr report = reports.Add(T("Sales"), {});
  report->Add(T("Q"), {});
  const std::string xml = Written(reports);
  // A report that has no parameters omits the whole element, whereas an empty author is still
  // written. Only fragments are searched for, so other parts of the report's XML can change
  // without breaking this test.
  EXPECT_EQ(xml.find("ReportParameters"), std::string::npos);
  EXPECT_NE(xml.find("<Queries><Query name=\"Q\""), std::string::npos);
  EXPECT_NE(xml.find("<Author/>"), std::string::npos);
  // Adding one parameter to the same report is enough for the element to appear in the next run.
  report->ReportParameters()->Add(T("Year"), {});
  EXPECT_NE(Written(reports).find("<ReportParameters><ReportParameter"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
