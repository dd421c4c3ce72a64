// One object's part of the XML document written on its own must be the
// bytes the whole document holds for it, held texts included.
#include "engine/model/XMLPartWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "XMLTestSupport.h"
#include "engine/model/ResultSet.h"
#include "engine/support/Placeholders.h"

namespace fendrake {
namespace {

using platform::SharedText;
using platform::T;

class XMLPartWriterTest : public testing::XMLTest {
 protected:
  // The element as the document writes it: made with the shared document
  // and appended under a parent, as the objects' writers do.
  static std::string InDocument(const std::function<void(const XmlNode&)>& fill) {
    const XmlNode parent = GetDocument(false).createElement(U"Objects");
    fill(parent);
    return testing::ChildrenAsTheDocumentHoldsThem(parent);
  }
  static std::string AsPart(const std::function<void(const XmlNode&)>& fill) {
    std::string bytes;
    WriteXMLPart(U"Objects", fill, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
  }
};

// Long enough that the text is written in several pieces; a mask pair or
// a "]]>" placed across the place where the first piece would end.
Text Long(TextView across) {
  Text text = T("<td>") + Text(16 * 1024 - 5, U'a');
  return text + Text(across) + Text(20 * 1024, U'b') + T("</td>");
}

TEST_F(XMLPartWriterTest, HeldTextsAreWrittenAsTheDocumentWritesThem) {
  const Text masks{kCode5, kCode6, kCode7, kCode19, kCode8, kCode8, U'x', kCode8, U'y', kCode8, kCode8, kCode8};
  const Text pairAcross{kCode8, kCode8};
  const std::vector<Text> texts = {
      T("<b>x</b>"),
      T("a]]>b"),
      T("]]]>"),
      T("<]]>]]>"),
      T("<p>ends ]]"),
      T("<p>") + masks,
      T("<p>\u00e9\u20ac\U0001F600 & \r\n\t"),
      Text{U'<', 0x01, 0x1F, 0xFFFE, 0xFFFF, U'>'},
      Long(T("]]>")),
      Long(pairAcross),
      Long(Text(3, kCode8) + T("]]]>")),
  };
  for (const Text& text : texts) {
    const std::string expected =
        InDocument([&](const XmlNode& parent) { AddElement(parent, U"Source", text); });
    // As held before and after its page is written: as text, and compacted.
    for (const bool compact : {false, true}) {
      const SharedText held(text);
      if (compact) held.Compact();
      EXPECT_EQ(AsPart([&](const XmlNode& parent) { AddHeldTextElement(parent, U"Source", held); }), expected)
          << platform::ToUtf8(text.substr(0, 40)) << (compact ? " compacted" : "");
    }
  }
}

TEST_F(XMLPartWriterTest, APartIsTheElementTheDocumentHolds) {
  const SharedText source(T("<pre>SELECT 1 -- x ]]> \u00e9</pre>"));
  const auto fill = [&](const XmlNode& parent) {
    const XmlNode object = AddElement(parent, U"Procedure");
    object.setAttribute(U"name", U"dbo.R\u00e9sum\u00e9 & \"q\"");
    AddHeldTextElement(object, U"Source", source);
    AddElement(object, U"Description", U"plain");
    const XmlNode table = AddElement(AddElement(object, U"TemporaryTables"), U"Table");
    AddHeldTextElement(table, U"Source", source);
    AddHeldTextElement(table, U"Header", SharedText(T("no markup")));
  };
  EXPECT_EQ(AsPart(fill), InDocument(fill));
}

// A result set's columns go out a few thousand at a time from documents of
// their own: the bytes are the ones the document holds, across the batches,
// whatever the names and descriptions hold.
TEST_F(XMLPartWriterTest, AResultSetsColumnsAreWrittenAsTheDocumentHoldsThem) {
  const std::vector<Text> names = {T("c"), T("R\u00e9sum\u00e9 & \"q\" <x>"), T("a\r\nb\tc"),
                                   Text{U'x', 0x01, 0xFFFE, U'y'}, T("\U0001F600")};
  const std::vector<Text> descriptions = {T(""), T("plain"), T("<b>bold</b> ]]> & more"), T("\u20ac\r\n")};
  for (const int count : {0, 1, 4096, 9000}) {
    SCOPED_TRACE(count);
    ResultSet set;
    set.Key = T("1");
    if (count == 0) set.Columns();
    for (int k = 0; k < count; ++k) {
      set.Columns()->Add(names[k % names.size()] + platform::ToText(k), descriptions[k % descriptions.size()]);
    }
    const auto fill = [&](const XmlNode& parent) { set.AsXML(AddElement(parent, U"ResultSet")); };
    EXPECT_EQ(AsPart(fill), InDocument(fill));
  }
}

// What the failing writer appended is written, as the document would hold
// it, and the failure passes on; the shared document is the one before.
TEST_F(XMLPartWriterTest, AFailingPartIsWrittenAsFarAsItGot) {
  const XmlDocument before = GetDocument(false);
  std::string bytes;
  EXPECT_THROW(WriteXMLPart(
                   U"Objects",
                   [](const XmlNode& parent) {
                     AddElement(parent, U"View").setAttribute(U"name", U"v");
                     AddHeldTextElement(parent.firstChild(), U"Source", SharedText(T("<i>x</i>")));
                     throw std::runtime_error("half way");
                   },
                   [&](std::string_view piece) { bytes.append(piece); }),
               std::runtime_error);
  EXPECT_EQ(bytes, "<View name=\"v\"><Source><![CDATA[<i>x</i>]]></Source></View>");
  EXPECT_TRUE(GetDocument(false).AsNode().SameNode(before.AsNode()));
  EXPECT_EQ(CurrentXMLContext().Deferred, nullptr);
}

}  // namespace
}  // namespace fendrake
