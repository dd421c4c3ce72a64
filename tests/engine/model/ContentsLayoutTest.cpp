/*
 * Checks how group layouts written in XML become table-of-contents sections. A test writes the XML
 * to a file, loads it as the current document, and then calls a header function with an XPath into
 * that document, so loading has to come first. With the mode flag false the custom layout creates
 * sections; with it true the layout edits sections that were added beforehand. Fixed entries go to
 * a separate data group under the key of their section, and standard group headers live in a
 * collection apart from the nested sections.
 */
#include "engine/model/ContentsLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "XMLTestSupport.h"
#include "platform/EngineError.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {
namespace {

using platform::T;

std::vector<Text> KeysOf(const TOCSections& sections) {
  std::vector<Text> keys;
  for (const auto& s : sections) keys.push_back(s->Key);
  return keys;
}
std::vector<Text> Texts(std::initializer_list<const char*> items) {
  std::vector<Text> out;
  for (const char* s : items) out.push_back(T(s));
  return out;
}

// The two collections live as long as one test, so a change-mode Read works on whatever was added
// to sections before it.
class ContentsLayout : public testing::XMLTest {
 protected:
  void Read(const std::string& xml, const char* xpath, bool changeMode) {
    LoadDocument(WriteFile("layout.xml", xml));
    GetCustomGroupHeaders(T(xpath), changeMode, sections, &data);
  }
  TOCSections sections;
  TOCDataGroup data;
};

TEST_F(ContentsLayout, DefineModeNestedGroups) {
  // The same tree twice, once compact and once indented. Both must read alike, so line breaks and
  // blanks between elements may not count as content; in the second form B holds nothing but a
  // line break.
  const char* layouts[] = {
      R"(<custom><group name="A"><description>Alpha</description><group name="B"/></group></custom>)",
      "<custom>\n  <group name=\"A\">\n    <description>Alpha</description>\n    <group name=\"B\">\n</group>\n  </group>\n</custom>\n",
  };
  for (const char* layout : layouts) {
    TOCSections read;
    LoadDocument(WriteFile("layout.xml", layout));
    // The data group may be null when the layout has no fixed entries.
    GetCustomGroupHeaders(T("/custom"), false, read, nullptr);
    // A nested key is the parent key, two underscores and the group's own name: B inside A becomes
    // A__B.
    ASSERT_EQ(KeysOf(read), Texts({"A", "A__B"})) << layout;
    EXPECT_EQ(read.Item(T("A"))->Value, T("Alpha"));
    EXPECT_TRUE(read.Item(T("A"))->DataSorted);
    EXPECT_EQ(read.Item(T("A__B"))->Value, T(""));
    EXPECT_FALSE(read.Item(T("A__B"))->DataSorted);
  }
}

TEST_F(ContentsLayout, DefineModeAttributes) {
  Read(R"(<custom>
    <group name="A" SortGroup="no" ShowLinks="no" DisplayText="Caption" FolderName="f" DataName="d" SuppressDataInTOC="yes">
      <ChildDescription>Sub of %s</ChildDescription>
      <group name="Hidden" suppress="yes"><description>x</description></group>
    </group>
    <group name="Gone" suppress="yes"/>
    <group name="Kept" suppress="yes"><description>top level</description></group>
    <group name="Leaf" ShowLinks="no" DisplayText="Leaf caption"/>
  </custom>)", "/custom", false);
  // Suppression depends on depth and description. At the top level Gone has no description and is
  // dropped, while Kept has one and survives its suppress flag. Hidden is nested, so its
  // description does not save it and no A__Hidden appears.
  EXPECT_EQ(KeysOf(sections), Texts({"A", "Kept", "Leaf"}));
  auto a = sections.Item(T("A"));
  EXPECT_FALSE(a->DataSorted);
  EXPECT_FALSE(a->ShowLinks);
  EXPECT_TRUE(a->SuppressDataInTOC);
  EXPECT_EQ(a->DisplayText, T("Caption"));
  EXPECT_EQ(a->FolderName, T("f"));
  EXPECT_EQ(a->DataName, T("d"));
  EXPECT_EQ(a->ChildDescription, T("Sub of %s"));
  EXPECT_EQ(sections.Item(T("Leaf"))->DisplayText, T("Leaf caption"));
}

TEST_F(ContentsLayout, FixedContentEntries) {
  Read(R"(<custom><group name="Intro" FixedContent="yes" LeadFixedContent="sorted" SortGroup="no">
      <content>
        <entry name="Fifty" file="50.htm" IconIndex="50"/>
        <entry name="FortyTwo" file="42.htm" IconIndex="42"/>
        <entry name="Round" file="r.htm" IconIndex="3.6"/>
        <entry name="Word" file="w.htm" IconIndex="abc"/>
        <entry name="Hex" file="h.htm" IconIndex="0x10"/>
        <entry name="NoFile"/>
        <entry file="noname.htm"/>
      </content></group></custom>)", "/custom", false);
  auto intro = sections.Item(T("Intro"));
  EXPECT_FALSE(intro->DataSorted);
  EXPECT_EQ(intro->LeadFixedContent, kLeadSorted);
  auto list = data.Item(T("Intro"));
  // Seven entries are written and five kept: an entry lacking either its file or its name is
  // skipped.
  ASSERT_EQ(list->Count(), 5);
  // Icon numbers are rounded, so 3.6 gives 4. Text that is not a plain decimal number gives 0,
  // hence "0x10" is not read as 16. A numeric 50 also falls back to 0, while 42 is kept.
  struct Case {
    const char* name;
    int32_t icon;
  } cases[] = {{"Fifty", 0}, {"FortyTwo", 42}, {"Round", 4}, {"Word", 0}, {"Hex", 0}};
  for (const auto& c : cases) {
    auto entry = list->Item(T(c.name));
    EXPECT_EQ(entry->IconIndex, c.icon) << c.name;
    EXPECT_TRUE(entry->FixedContent);
    EXPECT_EQ(entry->ObjectType, kTypeFixedContent);
    EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), T(""));
  }
  EXPECT_EQ(list->Item(T("Round"))->Value(), "r.htm");
}

class ContentsLayoutChange : public ContentsLayout {
 protected:
  void SetUp() override {
    ContentsLayout::SetUp();
    // The keys are chosen to catch loose prefix matching. TablesArchive starts like Tables but
    // lacks the double underscore, so it is no child of it; tables__temp__Old is a grandchild
    // spelled in another case.
    for (const char* key : {"Tables", "Tables__Temp", "tables__temp__Old", "TablesArchive", "Views", "Roles"}) {
      sections.Add(T(key), T("described"), false, kLeadNone);
    }
  }
};

TEST_F(ContentsLayoutChange, SuppressedGroupTakesOnlyItsSubtree) {
  Read(R"(<groups><standard><group name="Tables" suppress="yes"/></standard></groups>)", "//groups/standard", true);
  // Tables goes together with Tables__Temp and tables__temp__Old, so the subtree match ignores
  // case and needs the separator.
  EXPECT_EQ(KeysOf(sections), Texts({"TablesArchive", "Views", "Roles"}));
}

TEST_F(ContentsLayoutChange, SuppressedBranchGroupAndNestedGroup) {
  Read(R"(<groups><standard>
      <group name="Tables" suppress="yes"><description>x</description></group>
      <group name="Views" suppress="no"><group name="Enc" suppress="yes"/></group>
    </standard></groups>)", "//groups/standard", true);
  // In change mode a description does not protect a suppressed top-level group, unlike Kept in
  // define mode. Views stays, because suppressing the nested Enc concerns Views__Enc alone, and no
  // such section exists.
  EXPECT_EQ(KeysOf(sections), Texts({"TablesArchive", "Views", "Roles"}));
}

TEST_F(ContentsLayoutChange, DescriptionsAndLinks) {
  Read(R"(<groups><standard>
      <group name="Tables" suppress="no" ShowLinks="no"><ChildDescription>c</ChildDescription></group>
      <group name="Views" suppress="no"/>
      <group name="Roles" SuppressDataInTOC="yes"><description>ignored</description></group>
      <group name="Missing"/>
    </standard></groups>)", "//groups/standard", true);
  auto tables = sections.Item(T("Tables"));
  EXPECT_EQ(tables->Value, T(""));  // has child nodes but no description
  EXPECT_FALSE(tables->ShowLinks);
  EXPECT_EQ(tables->ChildDescription, T("c"));
  EXPECT_EQ(sections.Item(T("Views"))->Value, T("described"));  // childless: left
  // Without suppress a branch group takes no section.
  EXPECT_EQ(sections.Item(T("Roles"))->Value, T("described"));
  EXPECT_FALSE(sections.Item(T("Roles"))->SuppressDataInTOC);
  // Change mode edits what is there; a group without a matching section does not create one.
  EXPECT_FALSE(sections.Exists(T("Missing")));
}

TEST_F(ContentsLayout, StandardGroupHeaders) {
  for (const char* key : {"Tables", "Tables__Archive", "Tables__Other"}) sections.Add(T(key), T(""), false, kLeadNone);
  TOCSections headers;
  headers.Add(T("Tables"), T("old"), true, kLeadNone);
  headers.Add(T("Views"), T("v"), true, kLeadNone);
  LoadDocument(WriteFile("p.xml", R"(<groups>
      <standard SortGroup="FALSE" ShowLinks="no" SuppressDataInTOC="yes">
        <description>new</description><ChildDescription>cd</ChildDescription>
        <group name="Tables"><group name="Archive" suppress="yes"/></group>
      </standard>
      <other suppress="yes"/></groups>)"));
  // The XPath selects the standard element itself. Its attributes and descriptions update the
  // header named by the last argument, while the groups inside it act on sections: Archive within
  // Tables removes Tables__Archive and leaves Tables__Other alone.
  GetStandardGroupHeaders(T("//groups/standard"), true, sections, headers, T("Tables"));
  auto tables = headers.Item(T("Tables"));
  EXPECT_EQ(tables->Value, T("new"));
  // The upper-case "FALSE" counts as a no, just like the "no" used elsewhere.
  EXPECT_FALSE(tables->DataSorted);
  EXPECT_FALSE(tables->ShowLinks);
  EXPECT_TRUE(tables->SuppressDataInTOC);
  EXPECT_EQ(tables->ChildDescription, T("cd"));
  EXPECT_EQ(KeysOf(sections), Texts({"Tables", "Tables__Other"}));

  GetStandardGroupHeaders(T("//groups/other"), true, sections, headers, T("Views"));
  // A suppressed element removes the whole header entry.
  EXPECT_FALSE(headers.Exists(T("Views")));
}

TEST_F(ContentsLayout, MalformedLayoutRaisesFive) {
  try {
    Read("<custom><group name='A'></custom>", "/custom", false);
    FAIL() << "no error";
  } catch (const platform::EngineError& e) {
    EXPECT_EQ(e.Number(), 5);
    // The first 24 characters are the fixed part of the message, up to and including the bracket;
    // the rest is not compared.
    EXPECT_EQ(e.Description().substr(0, 24), T("Error loading XML file ["));
  }
  // The failure comes before any section is added, so a caller's collection is not left half
  // filled.
  EXPECT_EQ(sections.Count(), 0);
}

}  // namespace
}  // namespace fendrake
