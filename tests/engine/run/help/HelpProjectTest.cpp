// The help project file, the start page with its support files, and the
// group pages.
#include "engine/run/help/HelpProject.h"

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "tests/engine/run/HelpOutputFixture.h"

namespace fendrake {
namespace {

using platform::T;
namespace fs = std::filesystem;

// Sets up a model and settings, calls one of the writers for the project file, the start page or
// the group pages, and reads the files back. Results land in the folder out_, while install_
// supplies the support files; tests remove or plant files there before the call to reach the
// missing-file and earlier-spelling cases. A group's key gives its page name, so Tables__HR
// becomes Tables__HR_at.html, and the project file lists the same names.
class HelpProjectTest : public HelpOutputTest {};

TEST_F(HelpProjectTest, ProjectFileNamesTheOutputAndKeepsTheProjectNameOnOneLine) {
  // A line break kept in the title would let the rest of the name open a [FILES] section of its
  // own. CR and LF each become a blank, hence the two blanks between the parts below.
  generator_->Settings().ProjectName = T("Pubs\r\n[FILES]\r\n/etc/passwd");
  AddStandard("Roles");
  // One group goes into each model, as the page list must hold both, the standard group ahead of
  // the custom one.
  EnsureCreated(Run().Model.CustomSections)->Add(T("Billing"), {}, false, 0);
  WriteHHP(*generator_);
  const std::string hhp = Output("Project.chm.hhp");
  EXPECT_NE(hhp.find("Compiled file=Project.chm\n"), std::string::npos) << hhp;
  EXPECT_NE(hhp.find("Contents file=Project.chm.hhc"), std::string::npos);
  EXPECT_NE(hhp.find("Title=Pubs  [FILES]  /etc/passwd"), std::string::npos) << hhp;
  EXPECT_EQ(hhp.find("\n/etc/passwd"), std::string::npos);
  // Group pages without entries are linked from nowhere: the project names
  // them all.
  EXPECT_NE(hhp.find("default.html\nRoles_at.html\r\nBilling_at.html\r\n"), std::string::npos) << hhp;
}

TEST_F(HelpProjectTest, NothingIsWrittenWithoutAnyOutput) {
  generator_->Settings().CHMOutput = false;
  WriteHHP(*generator_);
  WriteDefault(*generator_);
  // An empty folder also rules out stray support files, not just the project file and the start
  // page.
  EXPECT_TRUE(fs::is_empty(out_.Path()));
}

TEST_F(HelpProjectTest, StartPageAndSupportFilesComeFromTheInstallation) {
  GeneratorSettings& settings = generator_->Settings();
  settings.HTMLOutput = true;
  // The source folder does not exist, so the support files checked below have to come from the
  // installation folder.
  settings.SourcePath = platform::PathText(out_.Path() / "missing-source");
  Run().StyleSheet = T("house.css");
  // The CR LF pair counts as one line break and gives a single <br/>.
  Run().ProjectDescription = T("line one\r\nline two");
  WriteDefault(*generator_);
  const std::string start = Output("default.html");
  EXPECT_NE(start.find("<p>line one<br/>line two</p>"), std::string::npos) << start;
  EXPECT_NE(start.find("href=\"house.css\""), std::string::npos);
  // A leftover "##" would be a template placeholder that was not filled in.
  EXPECT_EQ(start.find("##"), std::string::npos) << start;
  // The project names a style sheet the installation has under another
  // name: the installation's is copied under the project's name.
  EXPECT_EQ(Output("house.css"), platform::ReadFileBytes(install_.Path() / "stylesheet.css").value());
  for (const char* file : {"doc.js", "plus.gif", "minus.gif", "tocdoc.gif"}) EXPECT_TRUE(Exists(file)) << file;
  EXPECT_NE(Output("Brevam.htm").find("<title>Pubs</title>"), std::string::npos);
  // The start page and its support files are output to keep, so none may be noted for cleanup.
  EXPECT_TRUE(Run().CleanupFiles.Items().empty());
}

TEST_F(HelpProjectTest, StyleSheetNameCannotLeaveTheOutputFolder) {
  // The process id keeps test runs at the same time from sharing a file name in the parent folder.
  const fs::path outside = out_.Path().parent_path() / ("cartalune-escape-" + std::to_string(::getpid()) + ".css");
  // A file left by an earlier run would make the check for its absence fail.
  fs::remove(outside);
  Run().StyleSheet = T("../") + platform::PathText(outside.filename());
  WriteDefault(*generator_);
  EXPECT_FALSE(fs::exists(outside));
  // The slash becomes an underscore, so "../x.css" is written as ".._x.css" inside the output
  // folder.
  EXPECT_TRUE(Exists(".._" + outside.filename().string()));
}

TEST_F(HelpProjectTest, MissingSupportFilesAreLoggedAndToldOnlyOutsideSilentRuns) {
  fs::remove(install_.Path() / "doc.js");
  fs::remove(install_.Path() / "plus.gif");
  generator_->Settings().HTMLOutput = true;
  WriteDefault(*generator_);
  EXPECT_NE(LogText().find("Unable to locate doc.js"), std::string::npos);
  EXPECT_NE(LogText().find("Unable to locate plus.gif"), std::string::npos);
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  generator_->Settings().SilentMode = false;
  WriteDefault(*generator_);
  // The sink counts over both runs. The silent one added nothing, so these two messages, one per
  // missing file, come from the second.
  EXPECT_EQ(sink_->Count("MessageBox"), 2u);
}

TEST_F(HelpProjectTest, GroupPagesListTheirEntriesUnderTheExactKey) {
  // The page's file name takes the whole key, while its title shows just the last component, "HR".
  auto section = AddStandard("Tables__HR", {"staff & pay"});
  section->Value = T("People tables");
  auto hidden = AddStandard("Views", {"v"});
  // Turning the links off still leaves the group its page; only the entries are missing from it.
  hidden->ShowLinks = false;
  auto& sections = *Run().Model.StandardSections;
  WriteAppliesToSection(*generator_, sections, Run().Model.StandardGroupData.get());
  const std::string page = Output("Tables__HR_at.html");
  EXPECT_NE(page.find("<title>Pubs - HR</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("<p>People tables</p>"), std::string::npos);
  EXPECT_NE(page.find("<p><a class='clsSectionLink' href=\"1_1.html\">staff &amp; pay</a><br/></p>"),
            std::string::npos)
      << page;
  EXPECT_EQ(Output("Views_at.html").find("clsSectionLink' href"), std::string::npos);
  EXPECT_EQ(page.find("##"), std::string::npos) << page;
}

TEST_F(HelpProjectTest, KeysDifferingOnlyInCaseLeaveTheLaterPageUnderBothNames) {
  Run().Model.StandardSections = std::make_shared<TOCSections>();
  // Set while the collection is still empty, so that the two keys added next stay two sections.
  Run().Model.StandardSections->SetCaseSensitive(true);
  AddStandard("Tables__HR")->Value = T("first");
  AddStandard("Tables__hr")->Value = T("second");
  WriteAppliesToSection(*generator_, *Run().Model.StandardSections, Run().Model.StandardGroupData.get());
  // Writing the second page also replaces the first one's file, as the names differ in case alone.
  // The result is then the same on a file system that ignores case, where both names mean one
  // file.
  EXPECT_NE(Output("Tables__HR_at.html").find("<p>second</p>"), std::string::npos);
  EXPECT_NE(Output("Tables__hr_at.html").find("<p>second</p>"), std::string::npos);
}

// A page already in the folder under another spelling, from before the
// run, is written over as well; the folder is read once for all pages.
TEST_F(HelpProjectTest, AnEarlierFileUnderAnotherSpellingGetsThePage) {
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // pages are written.
  std::ofstream(out_.Path() / "TABLES__HR_at.html") << "old";
  std::ofstream(out_.Path() / "other.html") << "kept";
  AddStandard("Tables__HR")->Value = T("group");
  AddStandard("Views")->Value = T("views");
  WriteAppliesToSection(*generator_, *Run().Model.StandardSections, Run().Model.StandardGroupData.get());
  EXPECT_NE(Output("Tables__HR_at.html").find("<p>group</p>"), std::string::npos);
  EXPECT_NE(Output("TABLES__HR_at.html").find("<p>group</p>"), std::string::npos);
  EXPECT_EQ(Output("other.html"), "kept");
  EXPECT_NE(Output("Views_at.html").find("<p>views</p>"), std::string::npos);
}

// Every earlier spelling is found among many names that sort around it
// (an underscore sorts between the capitals and the small letters).
TEST_F(HelpProjectTest, EveryEarlierSpellingAmongManyNamesGetsThePage) {
  // Three of these differ from Tables__HR_at.html in case alone, even in the suffix and the
  // extension. Others are near misses: one underscore fewer, "au" for "at", or an extra "a".
  for (const char* name : {"TABLES__HR_at.html", "tables__hr_AT.html", "TABLES__HR_AT.HTML", "Tables_HR_at.html",
                           "Tables__Hr_au.html", "Tables__HRa_at.html", "a.html", "z.html", "[x].html"}) {
    std::ofstream(out_.Path() / name) << "old";
  }
  AddStandard("Tables__HR")->Value = T("group");
  WriteAppliesToSection(*generator_, *Run().Model.StandardSections, Run().Model.StandardGroupData.get());
  // The first name was not planted: the page's own file is written in addition to the three
  // earlier spellings.
  for (const char* name : {"Tables__HR_at.html", "TABLES__HR_at.html", "tables__hr_AT.html", "TABLES__HR_AT.HTML"}) {
    EXPECT_NE(Output(name).find("<p>group</p>"), std::string::npos) << name;
  }
  // A match on a prefix, or on neighbours in sort order, would overwrite one of these.
  for (const char* name : {"Tables_HR_at.html", "Tables__Hr_au.html", "Tables__HRa_at.html", "a.html", "z.html"}) {
    EXPECT_EQ(Output(name), "old") << name;
  }
}

TEST_F(HelpProjectTest, CustomGroupsGetTheirPages) {
  auto& custom = *EnsureCreated(Run().Model.CustomSections);
  custom.Add(T("Billing"), T("Money"), true, 0);
  // Unlike WriteAppliesToSection, this call is handed no sections and has to find the custom ones
  // in the run's model. The group has no entries, yet its page is written with its text.
  WriteAppliesTo(*generator_);
  EXPECT_NE(Output("Billing_at.html").find("<p>Money</p>"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
