// The project configuration without an XML project file: which INI file
// is read, the INI tags, the language file and layout of the dialect.
#include <gtest/gtest.h>

#include "engine/support/EngineDialect.h"
#include "tests/engine/run/ProjectConfigFixture.h"

namespace {

using platform::T;

class ProcessIniTest : public ProjectConfigTest {};

TEST_F(ProcessIniTest, CartaluneIniWinsOverMireltaIni) {
  WriteSource("Mirelta.ini", "-- ##PR from Mirelta\r\n");
  generator_->ProcessIni();
  EXPECT_EQ(Utf8(Run().ProjectDescription), " from Mirelta");

  WriteSource("Cartalune.ini", "-- ##PR from Cartalune\r\n");
  auto second = NewProjectGenerator();
  second->ProcessIni();
  EXPECT_EQ(Utf8(second->Context().ProjectDescription), " from Cartalune");
}

struct PageTagCase {
  const char* ini;
  const char* description;
  const char* copyright;
  const char* styleSheet;
  const char* header;
};

TEST_F(ProcessIniTest, PageTagsTakeTheRestOfTheirLine) {
  const PageTagCase cases[] = {
      {"##PR one\r\n##PR two\r\n", " one two", "", "stylesheet.css", ""},
      // A tag followed directly by its line break has an empty value.
      {"##PR\r\n##CO\r\nsecret rest of the file\r\n", " ", " ", "stylesheet.css", ""},
      {"/* ##co\t(c) Us \r\n*/", "", " (c) Us \r", "stylesheet.css", ""},
      {"##CO last line\r\n", "", " last line\r", "stylesheet.css", ""},
      {"##CO unix line\nnext", "", " unix line", "stylesheet.css", ""},
      {"##CSSINCLUDE first.css\r\n##CSSINCLUDE second.css\r\n", "", "", "first.css", ""},
      {"##CSSINCLUDE\r\nnext.css\r\n", "", "", "stylesheet.css", ""},
      {"##PPH  a \r\n##PPH b\r\n", "", "", "stylesheet.css", "a b"},
      {"##PR_BEGIN\r\nblock text\r\n##PR_END\r\n", "block text", "", "stylesheet.css", ""},
      {"##PRX not a tag\r\n", "", "", "stylesheet.css", ""},
  };
  for (const auto& c : cases) {
    auto generator = NewProjectGenerator();
    WriteSource("Cartalune.ini", c.ini);
    generator->ProcessIni();
    const auto& run = generator->Context();
    EXPECT_EQ(Utf8(run.ProjectDescription), c.description) << c.ini;
    EXPECT_EQ(Utf8(run.Copyright), c.copyright) << c.ini;
    EXPECT_EQ(Utf8(run.StyleSheet), c.styleSheet) << c.ini;
    EXPECT_EQ(Utf8(run.State.ProjectPageHeader), c.header) << c.ini;
  }
}

TEST_F(ProcessIniTest, AppliesToLinesDefineCustomGroupsOnce) {
  WriteSource("Cartalune.ini",
              "-- ##AT Reports^^Monthly^^Monthly figures\r\n"
              "-- ##AT Reports ^^ Monthly ^^More\r\n"
              "-- ##AT Reports^^Overview of reports\r\n"
              "-- ##AT nameless\r\n");
  generator_->ProcessIni();
  EXPECT_EQ(CustomValue("Reports__Monthly"), "Monthly figures More");
  EXPECT_EQ(CustomValue("Reports"), "Overview of reports");
  EXPECT_TRUE(Run().Model.CustomSections->Find(T("Reports__Monthly"))->ShowLinks);
  EXPECT_EQ(Run().Model.CustomSections->Count(), 2);
  EXPECT_NE(LogText().find("The ##AT line [nameless] names no group and is ignored."), std::string::npos);

  // The flat layout nests Monthly under Reports, so chapter paths are keys.
  const auto toc = Run().CustomTOC;
  ASSERT_TRUE(toc);
  EXPECT_TRUE(toc.selectSingleNode(T("chapter[@name='Reports']/chapter[@name='Monthly']/content")));
  EXPECT_EQ(toc.selectNodes(T("//chapter")).size(), 2u);
  EXPECT_TRUE(Run().StandardTOC.selectSingleNode(T("chapter[@name='Tables']")));
}

TEST_F(ProcessIniTest, AppliesToAStandardGroupDescribesIt) {
  WriteSource("Cartalune.ini", "##AT Tables^^Every table\r\n##AT Tables^^and more\r\n");
  generator_->ProcessIni();
  EXPECT_EQ(StandardValue("Tables"), "Every table and more");
  EXPECT_TRUE(!Run().Model.CustomSections || Run().Model.CustomSections->Count() == 0);
  EXPECT_FALSE(Run().CustomTOC);
}

TEST_F(ProcessIniTest, StandardGroupLinesDescribeGroupsAndSubGroups) {
  WriteInstall("Templates/1033/tsql/Standard.xml",
               "<standard><group name='Tables'><group name='Keys'><description/></group></group>"
               "<group name='Views'><description>Old</description></group></standard>");
  WriteSource("Cartalune.ini",
              "##ATG Tables^^^^text\r\n"
              "##ATG Tables Keys some words\r\n"
              "##ATG Views^^^^new\r\n"
              "##ATG Nothing^^^^ignored\r\n");
  generator_->ProcessIni();
  EXPECT_EQ(StandardValue("Tables"), "text");
  EXPECT_EQ(StandardValue("Tables__Keys"), "some words");
  EXPECT_EQ(StandardValue("Views"), "Old new");
  EXPECT_EQ(StandardValue("Nothing"), "<none>");

  WriteSource("Cartalune.ini", "##ATG Views\r\n");
  auto second = NewProjectGenerator();
  second->ProcessIni();
  EXPECT_EQ(Utf8(second->Context().Model.StandardSections->Find(T("Views"))->Value), "");
}

TEST_F(ProcessIniTest, DialectChoosesLanguageFileAndLayout) {
  AppendInstall("Templates/1033/tsql/lang.ini", "\r\n[General]\r\nCompiledOn=Made by tsql\r\n");
  AppendInstall("Templates/1033/firebird/lang.ini", "\r\n[General]\r\nCompiledOn=Made by firebird\r\n");
  WriteInstall("Templates/1033/tsql/Standard.xml", "<standard><group name='Tsql only'/></standard>");
  WriteInstall("Templates/1033/firebird/Standard.xml", "<standard><group name='Firebird only'/></standard>");
  struct Case {
    int dialect;
    const char* caption;
    const char* group;
  } const cases[] = {{4, "Made by tsql", "Tsql only"}, {2, "Made by firebird", "Firebird only"},
                     {1, "Made by tsql", "Tsql only"}};
  for (const auto& c : cases) {
    auto generator = NewGenerator();
    generator->InitOK();
    generator->SetDialect(c.dialect);
    generator->ProcessIni();
    EXPECT_EQ(Utf8(generator->Context().Engine->Formatter().CompiledOn()), c.caption) << c.dialect;
    EXPECT_TRUE(generator->Context().Model.StandardSections->Exists(T(c.group))) << c.dialect;
    EXPECT_EQ(generator->Context().Model.StandardSections->Count(), 1) << c.dialect;
  }
}

TEST_F(ProcessIniTest, DisplayTextsOfTheLayoutBecomeSectionTitles) {
  WriteInstall("Templates/1033/tsql/Standard.xml",
               "<standard><group name='Tables' DisplayText='Tabellen'/><group name='Views'/></standard>");
  generator_->ProcessIni();
  const auto& captions = Run().Model.StandardSectionCaptions;
  EXPECT_EQ(Utf8(captions[7]), "Tabellen");
  EXPECT_EQ(Utf8(captions[5]), "Views");
}

TEST_F(ProcessIniTest, MissingFilesAreSkippedQuietly) {
  std::filesystem::remove(install_.Path() / "Templates/1033/tsql/Standard.xml");
  std::filesystem::remove(install_.Path() / "xml/Types.xml");
  generator_->ProcessIni();
  EXPECT_EQ(Run().Model.StandardSections->Count(), 0);
  EXPECT_FALSE(Run().TypeCatalogue);
  EXPECT_FALSE(Run().StandardTOC);
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  EXPECT_NE(LogText().find("The standard contents layout ["), std::string::npos);
}

TEST_F(ProcessIniTest, TypeCatalogueIsKept) {
  generator_->ProcessIni();
  ASSERT_TRUE(Run().TypeCatalogue);
  EXPECT_TRUE(Run().TypeCatalogue->selectSingleNode(T("/Types/Type[@code='1']")));
}

TEST_F(ProcessIniTest, HugeIniWithManyTagsStaysLinear) {
  std::string ini;
  for (int i = 0; i < 20000; ++i) ini += "-- ##PPH part\r\n" + std::string(200, 'x') + "\r\n";
  WriteSource("Cartalune.ini", ini);
  generator_->ProcessIni();
  EXPECT_EQ(Run().State.ProjectPageHeader.size(), 20000u * 5 - 1);
}

}  // namespace
