/*
 * Exercises the XML helper functions, which work on one shared document kept in the helper
 * context. LoadDocument fills that document, the readers answer XPath queries on it and return an
 * empty value when there is nothing to read, and AddElement and its relatives build content. The
 * fixture resets the context around each test, so a test starts without a shared document. Errors
 * surface as EngineError, and the tests pin the number or the wording that callers see.
 */
#include "engine/model/modXMLHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "XMLTestSupport.h"
#include "engine/support/HelpBlocks.h"
#include "platform/EngineError.h"

namespace fendrake {
namespace {

using platform::T;
using platform::EngineError;
using platform::Placeholder;
// The masked apostrophe that SetElementText restores.
const char32_t kMaskedQuote = Placeholder(5);

class ModXMLHelper : public testing::XMLTest {};

TEST_F(ModXMLHelper, MalformedFileRaisesFiveWithParserDetails) {
  // The attribute value lacks its quotes, which XML does not allow.
  const Text path = WriteFile("bad.xml", "<groups>\n<custom a=1></custom>\n</groups>\n");
  try {
    LoadDocument(path);
    // Without this the test would pass if no error were raised, because the checks sit in the
    // handler.
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.Number(), 5);
    EXPECT_EQ(e.Source(), T(""));
    // The shared document survives the failed load and keeps the parser's details, from which the
    // message is built.
    const auto& error = GetDocument(false).parseError();
    EXPECT_NE(error.errorCode, 0);
    EXPECT_EQ(e.Description(), T("Error loading XML file [") + path + T("].  Error occured at line [") +
                                   platform::ToText(error.Line) + T("], with the description of [") + error.reason +
                                   T("], and source code of [") + error.srcText + T("]."));
    EXPECT_FALSE(error.reason.empty());
  }
}

TEST_F(ModXMLHelper, MissingFileRaisesFive) {
  try {
    LoadDocument(Folder() + T("none.xml"));
    FAIL() << "no error";
  } catch (const EngineError& e) {
    // A missing file has the same number as a malformed one, so the number alone does not tell
    // them apart.
    EXPECT_EQ(e.Number(), 5);
  }
}

TEST_F(ModXMLHelper, SharedAndForcedDocuments) {
  XmlDocument shared = GetDocument(true);  // none yet: becomes the shared one
  shared.LoadXML(T("<a/>"));
  // The variable is a handle to the shared document, so what was loaded through it is visible
  // here.
  EXPECT_EQ(GetDocument(false).xml(), shared.xml());
  // Now that a shared document exists, true yields a separate one.
  XmlDocument other = GetDocument(true);
  EXPECT_NE(other.xml(), shared.xml());
  ReleaseDocument();
  // After the release a reader returns an empty text and raises nothing.
  EXPECT_EQ(GetAttributeValue(T("/a"), T("@x")), T(""));
}

TEST_F(ModXMLHelper, ElementValues) {
  EXPECT_EQ(GetElementValue(T("/p/d")), T(""));  // no shared document
  LoadDocument(WriteFile("v.xml", "<p><d>  padded text  </d><pre><![CDATA[<pre>a\nb</pre>]]></pre></p>"));
  // Blanks at both ends are trimmed.
  EXPECT_EQ(GetElementValue(T("/p/d")), T("padded text"));
  EXPECT_EQ(GetElementValue(T("/p/missing")), T(""));
  Text expected = T("<pre>a\nb</pre>");
  ProcessPRE(expected);
  // Guards the next check: if ProcessPRE left the text alone, equality would not show that
  // GetElementValue applies it.
  EXPECT_NE(expected, T("<pre>a\nb</pre>"));
  EXPECT_EQ(GetElementValue(T("/p/pre")), expected);

  // A markup block in a value read from XML is shown coloured, like one in
  // help text.
  LoadDocument(WriteFile("x.xml", "<p><x><![CDATA[see <veltrane:xml><b>bold</b></veltrane:xml>]]></x></p>"));
  const std::string value = platform::ToUtf8(GetElementValue(T("/p/x")));
  // A search from the end limited to position 0 tests whether the value starts with this text, so
  // the words before the block are kept and the block becomes a table.
  EXPECT_EQ(value.rfind("see <table", 0), 0u) << value;
  EXPECT_NE(value.find("<FONT color='maroon'>b</FONT><FONT color='blue'>&gt;</FONT>bold"), std::string::npos)
      << value;
}

TEST_F(ModXMLHelper, AttributeReaders) {
  LoadDocument(WriteFile("p.xml", R"(<p><o a="YES" b="True" c="1" n="text"/>
      <e name="Intro" file="a.htm"/><e name="Intro" file="A.HTM"/><e name="Intro" file="b.htm"/><e name="x"/>
      <v Name="one" val="1" w="2"/><v val="unnamed"/></p>)"));
  EXPECT_EQ(GetAttributeValue(T("/p/o"), T("@n")), T("text"));
  EXPECT_EQ(GetAttributeValue(T("/p/none"), T("@n")), T(""));
  struct Case {
    const char* attribute;
    bool def;
    bool expected;
  } cases[] = {{"@a", false, true}, {"@b", false, true}, {"@c", true, false}, {"@missing", true, true}};
  // YES and True count as true in any of these spellings, while 1 does not. The default is used
  // only when the attribute is absent: @c is false although its default is true.
  for (const auto& c : cases) {
    EXPECT_EQ(GetBooleanAttributeValue(T("/p/o"), T(c.attribute), c.def), c.expected) << c.attribute;
  }

  Attributes unique;
  // With true, a repeated name gets a tab and a number as long as its value is new. A.HTM equals
  // a.htm when case is ignored and is dropped, b.htm is stored under Intro and 1, and the element
  // without a file is left out, which makes two.
  GetAttributeValueList(T("//e"), T("@name"), T("@file"), unique, true);
  ASSERT_EQ(unique.Count(), 2);
  EXPECT_EQ(unique.Item(T("Intro"))->Value, T("a.htm"));
  EXPECT_EQ(unique.Item(T("Intro\t1"))->Value, T("b.htm"));
  Attributes plain;
  // With false, a repeated name replaces the earlier entry, so the last file remains.
  GetAttributeValueList(T("//e"), T("@name"), T("@file"), plain, false);
  ASSERT_EQ(plain.Count(), 1);
  EXPECT_EQ(plain.Item(T("Intro"))->Value, T("b.htm"));

  // Entries are keyed by the Name attribute, and the element without one is skipped.
  auto values = GetAttributeValues(T("//v"), T("@val"));
  ASSERT_EQ(values->Count(), 1);
  EXPECT_EQ(values->Item(T("one"))->Value, T("1"));
  // Both attributes go into one value with the separator between them: 1 and 2 become 1|2.
  auto split = GetSplitableAttributeValues(T("//v"), T("|"), T("@val"), T("@w"));
  EXPECT_EQ(split->Item(T("one"))->Value, T("1|2"));
}

// Markup or the force flag selects a CDATA section. Since ]]> would end such a section early, it
// is split over two, the first ending in ]] and the second starting with >. A control character
// XML cannot hold becomes U+FFFD, and 40000 is written as its three UTF-8 bytes, not as a numeric
// reference.
TEST_F(ModXMLHelper, SetElementTextWritesCharactersAsThemselves) {
  struct Case {
    Text text;
    bool force;
    const char* xml;
  } cases[] = {
      {T("plain é"), false, "<e>plain é</e>"},
      {Text(1, char32_t(40000)), false, "<e>\xE9\xB1\x80</e>"},
      {T("a<b"), false, "<e><![CDATA[a<b]]></e>"},
      {T("ab"), true, "<e><![CDATA[ab]]></e>"},
      {T("x]]>y"), false, "<e><![CDATA[x]]]]><![CDATA[>y]]></e>"},
      {Text(U"bell\x07"), false, "<e>bell\xEF\xBF\xBD</e>"},
      {Text(U"it") + kMaskedQuote + U"s", false, "<e>it's</e>"},
  };
  for (const auto& c : cases) {
    // A document takes a single root element, so each case needs a new one.
    ResetXMLContext();
    XmlDocument document = GetDocument(false);
    XmlNode root = document.appendChild(document.createElement(T("root")));
    XmlNode element = AddElement(root, T("e"), c.text, c.force);
    EXPECT_EQ(platform::ToUtf8(element.xml()), c.xml);
    // What was written reads back as the (unmasked) text.
    XmlDocument reread;
    ASSERT_TRUE(reread.LoadXML(document.xml())) << c.xml;
    const Text expected = platform::ReplaceAll(platform::ReplaceAll(c.text, Text(1, kMaskedQuote), T("'")), U"\x07", U"\xFFFD");
    EXPECT_EQ(reread.selectSingleNode(T("/root/e")).text(), expected) << c.xml;
  }
}

TEST_F(ModXMLHelper, AddElementReportsName) {
  XmlDocument document = GetDocument(false);
  XmlNode root = document.appendChild(document.createElement(T("root")));
  try {
    AddElement(root, T("bad name"));
    FAIL() << "no error";
  } catch (const EngineError& e) {
    const Text description = e.Description();
    // The message starts with the function and ends with the rejected name, here one with a space
    // in it. The parser's wording in between is left open.
    EXPECT_EQ(description.substr(0, 26), T("modXMLHelper::AddElement::"));
    EXPECT_EQ(description.substr(description.size() - 16), T("$ Name: bad name"));
  }
}

TEST_F(ModXMLHelper, CommentsAndCopiesFromOtherDocuments) {
  XmlDocument document = GetDocument(false);
  XmlNode root = document.appendChild(document.createElement(T("root")));
  AddElement(root, T("toc"));
  AddComment(root, T("note"));
  XmlDocument source;
  ASSERT_TRUE(source.LoadXML(T("<s><a x='1'/><b>t</b></s>")));
  // The children of the given node are copied, not the node itself. The source stays intact, as
  // the second call copies the same children again.
  XmlNode into = AddElementsFromDoc(root, source.documentElement(), T("toc"));
  EXPECT_EQ(into.nodeName(), T("toc"));
  // When the named target is not found, the children go under the given parent, after the comment
  // that is already there.
  XmlNode fallback = AddElementsFromDoc(root, source.documentElement(), T("missing"));
  EXPECT_EQ(fallback.nodeName(), T("root"));
  // An empty source node adds nothing.
  AddElementsFromDoc(root, XmlNode(), T(""));
  EXPECT_EQ(platform::ToUtf8(root.xml()),
            "<root><toc><a x=\"1\"/><b>t</b></toc><!--note--><a x=\"1\"/><b>t</b></root>");
}

TEST_F(ModXMLHelper, TransformNodes) {
  EXPECT_FALSE(TransformNodes(T("xsl/t.xsl"), T("toc")));  // no shared document
  // WriteFile does not create folders, so this one must exist first.
  std::filesystem::create_directories(platform::ToUtf8(Folder()) + "xsl");
  WriteFile("xsl/t.xsl", R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><toc><xsl:for-each select="//group"><g n="{@name}"/></xsl:for-each></toc></xsl:template>
</xsl:stylesheet>)");
  // The style sheet path is relative and is resolved against this folder, which the error message
  // below also shows.
  CurrentXMLContext().InstallationFolder = Folder();
  LoadDocument(WriteFile("l.xml", "<standard><group name='A'/><group name='B'/></standard>"));
  XmlNode toc = TransformNodes(T("xsl/t.xsl"), T("toc"));
  ASSERT_TRUE(toc);
  EXPECT_EQ(platform::ToUtf8(toc.xml()), "<toc><g n=\"A\"/><g n=\"B\"/></toc>");
  try {
    TransformNodes(T("xsl/missing.xsl"), T("toc"));
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.Number(), 5);
    const Text start = T("modXMLHelper::TransformNodes::$Error loading XSL file [") + Folder() + T("xsl/missing.xsl].");
    EXPECT_EQ(e.Description().substr(0, start.size()), start);
  }
}

}  // namespace
}  // namespace fendrake
