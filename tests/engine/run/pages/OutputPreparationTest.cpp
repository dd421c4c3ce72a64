#include "engine/run/pages/OutputPreparation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/model/IndexDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/RunContext.h"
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
