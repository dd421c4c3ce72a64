// Runs from the wizard with the real engine: a scratch copy of the example
// project opened from the command line, an output folder typed, Finish. The
// output must be what the console's run of the same project writes.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "desktop/wizard/ProjectRoutines.h"
#include "fendrake/Parser.h"
#include "platform/FolderLock.h"
#include "tests/desktop/RunFakes.h"
#include "tests/desktop/WizardFixture.h"
#include "tests/engine/CorpusFiles.h"

using namespace desktop::testing;
namespace fs = std::filesystem;

namespace {

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
  }
  return names;
}

class WizardRealRunTest : public WizardFixture {
 protected:
  WizardRealRunTest() {
    ::setenv("XDG_STATE_HOME", (scratch_ / "state").c_str(), 1);
    // The wizard's program folder is the built one (templates, colour tables).
    fs::remove_all(ProgramFolder());
    fs::create_directory_symlink(CARTALUNE_PROGRAM_DIR, ProgramFolder());
    fs::copy(fs::path(CARTALUNE_SOURCE_DIR) / "examples", Folder("project"), fs::copy_options::recursive);
    fs::copy(fs::path(CARTALUNE_SOURCE_DIR) / "examples", Folder("console"), fs::copy_options::recursive);
  }
  ~WizardRealRunTest() override {
    if (run_) run_->Join();
  }

  // The wizard opened on the project, the output folder typed, Finish.
  void RunFromWizard(const fs::path& project, const fs::path& output) {
    commandLine = platform::PathText(project);
    routines_ = std::make_unique<desktop::wizard::ProjectRoutines>(W());
    W().SetProjectRoutines(routines_.get());
    run_ = std::make_unique<desktop::wizard::DocumentationRun>(
        W(), relay, [this] { return desktop::wizard::MakeGeneratorEngine(realEngine); });
    W().SetRun(run_.get());
    W().State().gstrXMLProgID = U"Msxml2.DOMDocument.3.0";
    Started(false);
    ASSERT_EQ(S().mintStep, 2) << platform::ToUtf8(LastMessage());
    C().edtOutputDirectory.SetText(platform::PathText(output));
    C().btnFinish.Click();
    run_->Join();
    relay.Drain();
  }

  // The console's run of the same project into its own folder.
  static void RunFromConsole(const fs::path& project, const fs::path& output) {
    fendrake::Parser parser;
    parser.SetProjectFile(platform::PathText(project));
    parser.SetOutputPath(platform::PathText(output));
    parser.ProcessProject();
  }

  QueueRelay relay;
  desktop::form::ProgIdEngineFactory realEngine;
  std::unique_ptr<desktop::wizard::ProjectRoutines> routines_;
  std::unique_ptr<desktop::wizard::DocumentationRun> run_;
};

}  // namespace

TEST_F(WizardRealRunTest, SalesExampleEndsOnStepEightWithTheConsolesFiles) {
  RunFromConsole(Folder("console") / "Sales.Cartalune", Folder("console-out"));
  RunFromWizard(Folder("project") / "Sales.Cartalune", Folder("out"));
  EXPECT_EQ(S().mintStep, 8) << platform::ToUtf8(LastMessage());
  for (const auto& m : messages.shown) ADD_FAILURE() << platform::ToUtf8(m.title + U": " + m.text);
  const std::set<std::string> written = FileNames(Folder("out"));
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, FileNames(Folder("console-out")));
  // Every script and report of the example, however many it grows to.
  int sources = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Folder("project"))) {
    sources += entry.path().extension() == ".sql" || entry.path().extension() == ".rdl";
  }
  EXPECT_EQ(S().mobjSelectedFiles->Count(), sources);
}

TEST_F(WizardRealRunTest, MalformedXmlProjectFileIsReportedAndTheRunGoesOn) {
  std::ofstream(Folder("project") / "Cartalune.xml") << "<Cartalune><Settings>";
  RunFromWizard(Folder("project") / "Sales.Cartalune", Folder("out"));
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.front().title, U"Load XML Project Settings");
  EXPECT_EQ(S().mintStep, 8);
  EXPECT_FALSE(FileNames(Folder("out")).empty());
}

// The project's XML file moves the output elsewhere: the run holds that
// folder, so a run moved into a folder another run writes fails at once
// and writes nothing there, as the console's does.
TEST_F(WizardRealRunTest, ARunMovedIntoAFolderInUseFailsAndWritesNothingThere) {
  const fs::path moved = Folder("moved");
  std::ofstream(Folder("project") / "Cartalune.xml")
      << "<Config><Settings DestinationPath=\"" << moved.string() << "\"/></Config>";
  const platform::FolderLock held(moved);
  ASSERT_EQ(held.Status(), platform::FolderLock::State::Held);
  RunFromWizard(Folder("project") / "Sales.Cartalune", Folder("out"));
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().text.find(U"The output folder [" + platform::PathText(moved) +
                                            U"] is in use by another Cartalune run."),
            Text::npos)
      << platform::ToUtf8(messages.shown.back().text);
  EXPECT_EQ(FileNames(moved), std::set<std::string>{platform::FolderLock::kFileName});
  EXPECT_EQ(FileNames(Folder("out")), std::set<std::string>{});
}

// The folder shown as the destination is the one the pages go to, also when
// the project's XML file moves them from the one chosen in the wizard.
TEST_F(WizardRealRunTest, ARunMovedToAnotherFolderShowsThatFolderAsItsDestination) {
  const fs::path moved = Folder("moved");
  std::ofstream(Folder("project") / "Cartalune.xml")
      << "<Config><Settings DestinationPath=\"" << moved.string() << "\"/></Config>";
  RunFromWizard(Folder("project") / "Sales.Cartalune", Folder("out"));
  EXPECT_EQ(S().mintStep, 8);
  const Text shown = C().lblOutput.Caption();
  EXPECT_NE(shown.find(U"Destination: " + platform::PathText(moved)), Text::npos) << platform::ToUtf8(shown);
  EXPECT_TRUE(fs::is_regular_file(moved / "default.html"));
}

TEST_F(WizardRealRunTest, PubsEndsOnStepEightWithTheConsolesFiles) {
  const fs::path script = fendrake::testing::CorpusFolder() / "tsql2000" / "pubs" / "instpubs.sql";
  if (!fs::is_regular_file(script)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(script);
  // The example's settings with pubs' script as the one project file.
  const auto project = [&script](const fs::path& folder) {
    fs::copy_file(script, folder / "instpubs.sql");
    // "|" "," ":" ";" stand for the project file's delimiters.
    std::string text =
        "AppSettings=Project|Pubs.chm,ProjectName|pubs,Procs|1,Tables|1,Views|1,Triggers|1,Indicies|1,Source|1,"
        "Dialect|0,HTMLOutput|1,CHM|0,XML|1,\r\nProjectFiles=instpubs.sql:instpubs.sql;\r\n";
    for (char& c : text) {
      if (c == '|') c = '\xB4';
      if (c == ',') c = '\xB5';
      if (c == ':') c = '\xB6';
      if (c == ';') c = '\xB7';
    }
    std::ofstream(folder / "pubs.Cartalune", std::ios::binary) << text;
    return folder / "pubs.Cartalune";
  };
  RunFromConsole(project(Folder("pubs-console")), Folder("console-out"));
  RunFromWizard(project(Folder("pubs")), Folder("out"));
  EXPECT_EQ(S().mintStep, 8);
  for (const auto& m : messages.shown) ADD_FAILURE() << platform::ToUtf8(m.title + U": " + m.text);
  const std::set<std::string> written = FileNames(Folder("out"));
  EXPECT_GT(written.size(), 10u);
  EXPECT_EQ(written, FileNames(Folder("console-out")));
}

// The wizard saves a project under its output file's name (Sales.chm gives
// Sales.Cartalune) and letter case counts here: the example's file must be
// the one a save writes, or the save leaves it as it was beside a second.
TEST_F(WizardRealRunTest, SavingTheExampleWritesBackToTheFileItWasLoadedFrom) {
  const auto projectFiles = [this] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder("project"))) {
      if (entry.path().extension() == ".Cartalune") names.insert(entry.path().filename().string());
    }
    return names;
  };
  const std::set<std::string> shipped = projectFiles();
  ASSERT_EQ(shipped.size(), 1u);
  const fs::path project = Folder("project") / *shipped.begin();
  RunFromWizard(project, Folder("out"));
  ASSERT_EQ(S().mintStep, 8);
  messages.answers = {MessageAnswer::Yes};  // save the changes
  C().btnExit.SetValue(true);
  C().btnFinish.Click();
  ASSERT_TRUE(window.closed);
  EXPECT_EQ(projectFiles(), shipped);
  EXPECT_EQ(S().mstrProjectFile, platform::PathText(project));
  std::ifstream saved(project, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_NE(text.find(Folder("out").string()), std::string::npos) << "the output folder typed is saved";
}

// A SystemRoot in the machine's store is the run's installation folder, as
// for the console: one without the installation files stops the run with
// the console's words before anything is read or written.
TEST_F(WizardRealRunTest, SystemRootWithoutTheInstallationStopsTheRunAsInTheConsole) {
  const fs::path empty = Folder("empty-installation");
  StoreText(platform::Hive::Machine, U"SystemRoot", platform::PathText(empty));
  RunFromWizard(Folder("project") / "Sales.Cartalune", Folder("out"));
  EXPECT_EQ(S().mintStep, 8);
  EXPECT_EQ(C().lblHeader.Caption(), U"Processing has stopped with an error.");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find(U"The Cartalune installation files were not found in [" +
                                        platform::PathText(empty) + U"/]."),
            platform::Text::npos)
      << platform::ToUtf8(messages.shown[0].text);
  EXPECT_TRUE(FileNames(Folder("out")).empty());
}
