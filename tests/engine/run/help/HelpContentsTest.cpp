// The help contents file: the sitemap of the two contents models, the
// template around it, and the group pages it has written.
#include "engine/run/help/HelpContents.h"

#include <gtest/gtest.h>

#include "engine/model/DocumentedObject.h"
#include "tests/engine/run/HelpOutputFixture.h"

namespace fendrake {
namespace {

using platform::T;

const std::string kCRLF = "\r\n";

std::string Node(const std::string& name, const std::string& page, bool formB) {
  return std::string(formB ? " " : "") + "<LI> <OBJECT type=\"text/sitemap\">" + kCRLF +
         "<param name=\"Name\" value=\"" + name + "\">" + kCRLF + "<param name=\"Local\" value=\"" + page + "\">" +
         kCRLF + "</OBJECT>" + kCRLF;
}

std::string Entries(std::initializer_list<std::pair<const char*, const char*>> entries) {
  std::string out = "<UL>" + kCRLF;
  for (const auto& [name, page] : entries) {
    out += "<LI> <OBJECT type=\"text/sitemap\">" + kCRLF + "<param name=\"Name\" value=\"" + name + "\">" + kCRLF +
           "<param name=\"Local\" value=\"" + page + "\">" + kCRLF + "<param name=\"ImageNumber\" value=\"11\">" +
           kCRLF + "</OBJECT>" + kCRLF;
  }
  return out + "</UL>" + kCRLF;
}

class HelpContentsTest : public HelpOutputTest {
 protected:
  std::string Sitemap(const Text& inserted = {}, const Text& subordinate = {}) {
    const auto& model = Run().Model;
    return platform::ToUtf8(WriteHHCSection(model.StandardSections->Members(), *model.StandardGroupData, inserted,
                                            subordinate));
  }
  // The HTML contents page made from the whole sitemap (with the contents
  // file) and from the sitemap in pieces (without it).
  std::pair<std::string, std::string> WholeAndPiecesPages() {
    generator_->Settings().HTMLOutput = true;
    generator_->Settings().CHMOutput = true;
    WriteHHC(*generator_);
    std::string whole = Output("HTMLToC.html");
    generator_->Settings().CHMOutput = false;
    WriteHHC(*generator_);
    return {std::move(whole), Output("HTMLToC.html")};
  }
};

TEST_F(HelpContentsTest, EmptyModelGivesTheTemplateFilledIn) {
  WriteHHC(*generator_);
  Text expected = platform::ReplaceAll(Run().Templates.HelpContents, U"##TemplateProject", U"Pubs");
  expected = platform::ReplaceAll(expected, U"##TemplateAppliesTo", U"");
  expected = platform::ReplaceAll(expected, U"##TemplateATOverview", U"Overview");
  EXPECT_EQ(Output("Project.chm.hhc"), platform::ToUtf8(expected));
  ASSERT_EQ(Run().CleanupFiles.Items().size(), 1u);
  EXPECT_EQ(Run().CleanupFiles.Items()[0], generator_->Settings().DestinationPath + U"\\Project.chm.hhc");
}

TEST_F(HelpContentsTest, SectionsWithoutEntriesGetNoNode) {
  AddStandard("Tables", {"authors"});
  AddStandard("Tables__User");
  AddStandard("Views");
  EXPECT_EQ(Sitemap(), Node("Tables", "Tables_at.html", true) + Entries({{"authors", "1_1.html"}}));
}

TEST_F(HelpContentsTest, SubgroupsComeBeforeTheSectionsOwnEntries) {
  auto top = AddStandard("Stored procedures", {"b_proc", "a_proc"});
  top->DisplayText = T("Procedures & <Co>");
  AddStandard("Stored procedures__Returns data", {"b_proc"});
  AddStandard("Stored procedures__Cursors");
  const std::string expected = Node("Procedures &amp; &lt;Co&gt;", "Stored procedures_at.html", false) + "<UL>" +
                               kCRLF + Node("Returns data", "Stored procedures__Returns data_at.html", true) +
                               Entries({{"b_proc", "1_1.html"}}) + " </UL>" +
                               Entries({{"a_proc", "1_2.html"}, {"b_proc", "1_1.html"}});
  EXPECT_EQ(Sitemap(), expected);
}

TEST_F(HelpContentsTest, NestedKeysAreGroupedByTheirFirstComponent) {
  AddStandard("A");
  AddStandard("A__E", {"e1"});
  AddStandard("A__B", {"b1"});
  AddStandard("A__B__C", {"c1"});
  AddStandard("A__0", {"z1"});
  const std::string sitemap = Sitemap();
  // Leaves before the first child with subgroups, then that child with its
  // subtree and own entries, then the remaining leaves.
  const size_t leaf0 = sitemap.find("value=\"0\"");
  const size_t groupB = sitemap.find("value=\"B\"");
  const size_t groupC = sitemap.find("value=\"C\"");
  const size_t c1 = sitemap.find("value=\"c1\"");
  const size_t b1 = sitemap.find("value=\"b1\"");
  const size_t leafE = sitemap.find("value=\"E\"");
  ASSERT_NE(leafE, std::string::npos) << sitemap;
  EXPECT_LT(leaf0, groupB);
  EXPECT_LT(groupB, groupC);
  EXPECT_LT(groupC, c1);
  EXPECT_LT(c1, b1);
  EXPECT_LT(b1, leafE);
  EXPECT_NE(sitemap.find("\"A__B__C_at.html\""), std::string::npos);
}

TEST_F(HelpContentsTest, SuppressedTopLevelEntriesAreHidden) {
  AddStandard("Roles", {"public"})->SuppressDataInTOC = true;
  EXPECT_EQ(Sitemap(), "");
}

TEST_F(HelpContentsTest, SubordinateGroupTakesTheInsertedText) {
  AddStandard("Custom", {"x"});
  EXPECT_EQ(Sitemap(T("INSERTED"), T("Custom")),
            Node("Custom", "Custom_at.html", true) + "<ul>" + kCRLF + "INSERTED</ul>" + kCRLF +
                Entries({{"x", "1_1.html"}}));
}

TEST_F(HelpContentsTest, SubordinateGroupWithoutEntriesGetsANodeAndTheBlock) {
  AddStandard("Custom");
  AddStandard("Other", {"x"});
  const std::string sitemap = Sitemap(T("INSERTED"), T("Custom"));
  EXPECT_EQ(sitemap.find(Node("Custom", "Custom_at.html", false) + "<ul>" + kCRLF + "INSERTED</ul>"), 0u)
      << sitemap;
}

TEST_F(HelpContentsTest, AnEmptyNestedKeyIsLoggedAndTheLevelStillEnds) {
  AddStandard("A");
  AddStandard("A____X");
  AddStandard("A____X__Y", {"y"});
  AddStandard("A__B", {"b"});
  const std::string sitemap = Sitemap();
  EXPECT_NE(LogText().find("had NULL key match"), std::string::npos);
  EXPECT_NE(LogText().find("HHC Structure may be compromised."), std::string::npos);
  // The entries of the level are still listed, without nodes.
  EXPECT_NE(sitemap.find("value=\"y\""), std::string::npos) << sitemap;
  EXPECT_NE(sitemap.find("value=\"b\""), std::string::npos) << sitemap;
}

TEST_F(HelpContentsTest, GroupPagesAreWrittenUnderTheNamesTheContentsUse) {
  AddStandard("Tables", {"authors"});
  AddStandard("Tables__HR", {"staff"});
  WriteHHC(*generator_);
  const std::string hhc = Output("Project.chm.hhc");
  for (const char* page : {"Tables_at.html", "Tables__HR_at.html"}) {
    EXPECT_NE(hhc.find(std::string("value=\"") + page + "\""), std::string::npos) << page;
    EXPECT_TRUE(Exists(page)) << page;
  }
  EXPECT_FALSE(Exists("tables__hr_at.html"));
}

TEST_F(HelpContentsTest, WithoutCompiledOutputOnlyThePagesAreWritten) {
  generator_->Settings().CHMOutput = false;
  generator_->Settings().HTMLOutput = true;
  AddStandard("Views", {"titleview"});
  WriteHHC(*generator_);
  EXPECT_FALSE(Exists("Project.chm.hhc"));
  EXPECT_TRUE(Exists("Views_at.html"));
  EXPECT_NE(Output("HTMLToC.html").find("titleview"), std::string::npos);
}

// Without the contents file the HTML contents page takes the sitemap in
// pieces as it is made; with it, the page is made from the whole sitemap.
// Both pages are the same, for either order of the two models.
TEST_F(HelpContentsTest, ContentsPageInPiecesIsThePageOfTheWholeSitemap) {
  AddStandard("Tables", {"authors", "Straße", "titles"});
  AddStandard("Tables__User", {"authors", "\xe8\xa1\xa8 & <x>"});
  AddStandard("Tables__User__Archive", {"old"});
  AddStandard("Tables__Empty");
  AddStandard("Views");
  AddStandard("Stored procedures__Returns data", {"p1", "p2"});
  auto& model = Run().Model;
  EnsureCreated(model.CustomSections)->Add(T("Ünits"), {}, true, 0);
  EnsureCreated(model.CustomSections)->Add(T("Ünits__Inner"), {}, false, 0);
  EnsureCreated(model.CustomSections)->Add(T("Nothing"), {}, true, 0);
  auto& custom = *EnsureCreated(model.CustomGroupData);
  custom.AddDatumToGroup(T("Ünits"), T("z\xc3\xa9ro"), T("u_1.html"), 1, {}, 0, false);
  custom.AddDatumToGroup(T("Ünits__Inner"), T("b"), T("u_2.html"), 1, {}, 0, false);
  custom.AddDatumToGroup(T("Ünits__Inner"), T("a"), T("u_3.html"), 1, {}, 0, false);
  for (const bool standardFirst : {true, false}) {
    model.StandardGroupsFirst = standardFirst;
    const auto [whole, pieces] = WholeAndPiecesPages();
    EXPECT_EQ(pieces, whole) << "standard first: " << standardFirst;
    for (const char* part : {"Stra\xc3\x9f" "e", "\xe8\xa1\xa8", "z\xc3\xa9ro", "u_3.html"}) {
      EXPECT_NE(pieces.find(part), std::string::npos) << part;
    }
  }
}

// A group far longer than one block of the sitemap is handed on in pieces
// in the middle of its entries; the page is the same as from the whole.
TEST_F(HelpContentsTest, ALongGroupHandedOnInPiecesGivesTheSamePage) {
  AddStandard("Stored procedures");
  AddStandard("Tables", {"authors"});
  auto& group = *Run().Model.StandardGroupData;
  constexpr int kEntries = 1500;
  for (int n = kEntries; n >= 1; --n) {
    group.AddDatumToGroup(T("Stored procedures"), T("dbo.p") + platform::ToText(n),
                          T("1_") + platform::ToText(n) + T(".html"), 1, {}, 0, false);
  }
  const auto [whole, pieces] = WholeAndPiecesPages();
  EXPECT_EQ(pieces, whole);
  for (const char* part : {"1_1.html", "1_1500.html", "1_750.html", "authors"}) {
    EXPECT_NE(pieces.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace fendrake
