// The XML project file: its choice, its settings, groups and placement,
// its Dialect, and files that do not load.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/support/EngineDialect.h"
#include "engine/support/ProtectedSecret.h"
#include "tests/engine/run/ProjectConfigFixture.h"

namespace {

using platform::T;

class ProcessXMLIniTest : public ProjectConfigTest {
 protected:
  // A project file whose Settings element carries the given attributes and
  // children.
  void WriteProject(const std::string& settings, const std::string& rest = "",
                    const std::string& name = "Cartalune.xml") {
    WriteSource(name, "<Project><Config><Settings " + settings + ">" + rest + "</Settings></Config></Project>");
  }
  size_t MessageBoxes(const char* title) {
    size_t count = 0;
    for (const auto& event : sink_->Named("MessageBox")) count += event.Args.back() == T(title);
    return count;
  }
};

TEST_F(ProcessXMLIniTest, MissingXMLIncludeFallsBackToCartaluneXml) {
  WriteSource("Cartalune.ini", "-- ##XMLINCLUDE missing.xml\r\n-- ##PR not read\r\n-- ##AT Custom^^no\r\n");
  WriteSource("Cartalune.xml", "<Project><Config><CopyrightInfo> From XML </CopyrightInfo></Config></Project>");
  generator_->ProcessIni();
  EXPECT_NE(LogText().find("The XML project file [missing.xml] was not found.\r\nIf another XML file is listed"),
            std::string::npos);
  EXPECT_EQ(MessageBoxes("Load Project Settings"), 1u);
  EXPECT_NE(LogText().find("Project settings are overriden from XML file."), std::string::npos);
  EXPECT_EQ(Utf8(Run().Copyright), "From XML");
  EXPECT_EQ(Utf8(Run().ProjectDescription), "");
  EXPECT_EQ(CustomValue("Custom"), "<none>");
  EXPECT_TRUE(Run().Model.StandardSections->Exists(T("Tables")));
}

TEST_F(ProcessXMLIniTest, FirstLoadableXMLIncludeIsUsed) {
  WriteSource("Cartalune.ini", "##XMLINCLUDE\r\n##XMLINCLUDE bad.xml \r\n##XMLINCLUDE good.xml\r\n");
  WriteSource("bad.xml", "<Project>");
  WriteProject("ProjectName='Good'", "", "good.xml");
  WriteProject("ProjectName='Default'");
  generator_->ProcessIni();
  EXPECT_EQ(Utf8(generator_->Settings().ProjectName), "Good");
  EXPECT_NE(LogText().find("Opening the XML project file [bad.xml] experienced the following error [Error loading"),
            std::string::npos);
  EXPECT_EQ(MessageBoxes("Load Project Settings"), 1u);
}

TEST_F(ProcessXMLIniTest, BooleanSettingsFollowYesAndTrueOnly) {
  struct Case {
    const char* attribute;
    bool before;
    bool after;
  } const cases[] = {{"Colorize='Yes'", false, true},
                     {"Colorize='1'", true, false},
                     {"Colorize='TRUE'", false, true},
                     {"", true, true},
                     {"", false, false}};
  for (const auto& c : cases) {
    WriteProject(c.attribute);
    generator_->SetColorize(c.before);
    generator_->ProcessXMLIni(T("Cartalune.xml"));
    EXPECT_EQ(generator_->Colorize(), c.after) << c.attribute << " " << c.before;
  }
}

TEST_F(ProcessXMLIniTest, SettingsOverrideTheClientsSettings) {
  auto& settings = generator_->Settings();
  settings.ServerName = T("client server");
  settings.HTMLOutput = false;
  WriteProject(
      "SourcePath=' C:\\src\\ ' DestinationPath='/out/' ProjectName='Proj' SpaceCount='4' OutputFileName='p.chm' "
      "ClassicCHM='true' HTMLOutput='true' ParseProcs='yes' ParseRDL='no' ListDynamicSQLCalls='false' "
      "CaseSensitive='true' SQLDatabaseName='db' SQLPassword='s3cr3t-value' Language='extra.ini'",
      "<Drop IgnoreProcs='yes' IgnoreIndices='true'/>");
  settings.ParseRDL = true;
  generator_->ProcessXMLIni(T("Cartalune.xml"));
  EXPECT_EQ(Utf8(settings.SourcePath), "C:\\src");
  EXPECT_EQ(Utf8(settings.DestinationPath), "/out");
  EXPECT_EQ(Utf8(settings.ProjectName), "Proj");
  EXPECT_EQ(generator_->SpaceCount(), 4);
  EXPECT_EQ(Utf8(generator_->ProjectFile()), "p.chm");
  EXPECT_TRUE(settings.ClassicOutput);
  EXPECT_FALSE(settings.HTMLOutput);  // the classic layout keeps the client's choice
  EXPECT_TRUE(settings.ParseProcs);
  EXPECT_FALSE(settings.ParseRDL);
  EXPECT_FALSE(settings.IncludeDynamicSQLInOutput);
  EXPECT_TRUE(settings.IgnoreDropProcs);
  EXPECT_TRUE(settings.IgnoreDropIndicies);
  EXPECT_FALSE(settings.IgnoreDropTables);
  EXPECT_TRUE(generator_->CaseSensitive());
  EXPECT_EQ(Utf8(settings.ServerName), "client server");
  EXPECT_EQ(Utf8(settings.DBName), "db");
  EXPECT_EQ(Utf8(settings.Password), "s3cr3t-value");
  EXPECT_EQ(Utf8(Run().ExtraLanguageFile), "extra.ini");
  EXPECT_EQ(LogText().find("s3cr3t-value"), std::string::npos);
  EXPECT_NE(LogText().find("XML project file holds SQLPassword in plain text"), std::string::npos);
}

// A relative folder is taken from the folder of the XML file that names it,
// not from wherever the run was started: one project writes to one place.
TEST_F(ProcessXMLIniTest, RelativeFoldersAreTakenFromTheXMLFilesFolder) {
  const std::string source = source_.Path().string();
  struct Case {
    const char* file;
    const char* attributes;
    std::string sourcePath;
    std::string destinationPath;
  } const cases[] = {
      {"Cartalune.xml", "DestinationPath='out'", source, source + "/out"},
      {"Cartalune.xml", "DestinationPath=' ..\\out\\ ' SourcePath='./scripts'", source + "/scripts",
       source_.Path().parent_path().string() + "/out"},
      {"Cartalune.xml", "DestinationPath='.'", source, source},
      {"conf/project.xml", "DestinationPath='out' SourcePath='..'", source, source + "/conf/out"},
      {"Cartalune.xml", "DestinationPath='/srv/out/' SourcePath='C:\\src'", "C:\\src", "/srv/out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto& settings = generator_->Settings();
    settings.SourcePath = platform::PathText(source_.Path());
    settings.DestinationPath = T("/before");
    WriteProject(c.attributes, "", c.file);
    generator_->ProcessXMLIni(T(c.file));
    EXPECT_EQ(Utf8(settings.SourcePath), c.sourcePath);
    EXPECT_EQ(Utf8(settings.DestinationPath), c.destinationPath);
  }
}

TEST_F(ProcessXMLIniTest, SealedPasswordIsOpenedWithTheUsersKey) {
  const auto key = source_.Path() / "user.key";
  ::setenv("CARTALUNE_KEY_FILE", key.c_str(), 1);
  const auto sealed = fendrake::ProtectSecret(T("pa ss"), fendrake::DefaultSecretKeyFile());
  ASSERT_TRUE(sealed);
  generator_->Settings().SourcePath = platform::PathText(source_.Path());
  WriteProject("SQLPassword='" + platform::ToUtf8(*sealed) + "'");
  generator_->ProcessXMLIni(T("Cartalune.xml"));
  EXPECT_EQ(generator_->Settings().Password, T("pa ss"));
  EXPECT_EQ(LogText().find("plain text"), std::string::npos);
  ::unsetenv("CARTALUNE_KEY_FILE");
}

TEST_F(ProcessXMLIniTest, BadNumbersAndEmptyTextsChangeNothing) {
  generator_->SetSpaceCount(3);
  generator_->Settings().SourcePath = platform::PathText(source_.Path());
  WriteProject("SpaceCount='four' SourcePath='  ' Dialect='9' ProjectName=''");
  generator_->Settings().ProjectName = T("kept");
  generator_->ProcessXMLIni(T("Cartalune.xml"));
  EXPECT_EQ(generator_->SpaceCount(), 3);
  EXPECT_EQ(generator_->Settings().SourcePath, platform::PathText(source_.Path()));
  EXPECT_EQ(Utf8(generator_->Settings().ProjectName), "kept");
  EXPECT_EQ(fendrake::EngineDialect(), 1);
  EXPECT_NE(LogText().find("Dialect [9] names no known dialect"), std::string::npos);
}

TEST_F(ProcessXMLIniTest, PlacementOfTheStandardGroups) {
  struct Case {
    const char* order;
    bool first;
    const char* subordinate;
    const char* log;
  } const cases[] = {
      {"order='Lead'", true, "", nullptr},
      {"order='follow'", false, "", nullptr},
      {"", true, "", nullptr},
      {"order='subordinate' subordinate='Mine'", false, "Mine", nullptr},
      {"order='subordinate' subordinate='Tables'", true, "",
       "User has defined a subordinate of [Tables], but this is not a top level custom group.  Defaults will be used."},
      {"order='sideways'", true, "", "User has used an undefined order value of [sideways].  Defaults will be used."},
  };
  for (const auto& c : cases) {
    WriteSource("Cartalune.xml", std::string("<Project><groups><custom><group name='Mine'><description>d</description>"
                                             "</group></custom><standard ") +
                                     c.order + "/></groups></Project>");
    auto generator = NewProjectGenerator();
    generator->ProcessXMLIni(T("Cartalune.xml"));
    const auto& model = generator->Context().Model;
    EXPECT_EQ(model.StandardGroupsFirst, c.first) << c.order;
    EXPECT_EQ(Utf8(model.SubordinateGroup), c.subordinate) << c.order;
    if (c.log) {
      EXPECT_NE(LogText().find(c.log), std::string::npos) << c.order;
    }
  }
}

TEST_F(ProcessXMLIniTest, GroupsEntriesAndPageTexts) {
  WriteSource("Cartalune.xml",
              "<Project><Config><StyleSheetLocation/><ProjectDescription> About </ProjectDescription>"
              "<ProjectPageHeader>Head</ProjectPageHeader></Config>"
              "<groups><custom><group name='Reports'><description>All reports</description>"
              "<group name='Monthly'><description>m</description></group></group></custom>"
              "<standard><group name='Tables' suppress='yes'/></standard></groups>"
              "<entry name='Intro' file='a.htm'/><entry name='Intro' file='b.htm'/></Project>");
  generator_->ProcessXMLIni(T("Cartalune.xml"));
  EXPECT_EQ(Utf8(Run().StyleSheet), "stylesheet.css");
  EXPECT_EQ(Utf8(Run().ProjectDescription), "About");
  EXPECT_EQ(Utf8(Run().State.ProjectPageHeader), "Head");
  EXPECT_EQ(CustomValue("Reports"), "All reports");
  EXPECT_EQ(CustomValue("Reports__Monthly"), "m");
  EXPECT_EQ(StandardValue("Tables"), "<none>");
  EXPECT_EQ(StandardValue("Tables__User"), "<none>");
  EXPECT_TRUE(Run().Model.StandardSections->Exists(T("Views")));
  ASSERT_TRUE(Run().IndexEntries);
  EXPECT_EQ(Run().IndexEntries->Count(), 2);
  ASSERT_TRUE(Run().CustomTOC);
  EXPECT_TRUE(Run().CustomTOC.selectSingleNode(T("chapter[@name='Reports']/chapter[@name='Monthly']/content")));
}

TEST_F(ProcessXMLIniTest, MalformedFileIsReportedOnceAndTheLayoutStillRead) {
  WriteSource("Cartalune.xml", "<Project><Config><Settings Colorize='yes'></Project>");
  generator_->ProcessIni();
  EXPECT_EQ(sink_->Count("MessageBox"), 1u);
  EXPECT_EQ(MessageBoxes("Load XML Project Settings"), 1u);
  const auto message = Utf8(sink_->Named("MessageBox").front().Args.front());
  EXPECT_EQ(message.rfind("Unable to load the XML project file [", 0), 0u);
  EXPECT_NE(message.find("].  Processing will continue without any input from the XML file.\r\n\r\nThe error was: "),
            std::string::npos);
  EXPECT_TRUE(Run().Model.StandardSections->Exists(T("Tables")));
  EXPECT_TRUE(Run().StandardTOC);
  EXPECT_FALSE(generator_->Colorize());

  sink_->Clear();
  auto silent = NewProjectGenerator();
  silent->Settings().SilentMode = true;
  silent->ProcessIni();
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  EXPECT_TRUE(silent->Context().Model.StandardSections->Exists(T("Tables")));
}

// The project's dialect decides the language file, the layout and the
// colour tables as well as the batch rules.
TEST_F(ProcessXMLIniTest, DialectOfTheProjectFileComesFirst) {
  AppendInstall("Templates/1033/firebird/lang.ini", "\r\n[General]\r\nCompiledOn=Made by firebird\r\n");
  WriteInstall("Templates/1033/firebird/Standard.xml", "<standard><group name='Firebird only'/></standard>");
  WriteProject("Dialect=' 2 '");
  generator_->SetDialect(1);
  generator_->ProcessIni();
  EXPECT_EQ(fendrake::EngineDialect(), 2);
  EXPECT_NE(LogText().find("SQL Dialect overridden to 2"), std::string::npos);
  EXPECT_EQ(Utf8(Run().Engine->Formatter().CompiledOn()), "Made by firebird");
  EXPECT_TRUE(Run().Model.StandardSections->Exists(T("Firebird only")));
  EXPECT_FALSE(Run().Model.StandardSections->Exists(T("Tables")));
}

TEST_F(ProcessXMLIniTest, ExtraLanguageFileFromTheSourceFolder) {
  WriteProject("Language='mine.ini'");
  WriteSource("mine.ini", "[General]\r\nCompiledOn=Mine\r\n");
  generator_->ProcessIni();
  EXPECT_EQ(Utf8(Run().Engine->Formatter().CompiledOn()), "Mine");
}

}  // namespace
