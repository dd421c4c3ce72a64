#include "engine/run/output/XMLObjectParts.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/model/ProcDetails.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/model/XMLPartWriter.h"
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

// An owner's source is repeated in the parts of its local objects, and a
// part may show it twice; a part that refers to a text written before must
// read back as if it had written it itself, and a text made after one that
// is gone must never be taken for it.
TEST_F(XMLObjectPartsTest, APartThatShowsATextWrittenBeforeReadsBackWhole) {
  using platform::SharedText;
  // Long enough to be written to the scratch file in several pieces, with
  // a "]]>" to split and a character beyond ASCII.
  Text longSource = T("<pre>");
  for (int i = 0; i < 40000; ++i) longSource += U"SELECT a]]>b, 'caf\u00e9' FROM t; ";
  const SharedText owner{longSource + T("</pre>")};
  const SharedText other{T("<pre>other</pre>")};
  struct Case {
    const char* name;
    std::vector<SharedText> sources;  // one "Source" element each
  };
  const std::vector<Case> cases = {
      {"the owner", {owner}},
      {"a local object", {owner}},
      {"another text between", {other, owner}},
      {"the same text twice", {owner, owner, other}},
  };
  std::vector<ProcDetailPtr> procs;
  std::vector<std::string> expected;
  const auto fill = [](const Case& c) {
    return [&c](const XmlNode& parent) {
      const XmlNode element = AddElement(parent, U"Procedure");
      element.setAttribute(U"name", platform::FromUtf8(c.name));
      for (const SharedText& source : c.sources) AddHeldTextElement(element, U"Source", source);
    };
  };
  for (const Case& c : cases) {
    std::string whole;
    WriteXMLPart(U"Objects", fill(c), [&](std::string_view piece) { whole.append(piece); });
    expected.push_back(whole);
    procs.push_back(Proc(c.name));
    ASSERT_TRUE(parts_.Keep(procs.back(), fill(c))) << c.name;
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string part = Part(*procs[i]);
    EXPECT_EQ(part.size(), expected[i].size());
    EXPECT_TRUE(part == expected[i]);
  }

  ProcDetailPtr before = Proc("dbo.Before");
  ProcDetailPtr after = Proc("dbo.After");
  std::optional<SharedText> gone{T("<pre>gone</pre>")};
  ASSERT_TRUE(parts_.Keep(before, [&](const XmlNode& parent) { AddHeldTextElement(parent, U"Source", *gone); }));
  gone.reset();
  const SharedText made{T("<pre>made</pre>")};
  ASSERT_TRUE(parts_.Keep(after, [&](const XmlNode& parent) { AddHeldTextElement(parent, U"Source", made); }));
  EXPECT_EQ(Part(*before), "<Source><![CDATA[<pre>gone</pre>]]></Source>");
  EXPECT_EQ(Part(*after), "<Source><![CDATA[<pre>made</pre>]]></Source>");
}

}  // namespace
}  // namespace fendrake
