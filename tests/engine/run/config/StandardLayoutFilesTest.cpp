// The standard contents layouts and the two style sheets of the
// installation: every group the page writers file objects under, and the
// "toc" shape the XML output reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/model/ContentsLayout.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/model/modXMLHelper.h"
#include "engine/run/RunModel.h"
#include "platform/Paths.h"

namespace {

using fendrake::XmlDocument;
using fendrake::XmlNode;
using platform::T;

// The macro is a path literal set by the build. The layouts are loaded from beneath this folder,
// and it also becomes the installation folder of the XML context.
const std::filesystem::path kProgram = CARTALUNE_PROGRAM_DIR;

// The keys the page writers register objects under, besides the twelve.
const char* const kCategories[] = {
    "Stored procedures__Returns data", "Stored procedures__Encrypted", "Stored procedures__Session temporary",
    "Stored procedures__Global temporary", "Stored procedures__Table variables",
    "Stored procedures__Dynamic content", "Stored procedures__Executes procedures",
    "Stored procedures__Modifies data", "Stored procedures__Transactional", "Stored procedures__Cursors",
    "Stored procedures__Uncategorized", "Stored procedures__Examples", "Generic batches__Returns data",
    "Generic batches__Dynamic content", "Generic batches__Executes procedures", "Generic batches__Modifies data",
    "Generic batches__Transactional", "Generic batches__Cursors", "Generic batches__Uncategorized",
    "Generic batches__Examples", "Triggers__Encrypted", "Triggers__On delete", "Triggers__On insert",
    "Triggers__On update", "Triggers__After table changes", "Triggers__Instead of table changes",
    "Triggers__Before table changes", "Triggers__Dynamic content", "Triggers__Executes procedures",
    "Triggers__Modifies data", "Triggers__Transactional", "Triggers__Cursors", "Triggers__Uncategorized",
    "Triggers__Examples", "Functions__Encrypted", "Functions__Executes procedures", "Functions__Dynamic content",
    "Functions__Inline table", "Functions__Multi-value table", "Functions__Scalar", "Functions__Uncategorized",
    "Functions__Transactional", "Functions__Cursors", "Functions__Examples", "Views__Encrypted",
    "Views__Transactional", "Views__Cursors", "Views__Executes procedures", "Views__Dynamic content",
    "Views__Materialized", "Views__Uncategorized", "Views__Table expressions", "Views__Examples",
    "Indices__XML", "Indices__Unique", "Indices__Non clustered", "Indices__Clustered", "Tables__User",
    "Tables__Session temporary", "Tables__Global temporary", "Tables__Table variables", "Tables__Examples",
    "Synonyms__Examples", "Reporting Services reports__Modifies data", "Reporting Services reports__Transactional",
    "Reporting Services reports__Cursors", "Reporting Services reports__Executes procedures",
    "Reporting Services reports__Dynamic content", "Reporting Services reports__Table direct",
    "Reporting Services reports__Stored procedures", "Reporting Services reports__Raw Text",
};

// The kinds whose pages can have an example page.
const char* const kKindsWithExamples[] = {"Stored procedures", "Generic batches", "Triggers", "Functions",
                                          "Views",             "Tables",          "Synonyms"};

// Example and source pages are filed under their kind and, in the groups
// "Examples" and "Source code", under the kind's name.
std::set<std::string> ExpectedKeys() {
  // The full set both ways of reading a layout must produce. Each standard key K adds three
  // entries: K, "K__Source code" and "Source code__K". Being a set, it leaves order and repeats
  // out of the comparison, while a missing or an extra group still shows.
  std::set<std::string> keys(std::begin(kCategories), std::end(kCategories));
  keys.insert("Examples");
  keys.insert("Source code");
  for (const char* kind : kKindsWithExamples) keys.insert(std::string("Examples__") + kind);
  for (const char* key : fendrake::kStandardSectionKeys) {
    keys.insert(key);
    keys.insert(std::string(key) + "__Source code");
    keys.insert(std::string("Source code__") + key);
  }
  return keys;
}

// Every chapter path of a "toc": names from the top down joined by "__";
// each chapter must hold a "content" element.
void CollectChapterPaths(const XmlNode& node, const std::string& prefix, std::set<std::string>& paths) {
  // The path "chapter" selects direct children only, so the recursion supplies the depth: a
  // chapter "Tables" holding a chapter "User" gives "Tables" and then "Tables__User". The content
  // element has to be there but hold no elements of its own. These checks do not stop the walk, so
  // one run reports every chapter that breaks the rule.
  for (const XmlNode& chapter : node.selectNodes(T("chapter"))) {
    const std::string path = prefix + platform::ToUtf8(chapter.getAttribute(T("name")));
    EXPECT_TRUE(chapter.selectSingleNode(T("content"))) << path;
    EXPECT_FALSE(chapter.selectSingleNode(T("content/*"))) << path;
    paths.insert(path);
    CollectChapterPaths(chapter, path + "__", paths);
  }
}

// The test parameter is a dialect's folder name under Templates/1033; each parameterised test runs
// once for each name, on that dialect's Standard.xml.
class StandardLayoutFilesTest : public ::testing::TestWithParam<const char*> {
 protected:
  // The XML context is shared by the whole process, so it is reset before the installation folder
  // is set; the other order would wipe the folder again. If the layout does not load, the fatal
  // check keeps the test body from running, and the parser's reason goes into the message.
  void SetUp() override {
    fendrake::ResetXMLContext();
    fendrake::CurrentXMLContext().InstallationFolder = platform::PathText(kProgram) + U"/";
    ASSERT_TRUE(layout_.Load(platform::PathText(kProgram / "Templates/1033" / GetParam() / "Standard.xml")))
        << platform::ToUtf8(layout_.parseError().reason);
    fendrake::GetDocument();  // the transformations need a shared document
  }
  // Keeps the installation folder of this test from reaching the next one through the shared
  // context. It runs even when SetUp has failed.
  void TearDown() override { fendrake::ResetXMLContext(); }

  // The check on toc matters most where no chapters are expected: a failed transformation also
  // leaves the set empty, and without the check it would pass for a correct result. It does not
  // stop the test, so the null node is kept away from the walk.
  std::set<std::string> TocPaths(const char* styleSheet, const XmlNode& source) {
    const XmlNode toc = fendrake::TransformNodes(T(styleSheet), T("toc"), source);
    EXPECT_TRUE(toc) << styleSheet;
    std::set<std::string> paths;
    if (toc) CollectChapterPaths(toc, "", paths);
    return paths;
  }

  XmlDocument layout_;
};

TEST_P(StandardLayoutFilesTest, SectionsAreTheTwelveGroupsAndTheirCategories) {
  // The sections must come out through the section list alone, so the data group passed beside it
  // is expected to stay empty.
  fendrake::TOCSections sections;
  fendrake::TOCDataGroup group;
  fendrake::GetCustomGroupHeaders(T("standard"), false, sections, &group, layout_.AsNode());
  std::set<std::string> keys;
  for (const auto& section : sections) {
    keys.insert(platform::ToUtf8(section->Key));
    EXPECT_TRUE(section->DataSorted) << platform::ToUtf8(section->Key);
    // A standard section brings only its key and the sorted flag; its caption and value are left
    // empty.
    EXPECT_TRUE(section->DisplayText.empty()) << platform::ToUtf8(section->Key);
    EXPECT_TRUE(section->Value.empty()) << platform::ToUtf8(section->Key);
  }
  EXPECT_EQ(keys, ExpectedKeys());
  EXPECT_EQ(group.Count(), 0);
}

TEST_P(StandardLayoutFilesTest, BothStyleSheetsGiveChaptersOnTheSectionKeys) {
  EXPECT_EQ(TocPaths("xsl/StandardTOCLoad.xsl", layout_.AsNode()), ExpectedKeys());

  // The same groups as the custom groups of a project file.
  XmlDocument project;
  ASSERT_TRUE(project.LoadXML(T("<Project><groups><custom/></groups></Project>")));
  // The custom element starts out empty and takes its groups from the layout, so both style sheets
  // work on the same data and must agree on the keys.
  fendrake::AddElementsFromDoc(project.selectSingleNode(T("//groups/custom")), layout_.documentElement());
  // The backslash is deliberate: the path must lead to the same style sheet as the forward slash
  // used below.
  EXPECT_EQ(TocPaths("xsl\\CustomTOCLoad.xsl", project.AsNode()), ExpectedKeys());

  // A standard layout is no project file: no custom chapters.
  EXPECT_TRUE(TocPaths("xsl/CustomTOCLoad.xsl", layout_.AsNode()).empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, StandardLayoutFilesTest, ::testing::Values("tsql", "firebird", "asa"));

// This test has no fixture, so it sets up the shared context itself and resets it at the end.
TEST(CustomTOCLoad, FlatDocumentNestsGroupsUnderTheirLongestPrefix) {
  fendrake::ResetXMLContext();
  fendrake::CurrentXMLContext().InstallationFolder = platform::PathText(kProgram) + U"/";
  XmlDocument flat;
  // The groups are out of order on purpose: A__B__C stands before both A and A__B, which have to
  // become its ancestors. A__Bx begins with the letters of A__B but lacks the "__" after them, so
  // it belongs under A. X__Y has no group X to go under.
  ASSERT_TRUE(flat.LoadXML(
      T("<custom><group name='A__B__C'/><group name='A'/><group name='X__Y'/><group name='A__B'/>"
        "<group name='A__Bx'/><group name='A__B__C__D'/></custom>")));
  fendrake::GetDocument();
  const XmlNode toc = fendrake::TransformNodes(T("xsl/CustomTOCLoad.xsl"), T("toc"), flat.AsNode());
  ASSERT_TRUE(toc);
  std::set<std::string> paths;
  CollectChapterPaths(toc, "", paths);
  EXPECT_EQ(paths, (std::set<std::string>{"A", "A__B", "A__B__C", "A__B__C__D", "A__Bx", "X__Y"}));
  // The set of paths cannot tell a nested chapter from a flat one named "A__B", so the top level
  // is counted as well: only A and X__Y stand there, the latter under its full name.
  EXPECT_EQ(toc.selectNodes(T("chapter")).size(), 2u);
  fendrake::ResetXMLContext();
}

}  // namespace
