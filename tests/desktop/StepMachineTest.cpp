/*
 * Drives the wizard by clicks, keys and command lines and checks which step it stands on, which
 * page is in view and which buttons are on. Started loads the wizard with what a test has set
 * before, and GoToStep moves it on. The project routines are scripted: they count calls such as
 * leaves and loads, can run a callback during the tree build and can be made to throw, so the step
 * logic is tested apart from real project loading. Message answers are queued before the click
 * that asks for them.
 */
#include <filesystem>
#include <fstream>

#include "desktop/form/ManualTopics.h"
#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::form::CheckBox;
using desktop::form::MessageIcon;
using desktop::wizard::TextBeforeFirstDot;
using desktop::wizard::WizardCaption;
using platform::T;
namespace fs = std::filesystem;

namespace {

class StepMachineTest : public WizardFixture {
 protected:
  // InView adds 0 or 1 per page. The tests expect a sum of 1, which shows that a step change also
  // puts the old page away.
  int PagesInView() {
    int shown = 0;
    for (const auto& page : C().picStep) shown += page.InView();
    return shown;
  }
};

// Follows the step's header text once an abort is confirmed, hence the line break in front.
const std::string kAbortLine = "\r\nAborting processing.  Please wait for operations on this file to complete. ";

}  // namespace

// The minor version is padded, so 5 gives 2.05 and cannot be taken for 50, which gives 2.50. The
// text cut stops at the first of several dots and returns a name without a dot whole.
TEST(WizardCaptionTest, ShowsTheMinorVersionWithTwoDigits) {
  EXPECT_EQ(platform::ToUtf8(WizardCaption(2, 5)), "Cartalune\u2122 Ver: 2.05");
  EXPECT_EQ(platform::ToUtf8(WizardCaption(2, 50)), "Cartalune\u2122 Ver: 2.50");
  EXPECT_EQ(TextBeforeFirstDot(U"Sales.Db.chm"), U"Sales");
  EXPECT_EQ(TextBeforeFirstDot(U"Sales"), U"Sales");
}

TEST_F(StepMachineTest, StartsOnStepOneWithOnePageInView) {
  Started();
  EXPECT_EQ(S().mintStep, 1);
  EXPECT_EQ(PagesInView(), 1);
  // picStep counts from 0 and the steps from 1, so step 1 is page 0.
  EXPECT_TRUE(C().picStep[0].InView());
  EXPECT_FALSE(C().btnNext.Enabled());
  EXPECT_FALSE(C().btnBack.Enabled());
  EXPECT_FALSE(C().btnFinish.Enabled());
  // The context is the step number times 1000; the help test below gets 3000 on step 3.
  EXPECT_EQ(S().mlngHelpContext, 1000);
  EXPECT_EQ(C().window.Caption(), WizardCaption(CARTALUNE_VERSION_MAJOR, CARTALUNE_VERSION_MINOR));
  EXPECT_EQ(platform::ToUtf8(C().lblHeader.Caption()),
            "Produce reference documentation for SQL Server, Firebird and SQL Anywhere databases.  Start by selecting "
            "or creating a project.");
}

TEST_F(StepMachineTest, BackFromStepTwoOffersTheSaveAndReturnsToStepOne) {
  Started();
  // New with a name typed in leads to step 2. Going back from there leaves the project, which the
  // scripted routine counts.
  C().edtNewProjectName.SetText(U"Sales");
  C().btnNew.UserClick();
  ASSERT_EQ(S().mintStep, 2);
  EXPECT_EQ(PagesInView(), 1);
  C().btnBack.UserClick();
  EXPECT_EQ(routines.leaves, 1);
  EXPECT_EQ(S().mintStep, 1);
  EXPECT_TRUE(C().picStep[0].InView());
  EXPECT_FALSE(C().picStep[1].InView());
}

TEST_F(StepMachineTest, BackDuringTheTreeBuildWaitsForTheBuildAndIsAskedOnce) {
  Started();
  // The build lets the host run twice, and the pump's handler presses Back both times. During the
  // build a press just sets mblnBackPending, and the request is carried out once at the end. The
  // scripted routine counts it without moving the step, so 6 remains.
  routines.duringBuild = [this] {
    pump.LetHostRun();
    pump.LetHostRun();
  };
  pump.onRun = [this] { C().btnBack.Click(); };
  GoToStep(6);
  EXPECT_TRUE(S().mblnBackPending);
  EXPECT_TRUE(window.busy);
  EXPECT_EQ(routines.pendingRuns, 1) << "the build carries the request out when it ends";
  EXPECT_EQ(S().mintStep, 6) << "Back itself did nothing during the build";
  EXPECT_FALSE(S().mblnBuildingTree);
}

TEST_F(StepMachineTest, ClosingDuringARunAsksAndAppendsTheAbortLineOnce) {
  Started();
  GoToStep(7);
  S().mblnCloseWithoutAsking = false;  // the run is processing
  const std::string header = platform::ToUtf8(C().lblHeader.Caption());

  messages.answers = {MessageAnswer::No};
  C().btnCancel.UserClick();
  EXPECT_FALSE(window.closed);
  EXPECT_FALSE(S().mblnAbortRequested);
  EXPECT_EQ(platform::ToUtf8(messages.shown.back().text), "Do you wish to Abort processing?");
  EXPECT_EQ(messages.shown.back().title, U"Cartalune");

  // Escape takes the same path as Cancel. The second Yes keeps the request but must not add the
  // line again, so the header is compared whole and not searched.
  messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
  W().KeyDown(desktop::wizard::kEscapeKey);
  W().KeyDown(desktop::wizard::kEscapeKey);
  EXPECT_FALSE(window.closed);
  EXPECT_TRUE(S().mblnAbortRequested);
  EXPECT_EQ(platform::ToUtf8(C().lblHeader.Caption()), header + kAbortLine);
  EXPECT_EQ(platform::ToUtf8(messages.shown.back().text),
            "Processing will abort at the end of the current action.  Please wait.");

  // The question comes again although an abort is already requested, and No takes that request
  // back.
  messages.answers = {MessageAnswer::No};
  C().btnCancel.UserClick();
  EXPECT_FALSE(S().mblnAbortRequested) << "No clears the abort request";
}

TEST_F(StepMachineTest, ClosingDuringAFileScanWaitsForTheScan) {
  Started();
  // Cancel is pressed inside the build. The window may not close under the running scan, so the
  // abort request is set and the message tells the user to wait.
  routines.duringBuild = [this] { C().btnCancel.Click(); };
  GoToStep(6);
  EXPECT_FALSE(window.closed);
  EXPECT_TRUE(S().mblnAbortRequested);
  EXPECT_EQ(platform::ToUtf8(messages.shown.back().text),
            "Processing will abort at the end of the file scan.  Please wait.");
}

// With no run in progress closing asks nothing, but the project opened on step 2 still has to be
// left once.
TEST_F(StepMachineTest, ClosingOnAQuietStepClosesAndLeavesTheProject) {
  Started();
  C().edtNewProjectName.SetText(U"Sales");
  C().btnNew.UserClick();
  C().btnCancel.UserClick();
  EXPECT_TRUE(window.closed);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(routines.leaves, 1) << "an output file is set: the project is left (save offer, recent list)";
}

TEST_F(StepMachineTest, StepEightChoicesSetTheFinishButton) {
  Started();
  GoToStep(8);
  // Exit is the preset choice, so Finish reads Close before any option is clicked.
  EXPECT_TRUE(C().btnExit.Value());
  EXPECT_EQ(C().btnFinish.Caption(), U"Close");
  EXPECT_FALSE(C().btnCancel.Enabled());
  EXPECT_FALSE(C().btnBack.Enabled());
  struct Case {
    desktop::form::OptionButton* option;
    const char* caption;
    const char* toolTip;
    bool cancel;
  };
  auto& c = C();
  // The order matters: btnExit is clicked last, so the check after the loop shows that choosing it
  // switched the other three off.
  for (const Case& k : {Case{&c.btnReload, "Continue", "Reload the project and change options", true},
                        Case{&c.btnRerun, "Continue", "Rerun the project with the same options", true},
                        Case{&c.btnRestart, "Continue", "Select a different project and continue", true},
                        Case{&c.btnExit, "Close", "Exit Cartalune", false}}) {
    k.option->UserClick();
    EXPECT_EQ(platform::ToUtf8(c.btnFinish.Caption()), k.caption);
    EXPECT_EQ(platform::ToUtf8(c.btnFinish.ToolTip()), k.toolTip);
    EXPECT_EQ(c.btnCancel.Enabled(), k.cancel);
  }
  EXPECT_FALSE(c.btnReload.Value() || c.btnRerun.Value() || c.btnRestart.Value());
}

TEST_F(StepMachineTest, TheRunIsReachedOnlyThroughFinishAndNotInThisBuild) {
  Started();
  // Finish is off on step 1, yet Click still reaches the handler, which writes its line to the
  // log.
  C().btnFinish.Click();
  EXPECT_NE(LogText().find("The run from the wizard is not part of this build."), std::string::npos);
}

TEST_F(StepMachineTest, HelpOpensTheManualAtTheStepsContextOrNamesTheMissingFile) {
  Started();
  // Without the manual on disk the message names its full path and no viewer is opened.
  C().btnHelp.UserClick();
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string manual = (ProgramFolder() / "Manual" / "Manual.chm").string();
  EXPECT_NE(platform::ToUtf8(LastMessage()).find(manual), std::string::npos);
  EXPECT_TRUE(help.shown.empty());

  // The file is looked for at the click, so creating it now is enough for the next try.
  fs::create_directories(ProgramFolder() / "Manual");
  std::ofstream(ProgramFolder() / "Manual" / "Manual.chm") << "ITSF";
  GoToStep(3);
  C().btnHelp.UserClick();
  ASSERT_EQ(help.shown.size(), 1u);
  EXPECT_EQ(platform::ToUtf8(help.shown[0].first), manual);
  EXPECT_EQ(help.shown[0].second, 3000);

  // A viewer that gives up: the user is told what to open by hand.
  messages.shown.clear();
  // The failure is known when the viewer ends, so no message follows the click itself; it comes
  // with EndViewers.
  help.viewerFails = true;
  C().btnHelp.UserClick();
  EXPECT_TRUE(messages.shown.empty());
  help.EndViewers();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(LastMessage(), desktop::form::ManualNotShownMessage(platform::PathText(manual)));
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
}

TEST_F(StepMachineTest, ACommandLineProjectOpensOnStepTwo) {
  // Both values must be set before Started, which uses the command line while loading.
  routines.loadSucceeds = true;
  commandLine = U"\"/data/projects/Sales.Cartalune\"";
  Started();
  EXPECT_EQ(S().mstrProjectFile, U"/data/projects/Sales.Cartalune") << "the quotes are removed";
  EXPECT_EQ(S().mintStep, 2);
  EXPECT_TRUE(window.visible);
  EXPECT_TRUE(C().picStep[1].InView());
  EXPECT_EQ(PagesInView(), 1);
}

TEST_F(StepMachineTest, CommandLinesThatNameNoProject) {
  struct Case {
    const char* commandLine;
    int loads;
    size_t notFound;
  };
  const Case cases[] = {
      {"ab", 0, 0},                       // too short: ignored
      {"Projects/Gone.Cartalune", 0, 0},  // relative and missing below the program: dropped silently
      {"/nowhere/Gone.Cartalune", 1, 1},  // absolute and not loadable: the not-found message
  };
  // A wizard takes its command line when it is built, so each case gets its own, with fresh
  // counters and messages; the other ports are the fixture's. Load succeeds in all three cases and
  // the wizard stays on step 1: a project that cannot be opened does not keep it from starting.
  for (const Case& c : cases) {
    RecordingMessages quiet;
    desktop::wizard::Wizard wizard(desktop::form::Ports{settings, quiet, dialog, clock, pump, window, shell, help, engine},
                                   desktop::wizard::WizardStart{platform::PathText(ProgramFolder()), T(c.commandLine)});
    wizard.Log().SetFolder(scratch_ / "log");
    ScriptedRoutines counted;
    wizard.SetProjectRoutines(&counted);
    ASSERT_TRUE(wizard.Load());
    EXPECT_EQ(counted.loads, c.loads) << c.commandLine;
    EXPECT_EQ(counted.notFound.size(), c.notFound) << c.commandLine;
    EXPECT_EQ(wizard.State().mintStep, 1) << c.commandLine;
  }
}

TEST_F(StepMachineTest, ARelativeCommandLineIsLookedUpBelowTheProgram) {
  // The relative name is joined to the program folder, and the file must exist there, or the name
  // would be dropped as in the test above.
  fs::create_directories(ProgramFolder() / "Projects");
  std::ofstream(ProgramFolder() / "Projects" / "Sales.Cartalune") << "";
  routines.loadSucceeds = true;
  commandLine = U"Projects/Sales.Cartalune";
  Started();
  EXPECT_EQ(S().mstrProjectFile, platform::PathText(ProgramFolder() / "Projects" / "Sales.Cartalune"));
  EXPECT_EQ(S().mintStep, 2);
}

TEST_F(StepMachineTest, AFailedLoadIsLoggedShownAndUnloadsTheWizard) {
  // The scripted routine throws during the load. Load catches it, marks the wizard as unloaded and
  // returns false; the exception's text goes to the log and into the message.
  routines.throwOnRecent = true;
  EXPECT_FALSE(W().Load());
  EXPECT_TRUE(S().mblnUnloaded);
  EXPECT_NE(LogText().find("Wizard::Form_Load::History.ini is damaged"), std::string::npos);
  const std::string shown = platform::ToUtf8(LastMessage());
  // rfind with position 0 tests the beginning of the text. The contact details between the two
  // checked parts are left open.
  EXPECT_EQ(shown.rfind("Cartalune encountered an internal processing error.\r\n\r\nPlease contact Veltrane "
                        "technical support (",
                        0),
            0u);
  EXPECT_NE(shown.find(") with the following details: \r\n\r\nHistory.ini is damaged\r\n\r\n"), std::string::npos);
}
