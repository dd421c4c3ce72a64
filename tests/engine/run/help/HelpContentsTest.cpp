// The help contents file: the sitemap of the two contents models, the
// template around it, and the group pages it has written.
#include "engine/run/help/HelpContents.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "engine/model/DocumentedObject.h"
#include "engine/run/output/SectionPageName.h"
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

// What a contents file or page shows, one line per item in order: the
// pages of the items it sits under, then its own ("A_at.html > 1_2.html").
using Outline = std::vector<std::string>;

size_t FindNoCase(const std::string& text, const std::string& lowerWhat, size_t from) {
  for (size_t at = from; at + lowerWhat.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < lowerWhat.size() && std::tolower(static_cast<unsigned char>(text[at + i])) == lowerWhat[i]) ++i;
    if (i == lowerWhat.size()) return at;
  }
  return std::string::npos;
}

// The contents file as the help viewer reads it: a list belongs to the
// item in front of it, and so does every list that directly follows that
// one.
Outline SitemapOutline(const std::string& hhc) {
  struct Level {
    std::string prefix, lastItem;
  };
  std::vector<Level> levels{{"", ""}};
  Outline outline;
  for (size_t at = hhc.find('<'); at != std::string::npos; at = hhc.find('<', at + 1)) {
    if (FindNoCase(hhc, "<ul>", at) == at) {
      const Level& outer = levels.back();
      levels.push_back({outer.lastItem.empty() ? outer.prefix : outer.lastItem + " > ", ""});
    } else if (FindNoCase(hhc, "</ul>", at) == at) {
      if (levels.size() > 1) levels.pop_back();
    } else if (FindNoCase(hhc, "<object", at) == at) {
      const size_t end = FindNoCase(hhc, "</object>", at);
      const std::string marker = "name=\"Local\" value=\"";
      const size_t local = hhc.find(marker, at);
      if (local == std::string::npos || local > end) continue;
      const size_t start = local + marker.size();
      std::string page = hhc.substr(start, hhc.find('"', start) - start);
      for (size_t blank; (blank = page.find(' ')) != std::string::npos;) page.replace(blank, 1, "%20");
      levels.back().lastItem = levels.back().prefix + page;
      outline.push_back(levels.back().lastItem);
    }
  }
  // The file puts the groups under the project's node, beside the
  // overview; the page shows neither node, only its own overview link.
  Outline groups;
  const std::string project = "default.html > ";
  for (const std::string& item : outline) {
    if (item.rfind(project, 0) == 0 && item != project + "default.html") groups.push_back(item.substr(project.size()));
  }
  return groups;
}

std::string Property(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The HTML contents page as a browser shows it: a link sits under the
// headings of every book block ("span<n>") around it; a heading is the
// link of the block's "span<n>ex" line. The overview link is left out.
class PageOutline {
 public:
  explicit PageOutline(const std::string& html) {
    doc_.reset(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                              HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!doc_) return;
    Headings(xmlDocGetRootElement(doc_.get()), "");
    Links(xmlDocGetRootElement(doc_.get()), "");
  }
  const Outline& Items() const { return outline_; }

 private:
  static bool Is(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
  }
  static bool IsBook(const std::string& id) {
    return id.size() > 4 && id.rfind("span", 0) == 0 && id.find_first_not_of("0123456789", 4) == std::string::npos;
  }

  void Headings(const xmlNode* node, const std::string& line) {
    for (const xmlNode* child = node->children; child; child = child->next) {
      const std::string id = Is(child, "div") ? Property(child, "id") : "";
      const bool headingLine = id.size() > 6 && id.rfind("ex") == id.size() - 2 && IsBook(id.substr(0, id.size() - 2));
      if (Is(child, "a") && !line.empty()) headings_[line.substr(0, line.size() - 2)] = Property(child, "href");
      Headings(child, headingLine ? id : line);
    }
  }

  void Links(const xmlNode* node, const std::string& prefix) {
    for (const xmlNode* child = node->children; child; child = child->next) {
      const std::string href = Is(child, "a") ? Property(child, "href") : "";
      if (!href.empty() && href != "default.html") outline_.push_back(prefix + href);
      const std::string id = Is(child, "div") ? Property(child, "id") : "";
      Links(child, IsBook(id) ? prefix + headings_[id] + " > " : prefix);
    }
  }

  struct Free {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
  };
  std::unique_ptr<xmlDoc, Free> doc_;
  std::map<std::string, std::string> headings_;  // book block id -> heading page
  Outline outline_;
};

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
  EXPECT_EQ(Run().CleanupFiles.Items()[0], generator_->Settings().DestinationPath + U"/Project.chm.hhc");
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

// Names in the contents carry no control characters (each is a blank), and
// a group of a long name gets a page whose name a file can have, which the
// contents lead to.
TEST_F(HelpContentsTest, ControlCharactersAndLongGroupNamesStillMakeSoundContents) {
  const std::string longKey(300, 'G');
  auto top = AddStandard(longKey.c_str());
  top->DisplayText = T("Odd\tgroup\x01");
  EnsureCreated(Run().Model.StandardGroupData)
      ->AddDatumToGroup(T(longKey), T("dbo.B") + platform::Text(1, U'\0') + T("x"), T("1_1.html"), 1, {}, 0, false);
  WriteHHC(*generator_);
  const std::string hhc = Output("Project.chm.hhc");
  EXPECT_NE(hhc.find("value=\"dbo.B x\""), std::string::npos) << hhc;
  EXPECT_NE(hhc.find("value=\"Odd group \""), std::string::npos) << hhc;
  EXPECT_EQ(hhc.find('\0'), std::string::npos);
  const std::string page = platform::ToUtf8(SectionPageName(T(longKey)));
  EXPECT_LE(page.size(), 255u);
  EXPECT_NE(hhc.find("value=\"" + page + "\""), std::string::npos) << hhc;
  EXPECT_TRUE(Exists(page));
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

// Every item of the HTML contents page sits in the books of the items the
// contents file puts it under, so closing a book hides all of it: a group
// with several sub-groups and entries of its own, deeper groups, custom
// groups beside the standard ones.
TEST_F(HelpContentsTest, TheContentsPageNestsAsTheContentsFile) {
  struct Section {
    const char* key;
    std::vector<const char*> entries;
  };
  const std::vector<std::vector<Section>> cases = {
      {{"Stored procedures", {"byroyalty", "reptq1"}},
       {"Stored procedures__Returns data", {"reptq1"}},
       {"Stored procedures__Uses cursors", {"byroyalty"}},
       {"Stored procedures__Parameters", {"byroyalty", "reptq2"}},
       {"Tables", {"authors"}}},
      {{"A", {"a1"}}, {"A__B", {"b1"}}, {"A__B__C", {"c1"}}, {"A__B__D", {"d1"}}, {"A__E", {"e1"}}, {"A__0", {"z1"}},
       {"F", {"f1"}}},
      {{"Views", {"titleview"}}, {"Tables", {"authors", "titles"}}},
      {{"Empty top", {}}, {"Empty top__Inner", {"i1"}}, {"Empty top__Inner__Deep", {"x1"}}},
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    auto& model = Run().Model;
    for (auto* sections : {&model.StandardSections, &model.CustomSections}) sections->reset();
    for (auto* group : {&model.StandardGroupData, &model.CustomGroupData}) group->reset();
    for (const Section& section : cases[n]) AddStandard(section.key, section.entries);
    if (n == 0) {
      EnsureCreated(model.CustomSections)->Add(T("Billing"), {}, true, 0);
      EnsureCreated(model.CustomSections)->Add(T("Billing__Monthly"), {}, true, 0);
      EnsureCreated(model.CustomGroupData)->AddDatumToGroup(T("Billing__Monthly"), T("m"), T("9_1.html"), 1, {}, 0,
                                                             false);
    }
    for (const bool inPieces : {false, true}) {
      generator_->Settings().HTMLOutput = true;
      generator_->Settings().CHMOutput = true;
      WriteHHC(*generator_);
      const Outline expected = SitemapOutline(Output("Project.chm.hhc"));
      generator_->Settings().CHMOutput = !inPieces;
      WriteHHC(*generator_);
      EXPECT_EQ(PageOutline(Output("HTMLToC.html")).Items(), expected) << "case " << n << ", pieces " << inPieces;
      EXPECT_GT(expected.size(), 2u);
    }
  }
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

// The page made from the entries themselves is the page read back from
// their sitemap objects, for names and files the reading decodes, turns
// into blanks, refuses or leaves without a link, among plain entries.
TEST_F(HelpContentsTest, EntriesTakenWholeGiveThePageOfTheirSitemap) {
  struct Entry {
    Text name;
    Text file;
  };
  const Entry kEntries[] = {
      {T("plain"), T("1_1.html")},
      {T("a & b <c> \"d\" 'e'"), T("1_2.html")},
      {T("tab\there") + Text(1, U'\x7f') + T("bell") + Text(1, U'\x07'), T("1_3.html")},
      {T("taxxxes yyy"), T("1_4 xxx.html")},
      {T("no file"), T("")},
      {T("ampersand file"), T("a&b.html")},
      {T("quote file"), T("a\"b.html")},
      {T("apart") + Text(1, U'\xFFFF'), T("1_5.html")},
      {T("lone") + Text(1, U'\xD800'), T("1_6.html")},
      {T("\xe8\xa1\xa8 caf\xc3\xa9"), T("1_7.html")},
      {T("newline\r\nname"), T("1_8\r\n.html")},
      {T("last"), T("1_9.html")},
  };
  AddStandard("Stored procedures");
  AddStandard("Stored procedures__Returns data");
  AddStandard("Tables", {"authors"});
  auto& group = *Run().Model.StandardGroupData;
  for (const Entry& entry : kEntries) {
    group.AddDatumToGroup(T("Stored procedures"), entry.name, entry.file, 1, {}, 0, false);
    group.AddDatumToGroup(T("Stored procedures__Returns data"), entry.name, entry.file, 1, {}, 0, false);
  }
  const auto [whole, pieces] = WholeAndPiecesPages();
  EXPECT_EQ(pieces, whole);
  for (const char* part : {"1_1.html", "1_9.html", "authors", "a &amp; b"}) {
    EXPECT_NE(pieces.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace fendrake
