#include "platform/XmlSplice.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/XmlDocument.h"

namespace platform {
namespace {

XmlDocument Loaded(TextView text) {
  XmlDocument doc;
  EXPECT_TRUE(doc.LoadXML(text)) << ToUtf8(doc.parseError().reason);
  return doc;
}

// The root element as the writing of the whole document holds it.
std::string InDocument(const XmlDocument& doc) {
  std::string bytes;
  doc.writeXmlUtf8([&](std::string_view piece) { bytes.append(piece); });
  if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
  return bytes;
}

// The spliced writing of `withHoles` (holes: the elements named by the
// paths, each empty) against the library's writing of `filled`, the same
// document with the contents in place.
struct SpliceCase {
  const char32_t* withHoles;
  std::vector<const char32_t*> holePaths;
  std::vector<std::string> contents;
  const char32_t* filled;
};

TEST(XmlSpliceTest, HolesTakeTheirContentAndEverythingElseIsWrittenAsTheLibraryWritesIt) {
  const SpliceCase cases[] = {
      {U"<Root a='1 &amp; &quot;2&quot;'><Kept x='&lt;y&gt;'>t &amp; u</Kept><Group n='g'><Hole h='1'/><Other/></Group>"
       U"<Hole2/></Root>",
       {U"//Hole", U"//Hole2"},
       {"<![CDATA[<b>x</b>]]]]><![CDATA[>]]>", "abc"},
       U"<Root a='1 &amp; &quot;2&quot;'><Kept x='&lt;y&gt;'>t &amp; u</Kept><Group n='g'><Hole h='1'>"
       U"<![CDATA[<b>x</b>]]]]><![CDATA[>]]></Hole><Other/></Group><Hole2>abc</Hole2></Root>"},
      {U"<Root><Only/></Root>", {}, {}, U"<Root><Only/></Root>"},
      {U"<Root r='\u00e9'/>", {U"/Root"}, {"<x/>"}, U"<Root r='\u00e9'><x/></Root>"},
      // Attribute values beyond ASCII are written as their characters, as
      // in the whole document, on the way to a hole and beside it.
      {U"<Root><Kept k='\u00e9 \ue017'/><Group g='\u00e9'><Hole/></Group></Root>",
       {U"//Hole"},
       {"x"},
       U"<Root><Kept k='\u00e9 \ue017'/><Group g='\u00e9'><Hole>x</Hole></Group></Root>"},
      {U"<Root><A><B><C/></B></A><D>\u00e9</D></Root>", {U"//C"}, {"z"}, U"<Root><A><B><C>z</C></B></A><D>\u00e9</D></Root>"},
      // More content after the children, which may hold holes themselves.
      {U"<Root><List n='1'><Entry a='1'/><Sub/></List></Root>",
       {U"//List", U"//Sub"},
       {"<Entry a=\"2\"/><Entry a=\"3\"/>", "<x/>"},
       U"<Root><List n='1'><Entry a='1'/><Sub><x/></Sub><Entry a='2'/><Entry a='3'/></List></Root>"},
  };
  for (const SpliceCase& c : cases) {
    const XmlDocument doc = Loaded(c.withHoles);
    std::vector<XmlNode> holes;
    for (const char32_t* path : c.holePaths) holes.push_back(doc.selectSingleNode(path));
    std::string spliced;
    WriteSplicedXmlUtf8(
        doc.documentElement(), holes, [&](size_t index, const XmlSink& sink) { sink(c.contents[index]); },
        [&](std::string_view piece) { spliced.append(piece); });
    EXPECT_EQ(spliced, InDocument(Loaded(c.filled))) << ToUtf8(c.withHoles);
  }
}

// Every character an attribute, a text or a character-data section can
// hold, the nodes beside elements, namespaces and deep nesting: written
// without holes, a built document reads byte for byte as the library
// writes it whole.
TEST(XmlSpliceTest, ABuiltDocumentIsWrittenAsTheLibraryWritesIt) {
  Text everyCharacter = U"\t\n\r";
  for (char32_t c = 0x20; c < 0x80; ++c) everyCharacter += c;
  everyCharacter += U"\u00e9\u20ac\ue017\U0001F600\u0001\ufffe";
  XmlDocument doc;
  const XmlNode root = doc.appendChild(doc.createElement(U"Root"));
  root.setAttribute(U"all", everyCharacter);
  root.setAttribute(U"empty", U"");
  root.setAttribute(U"again", U"first");
  root.setAttribute(U"again", U"second &\"\n");
  root.appendChild(doc.createTextNode(everyCharacter));
  const XmlNode texts = root.appendChild(doc.createElement(U"Texts"));
  texts.setText(everyCharacter);
  texts.appendChild(doc.createTextNode(U""));
  for (const char32_t* section : {U"", U"]]>", U"a]]>b]]>c", U"]]]]>>", U"<b>&amp;</b>", U"x]]"}) {
    root.appendChild(doc.createElement(U"Section")).appendChild(doc.createCDATASection(section));
  }
  root.appendChild(doc.createComment(U"a -- comment"));
  const XmlNode spaced = root.appendChild(doc.createElement(U"p:Spaced"));
  spaced.setAttribute(U"xmlns:p", U"urn:p");
  spaced.appendChild(doc.createElement(U"p:Inner")).setAttribute(U"q", U"\u00e9");
  spaced.appendChild(doc.createElement(U"Plain"));
  const XmlNode declared = root.appendChild(doc.createElement(U"Declared"));
  declared.setAttribute(U"xmlns", U"urn:d");
  declared.appendChild(doc.createElement(U"Child")).setText(U"t");
  XmlNode deep = root;
  for (int level = 0; level < 3000; ++level) deep = deep.appendChild(doc.createElement(U"Deep"));
  deep.setText(U"bottom");
  root.appendChild(doc.createElement(U"Last")).setAttribute(U"a", U"1");

  std::string spliced;
  WriteSplicedXmlUtf8(
      root, {}, [](size_t, const XmlSink&) {}, [&](std::string_view piece) { spliced.append(piece); });
  EXPECT_EQ(spliced, InDocument(doc));
  // The same beneath the root, as the document's parts are written.
  for (const XmlNode& child : root.childNodes()) {
    if (child.nodeType() != kXmlElement) continue;
    std::string alone;
    std::string library;
    WriteSplicedXmlUtf8(
        child, {}, [](size_t, const XmlSink&) {}, [&](std::string_view piece) { alone.append(piece); });
    XmlDocument own;
    own.appendChild(own.importNode(child, true));
    EXPECT_EQ(alone, InDocument(own)) << ToUtf8(child.nodeName());
  }
}

TEST(XmlSpliceTest, OnlyElementsTakeMoreContent) {
  const XmlDocument doc = Loaded(U"<Root><Full>text</Full></Root>");
  for (const char32_t* path : {U"//Full/text()", U"/Root/@missing"}) {
    EXPECT_THROW(WriteSplicedXmlUtf8(
                     doc.documentElement(), {doc.selectSingleNode(path)}, [](size_t, const XmlSink&) {},
                     [](std::string_view) {}),
                 std::logic_error)
        << ToUtf8(path);
  }
}

}  // namespace
}  // namespace platform
