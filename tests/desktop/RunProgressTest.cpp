/*
 * Checks the arithmetic and the screen effects of run progress: rounding, clock text, the two
 * progress bars and the estimated finish time. The first fixture drives RunProgress directly, over
 * a set of controls and a clock that stands still until a test moves it, so expected times are
 * exact. The second puts WizardEvents in front of a RunProgress and checks which caption, bar,
 * flag or message a generator event ends in. RunProgress keeps state between calls, so the order
 * of calls within a test is part of what is checked.
 */
#include <gtest/gtest.h>

#include "desktop/wizard/RunProgress.h"
#include "desktop/wizard/WizardEvents.h"
#include "tests/desktop/WizardFixture.h"

using desktop::wizard::GeneralDateTime;
using desktop::wizard::RoundHalfEven;
using desktop::wizard::RunProgress;
using desktop::wizard::WizardControls;
using platform::Text;

namespace {

// A clock the test moves.
class SteppedClock : public desktop::form::ClockPort {
 public:
  std::tm Now() override { return now; }
  // timegm carries the surplus seconds into minutes, hours and days, so 600 added to 9:00:00 gives
  // 9:10:00. It reads the fields as UTC, so the machine's time zone and daylight saving cannot
  // shift a result.
  void Advance(int seconds) {
    now.tm_sec += seconds;
    const std::time_t stamp = timegm(&now);
    gmtime_r(&stamp, &now);
  }
  // std::tm counts years from 1900 and months from 0, so month 11 is December.
  std::tm now = [] {
    std::tm start{};
    start.tm_year = 126;
    start.tm_mon = 11;
    start.tm_mday = 15;
    start.tm_hour = 9;
    return start;
  }();
};

// The start is taken by value, so the caller's time stays as it was; surplus seconds carry over as
// in SteppedClock.
std::tm After(std::tm start, int seconds) {
  start.tm_sec += seconds;
  const std::time_t stamp = timegm(&start);
  gmtime_r(&stamp, &start);
  return start;
}

class RunProgressTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, so the run start is taken from the clock before a test
  // moves it.
  RunProgressTest() { progress.Start(); }
  Text Estimate(int secondsAfterStart) { return U"Est. Finish: " + GeneralDateTime(After(progress.RunStart(), secondsAfterStart)); }

  WizardControls c;
  SteppedClock clock;
  // Declared last because it is built from the controls and the clock, and members are built in
  // the order of declaration.
  RunProgress progress{c, clock};
};

}  // namespace

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  // The halves are exact in binary, so they really test the tie: 7.5 goes up to 8, 6.5 down to 6.
  // The other values go to the nearest whole number.
  const std::pair<double, int> cases[] = {{7.5, 8}, {6.5, 6}, {12.5, 12}, {29.6, 30}, {33.3, 33}, {66.7, 67}, {0.5, 0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

// One file's share of the bar in whole percent: 100 / 3 = 33.3 gives 33, 100 / 99 = 1.01 gives 1.
// At one hundred files the share is already 0, though the division would give 1, and an empty list
// gives 0 instead of a division by zero.
TEST(FileShareTest, IsNearestToOneHundredthOfTheListBelowOneHundredFiles) {
  EXPECT_EQ(desktop::wizard::FileShare(3), 33);
  EXPECT_EQ(desktop::wizard::FileShare(8), 12);  // 12.5 goes to the even 12
  EXPECT_EQ(desktop::wizard::FileShare(99), 1);
  EXPECT_EQ(desktop::wizard::FileShare(100), 0);
  EXPECT_EQ(desktop::wizard::FileShare(0), 0);
}

// 754 is 12 * 60 + 34, and 3723 is 3600 + 2 * 60 + 3. Minutes get a leading zero once hours show,
// and a negative count is shown as 0:00.
TEST(ClockTimeTest, ShowsMinutesAndSecondsAndHoursWhenThereAreAny) {
  const std::pair<int64_t, const char32_t*> cases[] = {
      {0, U"0:00"}, {7, U"0:07"}, {65, U"1:05"}, {754, U"12:34"}, {3723, U"1:02:03"}, {36000, U"10:00:00"}, {-3, U"0:00"}};
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(desktop::wizard::ClockTime(seconds), shown) << seconds;
}

// A step that tells nothing of its progress: its bar is busy, its time
// shows, and the estimate moves on with it instead of standing in the
// past; its end puts all that away.
TEST_F(RunProgressTest, AWaitStepShowsItsTimeAndAnEstimateThatMovesOn) {
  clock.Advance(10);
  progress.ShowOverallProgress(93);
  EXPECT_EQ(c.lblFinishTime.Caption(), Estimate(11));  // 100 * 10 / 93, soon in the past
  progress.StartWaitStep();
  EXPECT_TRUE(c.pictFileProgress.Busy());
  EXPECT_TRUE(c.pictFileProgress.Visible());
  EXPECT_TRUE(c.Picture3.Visible());
  EXPECT_EQ(c.lblProcName.Caption(), U"Time in this step: 0:00");
  // The step has lasted 0 seconds, so the estimate is the present moment, 10 seconds after the
  // start, and replaces the 11 worked out from the bar.
  EXPECT_EQ(c.lblFinishTime.Caption(), Estimate(10));
  const std::pair<int, const char32_t*> ticks[] = {{20, U"0:20"}, {45, U"1:05"}};
  int inStep = 0;
  for (const auto& [advance, shown] : ticks) {
    clock.Advance(advance);
    inStep += advance;
    progress.WaitStepTick();
    EXPECT_EQ(c.lblProcName.Caption(), U"Time in this step: " + Text(shown));
    // The finish is now plus the time in the step: after 20 seconds the run is 30 old and ends at
    // 50; after 65 it is 75 old and ends at 140.
    EXPECT_EQ(c.lblFinishTime.Caption(), Estimate(10 + 2 * inStep)) << "as long again as the step took";
  }
  EXPECT_EQ(progress.SystemPercent(), 93);
  progress.EndWaitStep();
  EXPECT_FALSE(c.pictFileProgress.Busy());
  EXPECT_FALSE(c.Picture3.Visible());
  EXPECT_EQ(c.lblProcName.Caption(), U"");
  progress.WaitStepTick();
  EXPECT_EQ(c.lblProcName.Caption(), U"") << "a tick after the end changes nothing";

  // A step that failed ends no wait: the next run starts without it.
  progress.StartWaitStep();
  progress.Start();
  EXPECT_FALSE(c.pictFileProgress.Busy());
  clock.Advance(5);
  // Were the old wait still open, this tick would show 0:05. Start leaves the label text alone, so
  // the 0:00 from StartWaitStep stays.
  progress.WaitStepTick();
  EXPECT_EQ(c.lblProcName.Caption(), U"Time in this step: 0:00") << "a late tick changes nothing";
}

TEST_F(RunProgressTest, OverallBarNeverMovesBackExceptToZero) {
  progress.ShowOverallProgress(60);
  progress.ShowOverallProgress(40);
  EXPECT_EQ(progress.SystemPercent(), 60);
  EXPECT_EQ(c.pictSystemProgress.Value(), 60);
  EXPECT_TRUE(c.pictSystemProgress.Visible());
  // Zero counts as a reset and not as a step back: it empties and hides the bar and clears the
  // estimate.
  progress.ShowOverallProgress(0);
  EXPECT_EQ(progress.SystemPercent(), 0);
  EXPECT_FALSE(c.pictSystemProgress.Visible());
  EXPECT_EQ(c.lblFinishTime.Caption(), U"");
}

TEST_F(RunProgressTest, FileProgressFillsTheFilePhaseOfTheOverallBar) {
  progress.StartFiles(4);
  // The argument is the finished share in percent, not a count of files: 25 is one file of the
  // four. Half of the next file's 25 then brings the total to 25 + 12 = 37, which is scaled to the
  // 80 percent of the file phase.
  progress.SetFilesDone(25);
  progress.FilePercentage(50);  // 12.5 gives 12; 80 * 37 / 100 = 29.6 gives 30
  EXPECT_EQ(progress.SystemPercent(), 30);
  EXPECT_EQ(c.pictFileProgress.Value(), 50);
  EXPECT_TRUE(c.pictFileProgress.Visible());

  progress.FilePercentage(0);
  EXPECT_FALSE(c.pictFileProgress.Visible());
  // The finished files alone would give 80 * 25 / 100 = 20, but the bar does not go back from 30.
  EXPECT_EQ(progress.SystemPercent(), 30);
}

// With 200 files the share of one is 0, so 90 percent of a file adds nothing. At 50 percent
// finished the bar stands at 80 * 50 / 100 = 40.
TEST_F(RunProgressTest, WithTwoHundredFilesOnlyFinishedFilesMoveTheOverallBar) {
  progress.StartFiles(200);
  progress.FilePercentage(90);
  EXPECT_EQ(progress.SystemPercent(), 0);
  progress.SetFilesDone(50);
  progress.FilePercentage(10);
  EXPECT_EQ(progress.SystemPercent(), 40);
}

TEST_F(RunProgressTest, OutputPhaseFileProgressLeavesTheOverallBar) {
  progress.StartFiles(2);
  progress.ShowOverallProgress(80);
  // 80 is the end of the file phase. After this call a file percentage is meant for the file bar
  // alone.
  progress.StopFileDrive();
  progress.FilePercentage(50);
  EXPECT_EQ(progress.SystemPercent(), 80);
  EXPECT_EQ(c.pictFileProgress.Value(), 50);
}

// A quarter of the run took 600 seconds, so the whole takes 100 * 600 / 25 = 2400, counted from
// the run start and not from now.
TEST_F(RunProgressTest, EstimateScalesTheElapsedTimeToTheWholeRun) {
  clock.Advance(600);
  progress.ShowOverallProgress(25);
  EXPECT_EQ(c.lblFinishTime.Caption(), Estimate(2400));
}

TEST_F(RunProgressTest, EstimatesWhileTheOverallBarIsStillEmpty) {
  clock.Advance(7);
  progress.ShowEstimate(2 * progress.Elapsed());  // the Status handler's rule
  EXPECT_EQ(c.lblFinishTime.Caption(), Estimate(14));
  progress.StartFiles(200);
  progress.FilePercentage(1);  // overall value 0: one second after the start
  // At 0 there is no percentage to divide by, so a fixed second is used, and it replaces the 14
  // shown before.
  EXPECT_EQ(c.lblFinishTime.Caption(), Estimate(1));
}

namespace {

// Puts the wizard's event receiver over the fixture's controls. Both objects are built at the
// first call of Events and shared by later calls in the same test. events_ is built from progress_
// and declared after it, so it is destroyed first.
class WizardEventsTest : public desktop::testing::WizardFixture {
 protected:
  desktop::wizard::WizardEvents& Events() {
    if (!events_) {
      progress_ = std::make_unique<RunProgress>(C(), clock_);
      events_ = std::make_unique<desktop::wizard::WizardEvents>(W(), *progress_);
    }
    return *events_;
  }
  SteppedClock clock_;
  std::unique_ptr<RunProgress> progress_;
  std::unique_ptr<desktop::wizard::WizardEvents> events_;
};

}  // namespace

TEST_F(WizardEventsTest, CaptionsNameTheObjectAndRepaintOnlyForCurrentObjects) {
  using Events = fendrake::HTMLGeneratorEvents;
  struct Case {
    void (Events::*handler)(const Text&);
    const char* caption;
    bool repaints;
  };
  const Case cases[] = {
      {&Events::CurrentProc, "Current procedure: x", true},
      {&Events::CurrentView, "Current view: x", true},
      {&Events::CurrentTrigger, "Current trigger: x", true},
      {&Events::CurrentIndex, "Current index: x", true},
      {&Events::CurrentTable, "Current table: x", true},
      {&Events::CurrentUDT, "Current user defined type: x", true},
      {&Events::CurrentFunction, "Current function: x", true},
      {&Events::CurrentGeneric, "Current batch: x", true},
      {&Events::ResolvingExecutes, "Resolving executes in: x", true},
      {&Events::Status, "x", true},
      {&Events::WritingProc, "Writing output for procedure: x", false},
      {&Events::WritingView, "Writing output for view: x", false},
      {&Events::WritingTrigger, "Writing output for trigger: x", false},
      {&Events::WritingIndex, "Writing output for index: x", false},
      {&Events::WritingTable, "Writing output for table: x", false},
      {&Events::WritingUDT, "Writing output for data type: x", false},
      {&Events::WritingSynonym, "Writing output for synonym: x", false},
      {&Events::WritingFunction, "Writing output for function: x", false},
      {&Events::WritingRole, "Writing output for role: x", false},
      {&Events::WritingGeneric, "Writing output for batch: x", false},
      {&Events::WritingReport, "Writing output for report: x", false},
  };
  // this-> is needed because the local alias Events hides the fixture's method. The table holds
  // pointers to members of the base interface, so the handlers are called through that.
  Events& events = this->Events();
  for (const Case& k : cases) {
    // The counter runs on through the loop, so what matters is its change during this one call.
    const int before = window.repaints;
    (events.*k.handler)(U"x");
    EXPECT_EQ(platform::ToUtf8(C().lblProcName.Caption()), k.caption);
    EXPECT_EQ(window.repaints > before, k.repaints) << k.caption;
  }
}

TEST_F(WizardEventsTest, ReportQuerySourceFileAbortAndMessages) {
  auto& events = Events();
  // An empty query name leaves out the whole query part, comma included.
  events.CurrentRDL(U"Sales", U"");
  EXPECT_EQ(C().lblProcName.Caption(), U"Current report: Sales");
  events.CurrentRDL(U"Sales", U"Totals");
  EXPECT_EQ(C().lblProcName.Caption(), U"Current report: Sales, query: Totals");

  events.SetSourceDisplay(U"/home/.../Scripts");
  // The source display set before is put in front of the file name with a slash.
  events.CurrentInputFile(U"orders.sql");
  EXPECT_EQ(C().lblInput.Caption(), U"Source: /home/.../Scripts/orders.sql");

  events.AbortProcessing(true);
  EXPECT_TRUE(S().mblnAbortRequested);
  events.AbortProcessing(false);
  EXPECT_FALSE(S().mblnAbortRequested);

  events.ShowFileProgress(false);
  EXPECT_FALSE(C().Picture3.Visible());

  // Button and icon constants are added into one value; the warning part has to come out as the
  // exclamation icon.
  events.MessageBox(U"Careful", fendrake::kMsgOkOnly + fendrake::kMsgWarning, U"Title");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, U"Careful");
  EXPECT_EQ(messages.shown[0].title, U"Title");
  EXPECT_EQ(messages.shown[0].icon, desktop::form::MessageIcon::Exclamation);

  events.SetSystemProgress(42);
  EXPECT_EQ(C().pictSystemProgress.Value(), 42);
}
