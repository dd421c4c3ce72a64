/*
 * Checks how XPath selection on documents and nodes treats names, namespaces and errors. The tests
 * load a small inline text or the report fixture, select from the document or from a node already
 * found, and compare the text, count or identity of what comes back. Element steps without a
 * prefix are expected to match by written name, so that paths work in a file with a default
 * namespace, while a prefixed step relies on the declarations of the document it runs in. A step
 * that matches nothing gives an empty node, whereas an expression that cannot be evaluated to
 * nodes raises EngineError.
 */
#include "platform/XmlSelection.h"

#include <gtest/gtest.h>

#include "platform/EngineError.h"
#include "platform/XmlDocument.h"

using namespace platform;

namespace {

const std::string kFixtures = CARTALUNE_FIXTURES_DIR "/xml/";

// A failed load is recorded with the parser's reason but does not stop the test, since gtest's
// fatal ASSERT macros cannot be used in a function that returns a value.
XmlDocument Loaded(TextView text) {
  XmlDocument doc;
  EXPECT_TRUE(doc.LoadXML(text)) << ToUtf8(doc.parseError().reason);
  return doc;
}

XmlDocument LoadReport() {
  XmlDocument doc;
  EXPECT_TRUE(doc.Load(FromUtf8(kFixtures + "report.rdl"))) << ToUtf8(doc.parseError().reason);
  return doc;
}

// Finds the prefix by the end of its namespace URI, because a file may bind any prefix to it:
// xmlns:doc gives "doc". The result is empty when no declaration matches.
Text AnnotationPrefix(const XmlNode& report) {
  for (const XmlNode& attr : report.attributes()) {
    const Text uri = LowerAscii(attr.nodeValue());
    // The colon leaves out the plain xmlns declaration, which binds no prefix. The URI was lowered
    // first because ends_with compares case exactly.
    if (attr.nodeName().starts_with(U"xmlns:") && uri.ends_with(U"/schemas/microsoft/rdl")) {
      return attr.baseName();
    }
  }
  return {};
}

}  // namespace

// Each pair holds an expression and its exact rewriting. Context decides what counts as an element
// step: in "count(Field) div 2" only Field is one, count being a function and div an operator, and
// in "2 * 3 - a-b" the star multiplies while a-b is a single name. Text inside quotes must stay
// untouched, slashes and blanks included.
TEST(XmlSelectionTest, UnprefixedElementStepsAreRewrittenAndNothingElse) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/Report/DataSets/DataSet", "/*[name()='Report']/*[name()='DataSets']/*[name()='DataSet']"},
      {"@Name", "@Name"},
      {"doc:PD", "doc:PD"},
      {"doc:*", "doc:*"},
      {"//DataSetName[. = \"Orders\"]", "//*[name()='DataSetName'][. = \"Orders\"]"},
      {"Field[2]", "*[name()='Field'][2]"},
      {"entry[@name and @file]", "*[name()='entry'][@name and @file]"},
      {"count(Field) div 2", "count(*[name()='Field']) div 2"},
      {"a or b", "*[name()='a'] or *[name()='b']"},
      {"child::group/attribute::name", "child::*[name()='group']/attribute::name"},
      {"../Title/Caption", "../*[name()='Title']/*[name()='Caption']"},
      {"text() | comment() | node()", "text() | comment() | node()"},
      {"*[local-name() = 'x']", "*[local-name() = 'x']"},
      {"$v/item", "$v/*[name()='item']"},
      {"group[@name='a/b c']", "*[name()='group'][@name='a/b c']"},
      {"2 * 3 - a-b", "2 * 3 - *[name()='a-b']"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnprefixedStepsMatchDefaultNamespace(c.in), c.out) << c.in;
}

TEST(XmlSelectionTest, ReportElementsInTheDefaultNamespaceAreFoundByPlainNames) {
  XmlDocument doc = LoadReport();
  auto dataSets = doc.selectNodes(U"/Report/DataSets/DataSet");
  // Fatal, because the lines below index both elements.
  ASSERT_EQ(dataSets.size(), 2u);
  EXPECT_EQ(dataSets[1].selectSingleNode(U"@Name").text(), U"Regions");
  EXPECT_EQ(dataSets[0].selectSingleNode(U"Query/CommandText").text().substr(0, 6), U"SELECT");
  EXPECT_TRUE(dataSets[0].selectSingleNode(U"Query/CommandType").IsNothing());
  EXPECT_EQ(dataSets[0].selectNodes(U"Fields/Field").size(), 2u);
  auto bound = doc.selectNodes(U"//DataSetName[. = \"Orders\"]");
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].parentNode().baseName(), U"Chart");
  EXPECT_EQ(bound[0].parentNode().selectSingleNode(U"Title/Caption").text(), U"Revenue");
}

TEST(XmlSelectionTest, AnnotationsAreReadThroughTheFilesOwnPrefixOnly) {
  XmlDocument doc = LoadReport();
  XmlNode report = doc.selectSingleNode(U"/Report");
  const Text prefix = AnnotationPrefix(report);
  // Fatal, since an empty prefix would turn the paths below into steps such as ":PH".
  ASSERT_EQ(prefix, U"doc");
  EXPECT_EQ(doc.selectSingleNode(U"/Report/" + prefix + U":PH").text(), U"Sales report");
  auto dataSets = doc.selectNodes(U"/Report/DataSets/DataSet");
  EXPECT_EQ(dataSets[0].selectSingleNode(prefix + U":RSD").text(), U"All orders");
  // The second data set's description is written under another namespace.
  EXPECT_TRUE(dataSets[1].selectSingleNode(prefix + U":RSD").IsNothing());
  XmlNode parameter = dataSets[0].selectSingleNode(U"Query/QueryParameters/QueryParameter");
  EXPECT_EQ(parameter.selectSingleNode(prefix + U":PD").text(), U"=The region");
  // A plain step never matches an annotation of the same local name.
  EXPECT_TRUE(doc.selectSingleNode(U"/Report/PH").IsNothing());
  // An undeclared prefix is an error, unlike a declared one that merely finds nothing.
  EXPECT_THROW(doc.selectSingleNode(U"/Report/nope:PH"), EngineError);
}

TEST(XmlSelectionTest, DeclarationsReadAsAttributesAndAsTheDocumentsNamespaces) {
  XmlDocument doc = LoadReport();
  std::vector<Text> names;
  for (const auto& attr : doc.documentElement().attributes()) {
    names.push_back(attr.nodeName());
    EXPECT_EQ(attr.nodeType(), kXmlAttribute);
  }
  // Comparing whole vectors fixes the order and the number of the declarations as well as their
  // names.
  EXPECT_EQ(names, (std::vector<Text>{U"xmlns", U"xmlns:doc", U"xmlns:other"}));
  const auto uris = doc.namespaces();
  ASSERT_EQ(uris.size(), 3u);
  EXPECT_TRUE(uris[0].ends_with(U"/sqlserver/reporting/2008/01/reportdefinition"));
}

TEST(XmlSelectionTest, TransformationsKeepPlainXPath) {
  XmlDocument doc = LoadReport();
  XmlDocument sheet;
  ASSERT_TRUE(sheet.LoadXML(
      U"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      U"<xsl:template match='/'><n><xsl:value-of select='count(/Report)'/></n></xsl:template>"
      U"</xsl:stylesheet>"));
  XmlDocument out;
  doc.transformNodeToObject(sheet, out);
  // In plain XPath 1.0 an unprefixed name means no namespace, so /Report misses the root in its
  // default namespace and counts 0. Rewritten to a name() test it would count 1.
  EXPECT_EQ(out.documentElement().text(), U"0");
}

TEST(XmlSelectionTest, ExpressionsThatGiveNoNodesRaise) {
  XmlDocument doc = LoadReport();
  EXPECT_THROW(doc.selectNodes(U"/Report[["), EngineError);
  // Well formed, but its result is a number and not a node set.
  EXPECT_THROW(doc.selectNodes(U"count(/Report)"), EngineError);
}

TEST(XmlSelectionTest, NamesFromTheFileBecomeSafeLiterals) {
  // The four texts hold both kinds of quote, none, only the apostrophe and only the double quote.
  // XPath 1.0 literals have no escape, so each needs its own quoting.
  XmlDocument doc = Loaded(U"<r><n>a\"b'c</n><n>plain</n><n>it's</n><n>say \"x\"</n></r>");
  for (const XmlNode& n : doc.selectNodes(U"/r/n")) {
    const Text expr = U"//n[. = " + XPathStringLiteral(n.text()) + U"]";
    auto found = doc.selectNodes(expr);
    ASSERT_EQ(found.size(), 1u) << ToUtf8(expr);
    EXPECT_TRUE(found[0].SameNode(n));
  }
  // With both quotes present the text is cut at the double quote: a, then the quote inside
  // apostrophes, then b'c inside double quotes.
  EXPECT_EQ(XPathStringLiteral(U"a\"b'c"), U"concat(\"a\", '\"', \"b'c\")");
}

// The direct read of an attribute gives what the attribute step selects.
TEST(XmlSelectionTest, AttributeValueIsWhatTheAttributeStepSelects) {
  XmlDocument doc = Loaded(U"<g xmlns='urn:d' xmlns:x='urn:x' name='a &amp; b' empty='' x:only='p' x:both='1' "
                           U"both='2'>text</g>");
  const XmlNode g = doc.documentElement();
  for (const char* name : {"name", "empty", "only", "x:only", "both", "missing", "xmlns", "xmlns:x"}) {
    const Text attribute = FromUtf8(name);
    // A qualified name is no attribute step of its own: it reads nothing.
    const bool qualified = attribute.find(U':') != Text::npos;
    const XmlNode selected = qualified ? XmlNode() : g.selectSingleNode(U"@" + attribute);
    const std::optional<Text> value = g.attributeValue(attribute);
    // Presence is compared apart from the text, so an attribute with an empty value is not
    // confused with a missing one.
    EXPECT_EQ(value.has_value(), static_cast<bool>(selected)) << name;
    if (value && selected) {
      EXPECT_EQ(*value, selected.text()) << name;
    }
  }
  EXPECT_EQ(g.attributeValue(U"name"), std::optional<Text>(U"a & b"));
  // The first child is the text node, which has no attributes.
  EXPECT_FALSE(g.firstChild().attributeValue(U"name"));
}

// Selections one after another, in two documents, see only the prefixes
// of their own context.
TEST(XmlSelectionTest, APrefixServesOnlyTheDocumentThatDeclaresIt) {
  XmlDocument declaring = Loaded(U"<r xmlns:p='urn:p'><p:a>1</p:a><b>2</b></r>");
  XmlDocument plain = Loaded(U"<r><a>3</a><b>4</b></r>");
  // The second round repeats each selection after the other document has been used and after a
  // failed one, so a prefix kept from an earlier call, or lost by it, would show.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(declaring.selectSingleNode(U"/r/p:a").text(), U"1");
    EXPECT_THROW(plain.selectSingleNode(U"/r/p:a"), EngineError);
    EXPECT_EQ(plain.selectSingleNode(U"/r/b").text(), U"4");
    EXPECT_EQ(declaring.documentElement().selectSingleNode(U"b").text(), U"2");
  }
}
