/*
 * Exercises XmlDocument and its XmlNode handles: loading from text and files, walking and querying
 * the tree, building and serialising it, and running style sheets. A load that fails returns false
 * and leaves a record in parseError(), while wrong building calls and failed transforms throw
 * EngineError. Several tests hold a node handle while its document is released or its tree
 * replaced, and then read through it, since handles must outlive such changes. Expected strings
 * are exact, so they also pin quoting, attribute order and the closing line end.
 */
#include "platform/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/EngineError.h"
#include "tests/ScratchFolder.h"

using namespace platform;

namespace {

// Joined by the preprocessor's literal concatenation, so the macro must be a string literal. The
// closing slash lets a bare file name be appended.
const std::string kFixtures = CARTALUNE_FIXTURES_DIR "/xml/";

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed load
// the caller still gets a document and its own checks go on.
XmlDocument Loaded(TextView text) {
  XmlDocument doc;
  EXPECT_TRUE(doc.LoadXML(text)) << ToUtf8(doc.parseError().reason);
  return doc;
}

XmlDocument FromFixture(const char* name) {
  XmlDocument doc;
  EXPECT_TRUE(doc.Load(FromUtf8(kFixtures + name))) << ToUtf8(doc.parseError().reason);
  return doc;
}

}  // namespace

TEST(XmlDocumentTest, NodePropertiesFollowTheDom) {
  XmlDocument doc = Loaded(
      U"<?xml version='1.0'?>\n<a:root xmlns:a='urn:a' k='v'>\n  <b>x<![CDATA[<y>]]><!--c--></b>\n  <e/>\n</a:root>");
  XmlNode root = doc.documentElement();
  EXPECT_EQ(root.nodeName(), U"a:root");
  EXPECT_EQ(root.baseName(), U"root");
  EXPECT_EQ(root.namespaceURI(), U"urn:a");
  EXPECT_EQ(root.nodeType(), kXmlElement);
  // SameNode asks whether two handles stand for one node; the root's parent is the document node
  // itself, not an empty handle.
  EXPECT_TRUE(root.parentNode().SameNode(doc.AsNode()));
  EXPECT_EQ(doc.AsNode().nodeType(), kXmlDocumentNode);
  // The blank text between the elements is gone.
  ASSERT_EQ(root.childNodes().size(), 2u);
  EXPECT_EQ(root.lastChild().nodeName(), U"e");
  auto parts = root.firstChild().childNodes();
  ASSERT_EQ(parts.size(), 3u);
  struct Expect {
    int32_t type;
    const char32_t* name;
    const char32_t* value;
  } expected[] = {{kXmlText, U"#text", U"x"}, {kXmlCData, U"#cdata-section", U"<y>"}, {kXmlComment, U"#comment", U"c"}};
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].nodeType(), expected[i].type);
    EXPECT_EQ(parts[i].nodeName(), expected[i].name);
    EXPECT_EQ(parts[i].nodeValue(), expected[i].value);
    EXPECT_TRUE(parts[i].parentNode().SameNode(root.firstChild()));
  }
  // Text and CDATA are joined and the comment is left out: "x" and "<y>" give "x<y>". xml() below
  // keeps all three with their markup.
  EXPECT_EQ(root.firstChild().text(), U"x<y>");
  EXPECT_EQ(root.firstChild().xml(), U"<b>x<![CDATA[<y>]]><!--c--></b>");
  EXPECT_EQ(root.getAttribute(U"k"), U"v");
  EXPECT_TRUE(root.nodeValue().empty());
  EXPECT_EQ(root.selectSingleNode(U"@k").xml(), U"k=\"v\"");
  // Serialised without the declaration.
  EXPECT_EQ(doc.xml(), U"<a:root xmlns:a=\"urn:a\" k=\"v\"><b>x<![CDATA[<y>]]><!--c--></b><e/></a:root>\n");
}

TEST(XmlDocumentTest, BlanksSurviveWherePreservedAndTextIsUtf8) {
  // p and q hold the same single blank; the xml:space attribute alone decides that p keeps its
  // text node and q ends up with no children.
  XmlDocument doc = Loaded(U"<r><p xml:space='preserve'> </p><q> </q><s>\u00E9\uE001 &amp;</s></r>");
  EXPECT_EQ(doc.selectSingleNode(U"/r/p").childNodes().size(), 1u);
  EXPECT_TRUE(doc.selectSingleNode(U"/r/q").childNodes().empty());
  EXPECT_EQ(doc.selectSingleNode(U"/r/s").text(), U"\u00E9\uE001 &");
  EXPECT_EQ(doc.selectSingleNode(U"/r/s").xml(), U"<s>\u00E9\uE001 &amp;</s>");
}

TEST(XmlDocumentTest, AMalformedFileGivesItsErrorRecordAndAnEmptyDocument) {
  // Starts from a loaded document, so the missing root further down shows that a failed load also
  // drops the earlier tree.
  XmlDocument doc = FromFixture("layout.xml");
  EXPECT_FALSE(doc.Load(FromUtf8(kFixtures + "malformed.xml")));
  const XmlParseError& error = doc.parseError();
  EXPECT_NE(error.errorCode, 0);
  EXPECT_EQ(error.Line, 4);
  EXPECT_NE(ToUtf8(error.reason).find("descriptoin"), std::string::npos) << ToUtf8(error.reason);
  // The source line comes back whole, with its indentation.
  EXPECT_EQ(error.srcText, U"    <description>Tables</descriptoin>");
  EXPECT_TRUE(doc.documentElement().IsNothing());
  // The same object loads again after a failure, and success must reset the error record to zero.
  EXPECT_TRUE(doc.Load(FromUtf8(kFixtures + "layout.xml")));
  EXPECT_EQ(doc.parseError().errorCode, 0);
}

TEST(XmlDocumentTest, UnreadableAndHostileInputFailsCleanly) {
  XmlDocument doc;
  EXPECT_FALSE(doc.Load(FromUtf8(kFixtures + "no-such-file.xml")));
  EXPECT_EQ(doc.parseError().errorCode, kErrFileNotFound);
  // Entity expansion is refused before it starts.
  Text laughs = U"<?xml version='1.0'?>\n<!DOCTYPE l [<!ENTITY a 'aaaaaaaaaa'>";
  // Each entity from b to j is ten references to the one before. With ten characters in a, j would
  // expand to ten to the tenth power characters.
  for (int i = 1; i < 10; ++i) {
    const Text prev(1, U'a' + i - 1);
    laughs += U"<!ENTITY " + Text(1, U'a' + i) + U" '";
    for (int j = 0; j < 10; ++j) laughs += U"&" + prev + U";";
    laughs += U"'>";
  }
  laughs += U"]>\n<l>&j;</l>";
  EXPECT_FALSE(doc.LoadXML(laughs));
  EXPECT_NE(doc.parseError().errorCode, 0);
  // Any document type declaration is refused, however harmless.
  EXPECT_FALSE(doc.LoadXML(U"<?xml version='1.0'?>\n<!DOCTYPE r [<!ENTITY e 'x'>]>\n<r>&e;</r>"));
  EXPECT_EQ(doc.parseError().Line, 2);
  EXPECT_EQ(doc.parseError().reason, U"A document type declaration is not allowed.");
  EXPECT_FALSE(doc.LoadXML(U""));
  EXPECT_FALSE(doc.LoadXML(U"<a>" + Text(100000, U'<')));
  EXPECT_FALSE(doc.LoadXML(U"<p:a/>"));  // undeclared prefix
  EXPECT_TRUE(doc.documentElement().IsNothing());
}

// A file's byte-order mark or declaration names its encoding; UTF-16
// without either is told by its zero bytes, as every text file is. Bytes
// that are not what the document declares fail with the parser's reason.
TEST(XmlDocumentTest, AFileIsReadInItsOwnEncoding) {
  const auto utf16 = [](std::string_view ascii, bool bigEndian) {
    std::string bytes;
    for (char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  // One byte string serves several cases: widened it is UTF-16, as it stands it is Windows-1252,
  // and it is no valid UTF-8 because \xE9 is followed by '<'.
  const std::string report = "<Report><Name>Caf\xE9</Name></Report>";
  // A note of CJK text first: few zero bytes in the first kilobytes.
  std::string noted = utf16("<Report><Note>", false);
  // The pair is U+8A9E in little-endian order, so these 10000 bytes hold no zero at all.
  for (int k = 0; k < 5000; ++k) noted += "\x9E\x8A";
  noted += utf16("</Note><Name>Caf\xE9</Name></Report>", false);
  const struct {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"UTF-8", "<Report><Name>Caf\xC3\xA9</Name></Report>", true},
      {"UTF-16LE with its mark", "\xFF\xFE" + utf16(report, false), true},
      {"UTF-16LE, no mark, no declaration", utf16(report, false), true},
      {"UTF-16BE, no mark, no declaration", utf16(report, true), true},
      {"UTF-16LE, no mark, no declaration, a long CJK note first", noted, true},
      {"UTF-16LE, no mark, declared", utf16("<?xml version='1.0' encoding='UTF-16'?>" + report, false), true},
      {"Windows-1252, declared", "<?xml version='1.0' encoding='windows-1252'?>" + report, true},
      {"not UTF-8, undeclared", report, false},
  };
  ScratchFolder folder("xml-encodings");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / "report.rdl";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load opens it. Every case overwrites the same path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    XmlDocument doc;
    EXPECT_EQ(doc.Load(FromUtf8(path.string())), c.loads) << ToUtf8(doc.parseError().reason);
    if (c.loads) {
      EXPECT_EQ(doc.selectSingleNode(U"/Report/Name").text(), U"Caf\u00E9");
    } else {
      EXPECT_FALSE(doc.parseError().reason.empty());
    }
  }
}

TEST(XmlDocumentTest, BuildingKeepsAttributeOrderAndWellFormedOutput) {
  XmlDocument doc;
  XmlNode root = doc.appendChild(doc.createElement(U"Objects"));
  root.setAttribute(U"b", U"1");
  root.setAttribute(U"a", U"2");
  // Setting b again replaces its value but keeps its place before a. The namespace declaration set
  // next is nevertheless listed first.
  root.setAttribute(U"b", U"3 <&\">");
  root.setAttribute(U"xmlns:doc", U"urn:doc");
  // A CDATA section cannot contain its own end mark "]]>", so the writer must divide this content.
  // Reading back still gives a CDATA node first and the unbroken text.
  root.appendChild(doc.createCDATASection(U"a]]>b"));
  // XML forbids "--" inside a comment and "-" at its end. Blanks are put in, so "x--y-" reads back
  // as "x- -y- ".
  root.appendChild(doc.createComment(U"x--y-"));
  root.appendChild(doc.createElement(U"t")).setText(U"ctl\u0001 pua\uE003");
  EXPECT_THROW(doc.createElement(U"bad name"), EngineError);
  // A document takes one root element and no text beside it, so both of these calls must throw.
  EXPECT_THROW(doc.appendChild(doc.createElement(U"second")), EngineError);
  EXPECT_THROW(doc.appendChild(doc.createTextNode(U"loose")), EngineError);
  std::vector<Text> names;
  for (const auto& attr : root.attributes()) names.push_back(attr.nodeName());
  EXPECT_EQ(names, (std::vector<Text>{U"xmlns:doc", U"b", U"a"}));
  EXPECT_EQ(root.getAttribute(U"b"), U"3 <&\">");
  // What was written reads back the same.
  XmlDocument again = Loaded(doc.xml());
  XmlNode back = again.documentElement();
  EXPECT_EQ(back.getAttribute(U"b"), U"3 <&\">");
  EXPECT_EQ(back.firstChild().nodeType(), kXmlCData);
  // The CDATA content and the text of t are joined, without the comment. The control character has
  // become U+FFFD, while the private-use U+E003 is kept.
  EXPECT_EQ(back.text(), U"a]]>bctl\uFFFD pua\uE003");
  EXPECT_EQ(back.selectSingleNode(U"comment()").nodeValue(), U"x- -y- ");
  // A prefixed attribute is set again in its place, and one of the same
  // local name without the prefix is another attribute.
  XmlDocument withPrefix = Loaded(U"<a xmlns:p='urn:p' p:x='1' y='2'/>");
  XmlNode prefixed = withPrefix.documentElement();
  prefixed.setAttribute(U"p:x", U"3");
  prefixed.setAttribute(U"x", U"4");
  prefixed.setAttribute(U"y", U"5");
  // p:x and y keep their places with new values, and the unprefixed x is added at the end.
  EXPECT_EQ(prefixed.xml(), U"<a xmlns:p=\"urn:p\" p:x=\"3\" y=\"5\" x=\"4\"/>");
}

TEST(XmlDocumentTest, MarkupWrittenInPiecesIsTheWholeMarkup) {
  XmlDocument doc;
  XmlNode root = doc.appendChild(doc.createElement(U"Objects"));
  // Long enough that the writer hands it over in several pieces.
  const Text body(100000, U'\u00E9');
  root.appendChild(doc.createElement(U"Source")).setText(body);
  root.setAttribute(U"name", U"a<b");
  std::string pieces;
  size_t count = 0;
  doc.writeXmlUtf8([&](std::string_view piece) {
    pieces.append(piece);
    ++count;
  });
  EXPECT_EQ(pieces, ToUtf8(doc.xml()));
  EXPECT_GT(count, 1u);
  // A sink that fails stops the writing and its failure passes on.
  EXPECT_THROW(doc.writeXmlUtf8([](std::string_view) { throw std::runtime_error("disk full"); }), std::runtime_error);
}

TEST(XmlDocumentTest, NodesAppendAndCloneAcrossDocuments) {
  XmlDocument target;
  XmlNode root = target.appendChild(target.createElement(U"toc"));
  XmlNode group;
  {
    // The inner scope destroys source, so that group is the one handle left into its tree when the
    // checks below run.
    XmlDocument source = FromFixture("layout.xml");
    group = source.selectSingleNode(U"/standard/group[@name='Tables']");
    for (const XmlNode& child : source.documentElement().childNodes()) root.appendChild(child.cloneNode(true));
    // A foreign node is copied: the source keeps its own.
    XmlNode copy = root.appendChild(source.selectSingleNode(U"//group[@name='Views']"));
    EXPECT_FALSE(copy.SameNode(source.selectSingleNode(U"//group[@name='Views']")));
    EXPECT_EQ(source.selectNodes(U"//group").size(), 3u);
  }
  // The handle keeps the released source document alive.
  EXPECT_EQ(group.selectSingleNode(U"description").text(), U"All tables");
  // Reaching the parent shows that the whole tree was kept, not just the subtree under the handle.
  EXPECT_EQ(group.parentNode().nodeName(), U"standard");
  // The source's two top-level groups were cloned and Views was then appended once more, which
  // makes three.
  EXPECT_EQ(target.selectNodes(U"/toc/group").size(), 3u);
  EXPECT_EQ(target.selectSingleNode(U"/toc/group[2]/description").text(), U"Vues & more \u00E9");
  EXPECT_EQ(target.selectSingleNode(U"/toc/group/group/@name").text(), U"System");
}

TEST(XmlDocumentTest, AppendingWithinADocumentMoves) {
  XmlDocument doc = Loaded(U"<r><a><x/></a><b/></r>");
  XmlNode a = doc.selectSingleNode(U"/r/a");
  XmlNode x = doc.selectSingleNode(U"/r/a/x");
  // Since x belongs to the same document it is moved, not copied: a is left empty and the handle x
  // now stands under b.
  doc.selectSingleNode(U"/r/b").appendChild(x);
  EXPECT_EQ(doc.xml(), U"<r><a/><b><x/></b></r>\n");
  // The root is an ancestor of x, so appending it there would make a cycle.
  EXPECT_THROW(x.appendChild(doc.documentElement()), EngineError);
  // Replacing an element's text leaves handles of its old children usable.
  XmlNode b = doc.selectSingleNode(U"/r/b");
  b.setText(U"plain");
  EXPECT_EQ(x.nodeName(), U"x");
  EXPECT_TRUE(x.parentNode().IsNothing());
  EXPECT_EQ(b.xml(), U"<b>plain</b>");
  EXPECT_EQ(a.cloneNode(false).xml(), U"<a/>");
}

TEST(XmlDocumentTest, NothingRaisesError91) {
  // A default-constructed handle refers to no node. Reading through it must throw instead of
  // giving an empty text, and FAIL() catches the case where nothing is thrown.
  XmlNode nothing;
  try {
    nothing.text();
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.Number(), kErrObjectNotSet);
  }
}

TEST(XmlDocumentTest, TransformWritesANewDocument) {
  XmlDocument layout = FromFixture("layout.xml");
  XmlDocument sheet = FromFixture("toc.xsl");
  // The target is filled beforehand, to show that the result replaces its content and that a
  // handle into the replaced tree can still be read.
  XmlDocument out = Loaded(U"<old><kept/></old>");
  XmlNode kept = out.selectSingleNode(U"//kept");
  layout.transformNodeToObject(sheet, out);
  EXPECT_EQ(out.xml(), U"<toc><entry name=\"Tables\">All tables 1</entry><entry name=\"System\"> 0</entry>"
                       U"<entry name=\"Views\">Vues &amp; more \u00E9 0</entry></toc>\n");
  EXPECT_EQ(kept.nodeName(), U"kept");
  // A node is transformed as the root of its own subtree.
  layout.selectSingleNode(U"/standard/group[2]").transformNodeToObject(sheet, out);
  // One entry, not four: the style sheet saw only the second group, and the three entries of the
  // first run are gone.
  EXPECT_EQ(out.selectNodes(U"/toc/entry").size(), 1u);
}

TEST(XmlDocumentTest, StyleSheetsThatFailOrWriteFilesRaise) {
  XmlDocument layout = FromFixture("layout.xml");
  XmlDocument out;
  // This sheet is well-formed XML and loads; its fault is the XPath expression "((", which can
  // only come to light when the sheet is used.
  XmlDocument bad = Loaded(U"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                           U"<xsl:template match='/'><xsl:value-of select='(('/></xsl:template></xsl:stylesheet>");
  EXPECT_THROW(layout.transformNodeToObject(bad, out), EngineError);
  EXPECT_THROW(layout.transformNodeToObject(Loaded(U"<not-a-style-sheet/>"), out), EngineError);
  EXPECT_THROW(layout.transformNodeToObject(XmlDocument(), out), EngineError);
  ScratchFolder scratch("xslt-write");
  const auto written = scratch / "written.txt";
  // exsl:document is an extension element that writes its content to the file in href. Naming the
  // prefix in extension-element-prefixes makes it an instruction instead of plain output.
  XmlDocument writer = Loaded(
      U"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
      U"xmlns:exsl='http://exslt.org/common' extension-element-prefixes='exsl'>"
      U"<xsl:template match='/'><exsl:document href='" + FromUtf8(written.string()) +
      U"'><x/></exsl:document><done/></xsl:template></xsl:stylesheet>");
  EXPECT_THROW(layout.transformNodeToObject(writer, out), EngineError);
  // The disk is checked as well, because an error raised after the file was written would satisfy
  // the line above.
  EXPECT_FALSE(std::filesystem::exists(written));
}
