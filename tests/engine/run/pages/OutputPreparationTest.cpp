#include "engine/run/pages/OutputPreparation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/model/IndexDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/support/EngineDialect.h"
#include "fendrake/EngineHost.h"
#include "tests/engine/run/StopAtHostTurn.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;
namespace fs = std::filesystem;

class OutputPreparationTest : public PageWriterTest {
 protected:
  OutputPreparationTest() : PageWriterTest("output-pages") {}

  ObjectCollections& Current() { return Run().Model.Current; }
  ProcDetailPtr Proc(const std::string& name) { return RunObjects(Run()).Proc(name); }
  void Block(const Text& page) const { fs::create_directories(out_.Path() / platform::ToUtf8(page)); }

  // A generator whose model holds what the script defines, its pages to go
  // into output with their source coloured and the XML document to follow.
  std::unique_ptr<HTMLGenerator> ReadScript(const std::string& text, const fs::path& output) {
    const fs::path script = scripts_.Path() / "script.sql";
    std::ofstream(script, std::ios::binary) << text;
    auto generator = NewGenerator();
    EXPECT_TRUE(generator->InitOK());
    GeneratorSettings& settings = generator->Settings();
    settings.ParseProcs = settings.HTMLOutput = settings.IncludeSource = settings.XMLDocumentFollows = true;
    settings.ParseViews = settings.IncludeTemps = true;  // CTEs, each a page
    settings.SilentMode = true;
    fs::create_directories(output);
    settings.DestinationPath = platform::PathText(output);
    generator->SetDialect(kDialectSqlServer2005);
    generator->SetColorize(true);
    generator->SetInputFileName(platform::PathText(script));
    EXPECT_TRUE(ProcessFile(generator->Context()));
    return generator;
  }

  ScratchFolder scripts_{"output-scripts"};

  std::vector<int> Values(std::string_view event) const {
    std::vector<int> values;
    for (const RecordedEvent& e : sink_->Named(event)) values.push_back(std::stoi(platform::ToUtf8(e.Args.at(0))));
    return values;
  }
};

TEST_F(OutputPreparationTest, AnEmptyModelRaisesEverySystemStepAndNoFailure) {
  WriteOutput(*generator_);
  EXPECT_EQ(Values("SetSystemProgress"), (std::vector<int>{81, 82, 83, 84, 85, 86, 87}));
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  EXPECT_EQ(Run().FailedOutputObjects->Count(), 0);
  EXPECT_TRUE(Run().FailedSteps.empty());
  EXPECT_TRUE(fs::is_empty(out_.Path()));
  const std::string log = LogText();
  EXPECT_NE(log.find("Linking 0 objects..."), std::string::npos);
  EXPECT_NE(log.find("Writing output for 0 objects..."), std::string::npos);
}

// Each writer starts from the objects written before it: with 2 triggers,
// 3 procedures, 1 view and 1 index (7 in all), the view writer starts at 5
// (its page is the 6th, 86 %) and the index writer at 6.
TEST_F(OutputPreparationTest, EachWriterStartsFromTheObjectsWrittenBeforeIt) {
  for (const char* name : {"trA", "trB"}) Current().DocumentedTriggers->Add(T(name))->Name = T(name);
  for (const char* name : {"p1", "p2", "p3"}) Proc(name);
  ViewDetailPtr view = Current().DocumentedViews->Add(T("v1"));
  view->ObjectType = kTypeView;
  Current().DocumentedIndices->Add(T("ix1"))->Name = T("ix1");
  WriteOutput(*generator_);
  EXPECT_EQ(Values("FilePercentage"), (std::vector<int>{14, 29, 43, 57, 71, 86, 100}));
  EXPECT_NE(LogText().find("Linking 7 objects..."), std::string::npos);
}

TEST_F(OutputPreparationTest, TheTotalIsTakenBeforeExcludedObjectsLeave) {
  Proc("p1");
  Proc("p2")->Exclude = true;
  WriteOutput(*generator_);
  EXPECT_EQ(Values("FilePercentage"), std::vector<int>{50});
  EXPECT_FALSE(Current().DocumentedProcedures->Exists(T("p2")));
}

TEST_F(OutputPreparationTest, FailedPagesAreShownToAnInteractiveHost) {
  Block(Proc("dbo.Broken")->HTMLFileName());
  ProcDetailPtr fine = Proc("dbo.Fine");
  WriteOutput(*generator_);
  EXPECT_TRUE(fs::exists(out_.Path() / platform::ToUtf8(fine->HTMLFileName())));
  const auto boxes = sink_->Named("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Args.at(0), FailedPagesReport(Run()));
  EXPECT_EQ(boxes[0].Args.at(1), T("0"));
  EXPECT_EQ(boxes[0].Args.at(2), T("Cartalune Internal Exception"));
  EXPECT_NE(boxes[0].Args.at(0).find(T("The following SQL objects were affected:\r\n\r\ndbo.Broken (Stored procedures)")),
            Text::npos);
  EXPECT_NE(LogText().find("Cartalune encountered an errors writing output for one or more objects."),
            std::string::npos);
}

// A silent run logs the report and goes on: the help project is still
// written, and the batch run fails afterwards because pages are missing.
TEST_F(OutputPreparationTest, ASilentRunLogsFailedPagesAndGoesOn) {
  generator_->Settings().SilentMode = true;
  Block(Proc("dbo.Broken")->HTMLFileName());
  Proc("dbo.Other");
  EXPECT_NO_THROW(WriteOutput(*generator_));
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  EXPECT_EQ(Run().FailedOutputObjects->Count(), 1);
  EXPECT_NE(LogText().find("dbo.Broken (Stored procedures)"), std::string::npos);
}

// An interrupt while the pages of one large object are written ends them at
// the next stop point: in the pages of its local objects and their part of
// the XML document, and in the colouring of a long source. Nothing is
// reported as failed. The run's abort request is for the reading of the
// files: the pages are all written after it.
TEST_F(OutputPreparationTest, AnInterruptEndsTheWritingOfOneLargeObjectsPages) {
  std::string ctes = "CREATE PROCEDURE dbo.chain AS\r\nWITH c1 AS (SELECT 1 AS v)\r\n";
  for (int k = 2; k <= 400; ++k) {
    ctes += ", c" + std::to_string(k) + " AS (SELECT v + 1 AS v FROM c" + std::to_string(k - 1) + ")\r\n";
  }
  std::string terms = "CREATE PROCEDURE dbo.terms @a int AS\r\nSELECT CASE";
  for (int k = 0; k < 20000; ++k) terms += " WHEN @a = " + std::to_string(k) + " THEN " + std::to_string(k);
  const struct {
    const char* name;
    std::string script;
    int leastTurns;  // unstopped, while the pages are written
  } cases[] = {
      {"local objects", ctes + "SELECT v FROM c400\r\nGO\r\n", 400},
      {"a long source", terms + " END AS r\r\nGO\r\n", 100},
  };
  fendrake::SetLogMask(1);  // the stop's line
  fendrake::StopEngineOnInterrupt();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto generator = ReadScript(c.script, out_.Path() / c.name);
    int all = 0;
    fendrake::SetEngineHostHook([&] { ++all; });
    WriteOutput(*generator);
    fendrake::SetEngineHostHook(nullptr);
    ASSERT_GE(all, c.leastTurns);
    for (const bool interrupt : {true, false}) {
      SCOPED_TRACE(interrupt ? "interrupt" : "host abort");
      const fs::path output = out_.Path() / (std::string(c.name) + (interrupt ? " interrupted" : " aborted"));
      generator = ReadScript(c.script, output);
      // Its source page comes after its local objects' pages.
      const fs::path sourcePage =
          output / platform::ToUtf8(SourcePageName(generator->Context().Model.Current.DocumentedProcedures->Members()
                                                       .front()->HTMLFileName()));
      const int stopAt = all / 2;
      int turns = 0;
      StopAtHostTurn(stopAt, interrupt, *generator, turns);
      WriteOutput(*generator);
      fendrake::SetEngineHostHook(nullptr);
      const bool stopped = fendrake::EngineStopRequested();
      fendrake::ClearEngineStopRequest();
      EXPECT_EQ(stopped, interrupt);
      EXPECT_EQ(fs::exists(sourcePage), !interrupt);
      if (interrupt) {
        // The stop point after the hook.
        EXPECT_LE(turns, stopAt + 1);
        EXPECT_NE(LogText().find("Writing output was stopped at the object ["), std::string::npos);
      } else {
        EXPECT_GT(turns, stopAt + 1);
      }
      EXPECT_EQ(generator->Context().FailedOutputObjects->Count(), 0);
      EXPECT_TRUE(generator->Context().FailedSteps.empty());
      EXPECT_EQ(sink_->Count("MessageBox"), 0u);
      EXPECT_EQ(LogText().find("::$"), std::string::npos) << LogText();
    }
  }
}

// A host whose handler fails while the writers run: the stage ends there.
class FailingSink : public RecordingEventSink {
 public:
  void SetSystemProgress(int32_t value) override {
    RecordingEventSink::SetSystemProgress(value);
    if (value == 83) throw EngineError(91, T("Host"), T("The host gave up"));
  }
};

TEST_F(OutputPreparationTest, AnUnexpectedErrorEndsTheStage) {
  auto failing = std::make_shared<FailingSink>();
  generator_->Connect(failing);
  Proc("dbo.First");
  WriteOutput(*generator_);
  EXPECT_EQ(failing->Count("SetSystemProgress"), 3u);  // 81, 82, 83; no writer after it
  const auto boxes = failing->Named("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Args.at(0).find(T("writing output for the object [dbo.First]")), Text::npos);
  EXPECT_NE(boxes[0].Args.at(0).find(T("No further files will be written out.")), Text::npos);
  EXPECT_EQ(Run().FailedSteps, std::vector<Text>{T("WriteOutput")});

  generator_->Settings().SilentMode = true;
  try {
    WriteOutput(*generator_);
    FAIL() << "a silent run raises the error";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.Number(), 91);
    EXPECT_EQ(error.Source(), T("HTMLGenerator::WriteOutput::"));
    EXPECT_NE(error.Description().find(T("The host gave up")), Text::npos);
  }
}

}  // namespace
