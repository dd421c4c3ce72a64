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
