#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/wizard/StepTicker.h"
#include "tests/desktop/RunFakes.h"
#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::form::MessageAnswer;
using desktop::wizard::RunSetting;
using desktop::wizard::RunStep;
using desktop::wizard::ShortenedPath;
using platform::Text;
namespace fs = std::filesystem;

namespace {

class DocumentationRunTest : public WizardFixture {
 protected:
  DocumentationRunTest() {
    Started();
    run_ = std::make_unique<desktop::wizard::DocumentationRun>(
        W(), relay, [this] { return std::make_unique<FakeEngine>(engineRecord); });
    W().SetRun(run_.get());
    S().mstrOutputFolder = platform::PathText(Folder("out"));
    S().mstrSourceFolder = platform::PathText(Folder("src"));
    S().mstrOutputFile = U"Doc.chm";
    S().gstrHelpCompilerFolder = U"/usr/bin";
    S().gstrXMLProgID = U"Msxml2.DOMDocument.3.0";
    SelectFiles({U"a.sql", U"b.sql", U"c.sql"});
    C().chkSourceDir.SetValue(true);
    S().mintStep = 7;
  }
  ~DocumentationRunTest() override { run_->Join(); }

  void SelectFiles(std::initializer_list<const char32_t*> names) {
    S().mobjSelectedFiles = std::make_shared<fendrake::Attributes>();
    for (const char32_t* name : names) S().mobjSelectedFiles->Add(name, name);
  }
  // The run to its end, the window's side included.
  void RunToEnd() {
    run_->RunDocumentation();
    run_->Join();
    relay.Drain();
  }
  const RunSetting* Setting(const char32_t* name) {
    for (const RunSetting& s : engineRecord.settings) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }
  bool Called(const std::string& call) {
    return std::find(engineRecord.calls.begin(), engineRecord.calls.end(), call) != engineRecord.calls.end();
  }
  std::vector<Text> Titles() {
    std::vector<Text> titles;
    for (const auto& m : messages.shown) titles.push_back(m.title);
    return titles;
  }

  QueueRelay relay;
  EngineRecord engineRecord;
  std::unique_ptr<desktop::wizard::DocumentationRun> run_;
};

}  // namespace

TEST(ShortenedPathTest, KeepsTheStartAndTheLastComponents) {
  EXPECT_EQ(ShortenedPath(U"/home/writer/projects/sales/Scripts", 1), U"/home/.../Scripts");
  EXPECT_EQ(ShortenedPath(U"/home/writer/projects/sales/Scripts/orders.sql", 2), U"/home/.../Scripts/orders.sql");
  EXPECT_EQ(ShortenedPath(U"C:\\Work\\Projects\\Sales Database\\Scripts", 1), U"C:\\...\\Scripts");
  EXPECT_EQ(ShortenedPath(U"/home/writer/projects/Scriptsx", 1), U"/home/writer/projects/Scriptsx");  // 30
  EXPECT_EQ(ShortenedPath(U"/home/writer/projects/Scriptsxy", 1), U"/home/.../Scriptsxy");            // 31
  EXPECT_EQ(ShortenedPath(U"averyveryveryverylongfilenamewithoutfolders.sql", 2),
            U"averyveryveryverylongfilenamewithoutfolders.sql");
}

TEST_F(DocumentationRunTest, SetsTheFortySevenSettingsInTheirOrder) {
  C().edtSpaces.SetListIndex(3);
  C().edtDialect.SetListIndex(1);
  C().chkProcs.SetValue(2);      // grayed: the setting is on
  C().chkCHMOutput.SetValue(2);  // grayed: the setting is on, the gate is not
  C().chkModern.SetValue(0);
  C().edtProjectName.SetText(U"  Sales  ");
  RunToEnd();
  const char* const order[] = {
      "DestinationPath", "SourcePath", "ProjectName", "ProjectFile", "ForceOverride", "ShowSourceFilename",
      "CaseSensitive", "DefaultNull", "AnyUser", "IncludeSource", "LaunchHelp", "LaunchPDF", "Colorize",
      "SpaceCount", "ParseIndicies", "ParseProcs", "ParseTables", "ParseTriggers", "ParseViews", "ParseFunctions",
      "ParseUDTs", "ParseRaiseErrors", "ParseRoles", "ParseGeneric", "ParseRDL", "IgnoreDropFunctions",
      "IgnoreDropIndicies", "IgnoreDropProcs", "IgnoreDropTables", "IgnoreDropTriggers", "IgnoreDropViews",
      "IncludeTemps", "UseExtendedProperties", "SystemRoot", "ClassicOutput", "IncludeEMSource",
      "HideEncryptedSource", "Dialect", "SuppressTempDataModifications", "IncludeTempObjectsInToC",
      "ProcessDynamicSQL", "IncludeDynamicSQLCreate", "IncludeDynamicSQLInOutput", "HTMLOutput", "CHMOutput",
      "PDFOutput", "PageSize"};
  ASSERT_EQ(engineRecord.settings.size(), 47u);
  for (size_t i = 0; i < 47; ++i) EXPECT_EQ(platform::ToUtf8(engineRecord.settings[i].name), order[i]) << i;
  EXPECT_EQ(std::get<int32_t>(Setting(U"SpaceCount")->value), 4);
  EXPECT_EQ(std::get<int32_t>(Setting(U"Dialect")->value), 2);
  EXPECT_TRUE(std::get<bool>(Setting(U"ParseProcs")->value));
  EXPECT_TRUE(std::get<bool>(Setting(U"CHMOutput")->value));
  EXPECT_TRUE(std::get<bool>(Setting(U"DefaultNull")->value));
  EXPECT_TRUE(std::get<bool>(Setting(U"ClassicOutput")->value));
  EXPECT_EQ(std::get<Text>(Setting(U"ProjectName")->value), U"Sales");
  EXPECT_EQ(std::get<Text>(Setting(U"SystemRoot")->value), platform::PathText(ProgramFolder()) + U"/");
  EXPECT_FALSE(Called(StepCall(RunStep::CompileOutput)));
  EXPECT_EQ(engineRecord.calls.front(), "HTML /usr/bin Msxml2.DOMDocument.3.0");
}

// The installation folder is the machine store's SystemRoot when it names
// one, as for the console, else the program's own; it ends with a separator.
TEST_F(DocumentationRunTest, SystemRootIsTheStoredInstallationFolderElseTheProgramFolder) {
  struct Case {
    const char* what;
    const char32_t* stored;  // nullptr: no value
    Text expected;
  };
  const Case cases[] = {
      {"no value", nullptr, platform::PathText(ProgramFolder()) + U"/"},
      {"blank value", U"   ", platform::PathText(ProgramFolder()) + U"/"},
      {"a folder", U"/srv/cartalune", U"/srv/cartalune/"},
      {"a folder with its separator, in blanks", U"  /srv/cartalune/ ", U"/srv/cartalune/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored != nullptr) StoreText(platform::Hive::Machine, U"SystemRoot", c.stored);
    engineRecord = EngineRecord{};
    S().mintStep = 7;
    RunToEnd();
    ASSERT_NE(Setting(U"SystemRoot"), nullptr);
    EXPECT_EQ(std::get<Text>(Setting(U"SystemRoot")->value), c.expected);
  }
}

TEST_F(DocumentationRunTest, ChmSettingNeedsTheHelpComponentsAndNoEntryGivesZero) {
  W().SetHTMLHelpAvailable(false);
  C().chkCHMOutput.SetValue(1);
  C().edtSpaces.SetListIndex(-1);
  C().edtDialect.SetListIndex(-1);
  RunToEnd();
  EXPECT_FALSE(std::get<bool>(Setting(U"CHMOutput")->value));
  EXPECT_EQ(std::get<int32_t>(Setting(U"SpaceCount")->value), 0);
  EXPECT_EQ(std::get<int32_t>(Setting(U"Dialect")->value), 0);
}

TEST_F(DocumentationRunTest, ThreeFilesCompleteAtThirtyThreeSixtySevenAndOneHundred) {
  run_->RunDocumentation();
  run_->Join();
  std::vector<int32_t> overall;
  // Each finished file is followed by a full file in the fake's events.
  while (relay.RunOne()) {
    if (C().pictSystemProgress.Value() != (overall.empty() ? 0 : overall.back())) {
      overall.push_back(C().pictSystemProgress.Value());
    }
  }
  EXPECT_EQ(engineRecord.processed, 3);
  EXPECT_TRUE(Called("FileName a.sql") && Called("FileName c.sql"));
  // The milestones of the output phase follow the file phase.
  EXPECT_EQ(overall, (std::vector<int32_t>{80, 88, 89, 90, 91, 93, 96, 100}));
  EXPECT_EQ(S().mintStep, 8);
  EXPECT_EQ(C().lblHeader.Caption(), U"Processing has completed.");
  EXPECT_NE(LogText().find("Processing started on project [Doc.chm]."), std::string::npos);
  EXPECT_NE(LogText().find("Beginning offline processing"), std::string::npos);
  EXPECT_NE(LogText().find("Processing completed."), std::string::npos);
}

// The compiled outputs move the overall bar on as each ends; while one
// works, its bar is busy and its time shows.
TEST_F(DocumentationRunTest, CompiledOutputsShowTheirTimeAndMoveTheBarAsEachEnds) {
  struct Case {
    bool chm, xml, pdf;
    std::vector<int32_t> overall;
  };
  const Case cases[] = {
      {true, true, true, {80, 88, 89, 90, 91, 93, 94, 95, 96, 100}},
      {true, false, true, {80, 88, 89, 90, 91, 93, 95, 96, 100}},  // half of 3 is 1.5, which goes to 2
      {false, false, true, {80, 88, 89, 90, 91, 93, 96, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.chm << c.xml << c.pdf);
    C().chkCHMOutput.SetValue(c.chm);
    C().chkXMLOutput.SetValue(c.xml);
    C().chkPDFOutput.SetValue(c.pdf);
    S().mintStep = 7;
    run_->RunDocumentation();
    run_->Join();
    std::vector<int32_t> overall;
    std::vector<Text> waited;
    int32_t last = C().pictSystemProgress.Value();  // the bar of the run before
    while (relay.RunOne()) {
      const int32_t v = C().pictSystemProgress.Value();
      if (v != last) overall.push_back(v);
      last = v;
      if (!C().pictFileProgress.Busy()) continue;
      if (waited.empty() || waited.back() != C().lblHeader.Caption()) waited.push_back(C().lblHeader.Caption());
      EXPECT_TRUE(C().Picture3.Visible());
      EXPECT_EQ(C().lblProcName.Caption(), U"Time in this step: 0:00");
    }
    EXPECT_EQ(overall, c.overall);
    std::vector<Text> expected;
    if (c.chm) expected.emplace_back(U"Compiling HTML Help ...");
    if (c.xml) expected.emplace_back(U"Compiling XML output ...");
    if (c.pdf) expected.emplace_back(U"Compiling PDF output ...");
    EXPECT_EQ(waited, expected);
    EXPECT_FALSE(C().pictFileProgress.Busy());
    EXPECT_EQ(S().mintStep, 8);
  }
}

// While a step works, ticks reach the window's thread through the relay;
// they stop with the ticker.
TEST(StepTickerTest, TicksGoThroughTheRelayUntilTheTickerIsGone) {
  struct CountingRelay : desktop::wizard::RunRelay {
    void Post(std::function<void()> task) override {
      const std::lock_guard lock(mutex);
      tasks.push_back(std::move(task));
      posted.notify_all();
    }
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<std::function<void()>> tasks;
  } relay;
  int ticks = 0;
  {
    const desktop::wizard::StepTicker ticker(relay, [&ticks] { ++ticks; }, std::chrono::milliseconds(1));
    std::unique_lock lock(relay.mutex);
    relay.posted.wait(lock, [&] { return relay.tasks.size() >= 3; });
  }
  EXPECT_EQ(ticks, 0) << "ticks run on the window's thread, not the ticker's";
  const size_t posted = relay.tasks.size();
  for (const auto& task : relay.tasks) task();
  EXPECT_EQ(ticks, static_cast<int>(posted));
}

TEST_F(DocumentationRunTest, CompletedFilesDriveTheOverallBarThroughTheFilePhase) {
  engineRecord.onProcessFile = [this](int) { engineRecord.sink->FilePercentage(100); };
  run_->RunDocumentation();
  run_->Join();
  std::vector<int32_t> seen;
  while (relay.RunOne()) {
    const int32_t v = C().pictSystemProgress.Value();
    if (v > 0 && v <= 80 && (seen.empty() || seen.back() != v)) seen.push_back(v);
  }
  // share 33: (33 + 0), (33 + 33), (33 + 67) of the 80 the file phase fills
  EXPECT_EQ(seen, (std::vector<int32_t>{26, 53, 80}));
}

TEST_F(DocumentationRunTest, EmptyTitleTakesTheOutputNameBeforeItsDot) {
  C().edtProjectName.SetText(U"  ");
  RunToEnd();
  EXPECT_EQ(std::get<Text>(Setting(U"ProjectName")->value), U"Doc");
  EXPECT_EQ(S().mstrProjectName, U"Doc");
}

TEST_F(DocumentationRunTest, UpperCaseChmKeepsItsExtensionInTheXmlAndPdfNames) {
  S().mstrOutputFile = U"Doc.CHM";
  C().chkPDFOutput.SetValue(1);
  C().chkXMLOutput.SetValue(1);
  fs::create_directories(Folder("out") / "Doc.CHM.pdf");  // in the way: asks
  messages.answers = {MessageAnswer::Ignore};
  RunToEnd();
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown[0].title, U"Output file locked");
  EXPECT_NE(messages.shown[0].text.find(S().mstrOutputFolder + U"/Doc.CHM.pdf"), Text::npos);
  EXPECT_TRUE(Called(StepCall(RunStep::CompileXMLOutput, "Doc.CHM.xml")));
  EXPECT_TRUE(Called(StepCall(RunStep::CompilePDFOutput, "Doc.CHM.xml Doc.CHM.pdf")));
}

TEST_F(DocumentationRunTest, OldOutputIsKeptSilentlyOrAskedAbout) {
  // Kept until a new one replaces it: a failed run must not lose it.
  std::ofstream(Folder("out") / "Doc.chm") << "old";
  RunToEnd();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(fs::exists(Folder("out") / "Doc.chm"));
  EXPECT_EQ(S().mintStep, 8);

  // One that cannot be deleted asks; Abort ends the program before the engine.
  S().mintStep = 7;
  engineRecord.calls.clear();
  fs::remove(Folder("out") / "Doc.chm");
  fs::create_directories(Folder("out") / "Doc.chm");
  messages.answers = {MessageAnswer::Retry, MessageAnswer::Abort};
  run_->RunDocumentation();
  EXPECT_EQ(Titles(), (std::vector<Text>{U"Output file locked", U"Output file locked"}));
  EXPECT_TRUE(engineRecord.calls.empty());
  EXPECT_TRUE(window.closed);
}

TEST_F(DocumentationRunTest, ConfigurationErrorGoesToTheLastStepWithoutProcessing) {
  engineRecord.initOK = false;
  RunToEnd();
  EXPECT_EQ(Titles(), std::vector<Text>{U"Cartalune Configuration Error"});
  EXPECT_EQ(S().mintStep, 8);
  EXPECT_EQ(engineRecord.processed, 0);
  EXPECT_TRUE(engineRecord.settings.empty());
  EXPECT_FALSE(run_->Running());
}

TEST_F(DocumentationRunTest, AbortDuringTheFirstFileStopsAfterIt) {
  engineRecord.onProcessFile = [this](int) { run_->RequestAbort(); };
  RunToEnd();
  EXPECT_EQ(engineRecord.processed, 1);
  EXPECT_FALSE(Called(StepCall(RunStep::WriteOutput)));
  EXPECT_TRUE(S().mblnUnloaded);
  EXPECT_TRUE(window.closed);
}

TEST_F(DocumentationRunTest, AbortTakenBackBeforeTheFileEndsLetsTheRunGoOn) {
  engineRecord.onProcessFile = [this](int n) {
    if (n != 1) return;
    run_->RequestAbort();
    run_->CancelAbort();
  };
  RunToEnd();
  EXPECT_EQ(engineRecord.processed, 3);
  EXPECT_EQ(S().mintStep, 8);
}

TEST_F(DocumentationRunTest, EngineAbortEventStopsTheRunAtOnce) {
  engineRecord.onProcessFile = [this](int) { engineRecord.sink->AbortProcessing(true); };
  RunToEnd();
  EXPECT_EQ(engineRecord.processed, 1);
  EXPECT_TRUE(S().mblnAbortRequested);
}

TEST_F(DocumentationRunTest, FailedOutputStepsEndWithErrorsAndAWarning) {
  engineRecord.problems = U"\r\nThe output step CompileOutput failed.";
  RunToEnd();
  EXPECT_EQ(C().lblHeader.Caption(), U"Processing has completed with errors.");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, desktop::form::MessageIcon::Exclamation);
  EXPECT_NE(messages.shown[0].text.find(U"The output step CompileOutput failed."), Text::npos);
  EXPECT_NE(LogText().find("Processing has completed with errors."), std::string::npos);
  EXPECT_EQ(S().mintStep, 8);
}

// Step 8 says how the run ended, the same in its header and above the
// choices; a clean rerun after a failed run says it completed again.
TEST_F(DocumentationRunTest, StepEightSaysHowTheRunEndedInItsHeaderAndAboveTheChoices) {
  struct Case {
    const char* what;
    std::function<void(EngineRecord&)> set;
    const char32_t* outcome;
  };
  const Case cases[] = {
      {"failed output step", [](EngineRecord& r) { r.problems = U"\r\nThe output step CompileOutput failed."; },
       U"Processing has completed with errors."},
      {"engine error",
       [](EngineRecord& r) {
         r.throws = true;
         r.throwAt = RunStep::WriteHHK;
       },
       U"Processing has stopped with an error."},
      {"missing configuration", [](EngineRecord& r) { r.initOK = false; }, U"Processing has stopped with an error."},
      {"clean rerun", [](EngineRecord&) {}, U"Processing has completed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engineRecord = EngineRecord{};
    c.set(engineRecord);
    S().mintStep = 7;
    RunToEnd();
    EXPECT_EQ(S().mintStep, 8);
    EXPECT_EQ(C().lblHeader.Caption(), c.outcome);
    EXPECT_EQ(C().lblCompleted.Caption(), Text(c.outcome) + U"  Please select from one of the following options:");
  }
}

TEST_F(DocumentationRunTest, EngineErrorIsShownAndTheWizardStaysUsable) {
  engineRecord.throws = true;
  engineRecord.throwAt = RunStep::WriteHHK;
  RunToEnd();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find(U"75: Path/File access error"), Text::npos);
  EXPECT_EQ(S().mintStep, 8);
  EXPECT_FALSE(run_->Running());
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 3);  // the list is kept
  EXPECT_FALSE(window.busy);
}

TEST_F(DocumentationRunTest, SelectedListBecomesTheProcessedFilesAndTheExternalListEmpties) {
  RunToEnd();
  ASSERT_EQ(S().mobjSelectedFiles->Count(), 1);
  EXPECT_EQ(S().mobjSelectedFiles->Items()[0]->Value, U"a.sql");

  S().mintStep = 7;
  C().chkExternal.SetValue(true);
  S().mobjExternalFiles = std::make_shared<fendrake::Attributes>();
  S().mobjExternalFiles->Add(U"/x/one.sql", U"/x/one.sql");
  RunToEnd();
  EXPECT_TRUE(Called("InputFileName /x/one.sql"));
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 0);
}

TEST_F(DocumentationRunTest, EmptyListOffersRetryToTheFileSelectionStep) {
  SelectFiles({});
  C().chkAllFiles.SetValue(true);
  messages.answers = {MessageAnswer::Retry};
  RunToEnd();
  EXPECT_EQ(Titles(), (std::vector<Text>{U"No files to process", U"All files option checked"}));
  EXPECT_EQ(S().mintStep, 6);
  EXPECT_TRUE(C().chkSelectFiles.Value());
  EXPECT_TRUE(engineRecord.calls.empty());

  S().mintStep = 7;
  messages.answers = {MessageAnswer::Cancel};
  RunToEnd();
  EXPECT_TRUE(window.closed);
}

TEST_F(DocumentationRunTest, FinishOnTheLastStepRerunsOrLeaves) {
  C().edtOutputDirectory.SetText(S().mstrOutputFolder);
  C().edtDirectory.SetText(S().mstrSourceFolder);
  C().edtFileName.SetText(S().mstrOutputFile);
  S().mintStep = 8;
  C().btnRerun.SetValue(true);
  C().btnFinish.Click();
  run_->Join();
  relay.Drain();
  EXPECT_EQ(routines.leaves, 1);
  EXPECT_EQ(engineRecord.processed, 3);
  EXPECT_EQ(S().mintStep, 8);

  C().btnReload.SetValue(true);
  C().btnFinish.Click();
  EXPECT_EQ(S().mintStep, 2);
}

// The engine's question reaches the user from the worker, and the worker
// waits for the answer, which goes back to the engine; a notice does not
// hold the worker up.
TEST_F(DocumentationRunTest, TheAnswerToTheEnginesQuestionGoesBackToTheEngine) {
  for (const MessageAnswer given : {MessageAnswer::No, MessageAnswer::Yes}) {
    std::vector<int32_t> got;
    size_t shownBeforeNotice = 0;
    engineRecord.onProcessFile = [&](int) {
      if (!got.empty()) return;  // the run's first file asks
      got.push_back(engineRecord.sink->MessageBox(U"Careful", fendrake::kMsgOkOnly, U"Notice"));
      shownBeforeNotice = got.size();
      got.push_back(engineRecord.sink->MessageBox(U"Go on?", fendrake::kMsgYesNo + fendrake::kMsgCritical,
                                                  U"Cartalune Internal Exception"));
    };
    messages.shown.clear();
    messages.answers = {given};
    S().mintStep = 7;
    run_->RunDocumentation();
    // The window's side: its queue runs until the run has ended.
    for (int turn = 0; turn < 4000 && S().mintStep != 8; ++turn) {
      if (!relay.RunOne()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run_->Join();
    relay.Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(shownBeforeNotice, 1u);
    EXPECT_EQ(got[0], fendrake::kMsgAnswerOk);
    EXPECT_EQ(got[1], given == MessageAnswer::No ? fendrake::kMsgAnswerNo : fendrake::kMsgAnswerYes);
    ASSERT_GE(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, U"Go on?");
    EXPECT_EQ(messages.shown[1].buttons, desktop::form::MessageButtons::YesNo);
    EXPECT_EQ(S().mintStep, 8);
  }
}

// A run that is stopped while its question waits stops waiting: the
// question counts as No.
TEST_F(DocumentationRunTest, AStoppedRunDoesNotWaitForAnAnswer) {
  std::vector<int32_t> got;
  engineRecord.onProcessFile = [&](int file) {
    if (file == 1) got.push_back(engineRecord.sink->MessageBox(U"Go on?", fendrake::kMsgYesNo, U"Question"));
  };
  run_->RunDocumentation();
  run_->RequestAbort();
  run_->Join();  // returns: nothing answers, the stop ends the wait
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], fendrake::kMsgAnswerNo);
  relay.Drain();
}

// A stop asked for once the pages are being written runs no further step:
// a help compiler or PDF writer under way is ended (its step then fails,
// as the real one does, which is no failure to report), and the program
// ends without step 8.
TEST_F(DocumentationRunTest, AStopDuringTheOutputStepsRunsNoFurtherStepAndEndsTheProgram) {
  struct Case {
    RunStep at;
    bool stepFails;  // the step the stop ended raises
    const char32_t* header;  // the last one shown: no later step's
  };
  const Case cases[] = {
      {RunStep::WriteOutput, false, U"Writing SQL object output ..."},
      {RunStep::CompileOutput, true, U"Compiling HTML Help ..."},
      {RunStep::CompilePDFOutput, true, U"Compiling PDF output ..."},
      // The engine records the failure of the step it ended and returns.
      {RunStep::CompilePDFOutput, false, U"Compiling PDF output ..."},
      {RunStep::CleanupFiles, false, U"Removing temporary files ... "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.at));
    C().chkCHMOutput.SetValue(1);
    C().chkPDFOutput.SetValue(1);
    C().chkCleanup.SetValue(1);
    engineRecord = EngineRecord{};
    engineRecord.onStep = [this, c](RunStep step) {
      if (step != c.at) return;
      run_->RequestAbort();
      if (c.stepFails) throw platform::EngineError(1, U"Fendrake", U"The writer was ended: the run was interrupted.");
    };
    S().mintStep = 7;
    S().mblnUnloaded = false;
    window.closed = false;
    RunToEnd();
    EXPECT_TRUE(engineRecord.interrupted) << "a program the engine waits for is ended";
    EXPECT_FALSE(Called(StepCall(RunStep::DisplayOutput)));
    EXPECT_EQ(Called(StepCall(RunStep::CleanupFiles)), c.at == RunStep::CleanupFiles);
    EXPECT_EQ(Called(StepCall(RunStep::WriteHHC)), c.at != RunStep::WriteOutput);
    EXPECT_EQ(S().mintStep, 7) << "no step 8";
    EXPECT_EQ(C().lblHeader.Caption(), c.header);
    EXPECT_TRUE(window.closed);
    EXPECT_TRUE(S().mblnUnloaded);
    EXPECT_TRUE(messages.shown.empty()) << platform::ToUtf8(LastMessage());
    EXPECT_FALSE(run_->Running());
  }
}

// The window goes on showing the run while the user reads the close
// question or its notice; the run's end may come meanwhile. Yes then
// closes the wizard, as asked, and never leaves the abort line under the
// outcome; No leaves it on step 8.
TEST_F(DocumentationRunTest, ARunThatEndsWhileTheUserIsAskedClosesOnYes) {
  const Text question = U"Do you wish to Abort processing?";
  const Text notice = U"Processing has been aborted.  The files written before the abort were kept.";
  struct Case {
    const char* what;
    Text endsDuring;
    MessageAnswer answer;
    bool closed;
    int step;
  };
  const Case cases[] = {
      {"ends during the question, Yes", question, MessageAnswer::Yes, true, 8},
      {"ends during the question, No", question, MessageAnswer::No, false, 8},
      {"ended before the notice", notice, MessageAnswer::Yes, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    S().mintStep = 7;
    S().mblnUnloaded = false;
    S().mblnAbortRequested = false;
    window.closed = false;
    messages.shown.clear();
    run_->RunDocumentation();
    run_->Join();  // the run has ended; the window has not heard yet
    messages.answers = {c.answer};
    messages.whileShown = [&](const desktop::form::MessageRequest& shown) {
      if (shown.text == c.endsDuring) relay.Drain();
    };
    W().KeyDown(desktop::wizard::kEscapeKey);
    messages.whileShown = nullptr;
    relay.Drain();
    EXPECT_EQ(window.closed, c.closed);
    EXPECT_EQ(S().mintStep, c.step);
    if (c.step == 8) {
      EXPECT_EQ(C().lblHeader.Caption(), U"Processing has completed.") << "no abort line under the outcome";
    }
    EXPECT_FALSE(run_->Running());
  }
}

// Yes to the close question stops the run. A help compiler or PDF writer
// the run waits for is ended at once, so the notice tells of a run that
// has stopped; a file being read ends first, so the notice asks to wait
// for it and the header says so. Either way the log says the run was
// aborted, after the last step it began.
TEST_F(DocumentationRunTest, YesToTheCloseQuestionTellsWhetherTheRunHasStoppedAndLogsTheAbort) {
  const Text stopped = U"Processing has been aborted.  The files written before the abort were kept.";
  const Text pending = U"Processing will abort at the end of the current action.  Please wait.";
  struct Case {
    const char* what;
    bool inWriter;    // blocked in the PDF step, else in the first file
    bool endsAtOnce;  // the stop ends what blocks
    Text notice;
    const char* lastStep;  // logged before the abort
  };
  const Case cases[] = {
      {"the PDF writer is ended", true, true, stopped, "Beginning output compilation."},
      {"a file is being read", false, false, pending, "Beginning offline processing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mutex mutex;
    std::condition_variable changed;
    bool blocked = false;
    bool released = false;
    const auto block = [&] {
      std::unique_lock lock(mutex);
      blocked = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
    };
    const auto release = [&] {
      const std::lock_guard lock(mutex);
      released = true;
      changed.notify_all();
    };
    engineRecord = EngineRecord{};
    C().chkPDFOutput.SetValue(c.inWriter ? 1 : 0);
    engineRecord.onStep = [&](RunStep step) {
      if (!c.inWriter || step != RunStep::CompilePDFOutput) return;
      block();
      throw platform::EngineError(1, U"Fendrake", U"The PDF writer was ended: the run was interrupted.");
    };
    engineRecord.onProcessFile = [&](int file) {
      if (!c.inWriter && file == 1) block();
    };
    engineRecord.onInterrupt = [&] {
      if (c.endsAtOnce) release();
    };
    S().mintStep = 7;
    S().mblnUnloaded = false;
    S().mblnAbortRequested = false;
    window.closed = false;
    messages.shown.clear();
    C().lblHeader.SetCaption({});
    run_->RunDocumentation();
    {
      std::unique_lock lock(mutex);
      ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return blocked; }));
    }
    relay.Drain();
    messages.answers = {MessageAnswer::Yes};
    W().KeyDown(desktop::wizard::kEscapeKey);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, c.notice);
    EXPECT_EQ(window.closed, c.endsAtOnce) << "the window closes once the run has stopped";
    EXPECT_EQ(C().lblHeader.Caption().find(U"Please wait") != Text::npos, !c.endsAtOnce);
    release();
    run_->Join();
    relay.Drain();
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(S().mintStep, 7) << "no step 8";
    const std::string log = LogText();
    const size_t last = log.rfind(c.lastStep);
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(log.find("Processing aborted.", last), std::string::npos) << log.substr(last);
  }
}
