#include "engine/run/output/XMLObjectParts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/model/ProcDetails.h"
#include "engine/model/XMLHelperContext.h"
#include "platform/EngineError.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace fendrake {
namespace {

using platform::T;

class XMLObjectPartsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetXMLContext(); }
  void TearDown() override { ResetXMLContext(); }

  ProcDetailPtr Proc(const char* name) { return procs_.Add(T(name), T("")); }
  bool KeepProc(const ProcDetailPtr& proc) {
    return parts_.Keep(proc, [&](const XmlNode& parent) { procs_.MemberAsXML(*proc, parent); });
  }
  std::string Part(const DocumentedObject& object, bool* found = nullptr) const {
    std::string bytes;
    const bool kept = parts_.WritePart(object, [&](std::string_view piece) { bytes.append(piece); });
    if (found) *found = kept;
    return bytes;
  }

  ScratchFolder folder_{"xml-parts"};
  ProcDetails procs_;
  XMLObjectParts parts_{platform::PathText(folder_.Path())};
};

TEST_F(XMLObjectPartsTest, EachObjectGetsBackItsOwnPart) {
  ProcDetailPtr first = Proc("dbo.First");
  ProcDetailPtr second = Proc("dbo.Second");
  ProcDetailPtr unwritten = Proc("dbo.Unwritten");
  first->XMLSource = platform::SharedText(T("<pre>SELECT 1</pre>"));
  ASSERT_TRUE(KeepProc(second));
  ASSERT_TRUE(KeepProc(first));
  const std::string firstPart = Part(*first);
  EXPECT_EQ(firstPart.rfind("<Procedure name=\"dbo.First\"", 0), 0u) << firstPart;
  EXPECT_NE(firstPart.find("<Source><![CDATA[<pre>SELECT 1</pre>]]></Source>"), std::string::npos) << firstPart;
  EXPECT_EQ(firstPart.substr(firstPart.size() - 12), "</Procedure>");
  EXPECT_EQ(Part(*second).rfind("<Procedure name=\"dbo.Second\"", 0), 0u);
  bool found = true;
  EXPECT_EQ(Part(*unwritten, &found), "");
  EXPECT_FALSE(found);
  // Written again (a second page run), the later part is the one kept.
  first->Description = T("changed");
  ASSERT_TRUE(KeepProc(first));
  EXPECT_NE(Part(*first).find("<Description>changed</Description>"), std::string::npos);
}

// A part that failed is written as far as it got when the document asks
// for it, and its failure is raised there, where the document's writer
// logs it.
TEST_F(XMLObjectPartsTest, AFailedPartFailsAgainWhereTheDocumentIsWritten) {
  ProcDetailPtr broken = Proc("dbo.Broken");
  ASSERT_TRUE(parts_.Keep(broken, [&](const XmlNode& parent) {
    AddElement(parent, U"Procedure").setAttribute(U"name", U"dbo.Broken");
    throw platform::EngineError(91, T("Fendrake"), T("half way"));
  }));
  std::string bytes;
  try {
    parts_.WritePart(*broken, [&](std::string_view piece) { bytes.append(piece); });
    ADD_FAILURE() << "the failure was not raised";
  } catch (const platform::EngineError& error) {
    EXPECT_EQ(error.Number(), 91);
  }
  EXPECT_EQ(bytes, "<Procedure name=\"dbo.Broken\"/>");
}

}  // namespace
}  // namespace fendrake
