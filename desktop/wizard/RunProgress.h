#pragma once
// The progress a documentation run shows on step 7: the overall bar (0 to
// 100; the file phase fills 0 to 80, the output milestones the rest), the
// per-file bar and the estimated finish time. It lives on the window's
// thread; the run feeds it through the relay.
#include <cstdint>
#include <ctime>

#include "desktop/form/Ports.h"
#include "desktop/wizard/WizardControls.h"

namespace desktop::wizard {

using platform::Text;

// The nearest whole number; a half goes to the even neighbour (7.5 gives 8,
// 6.5 gives 6).
int32_t RoundHalfEven(double value);
// A date and time as the system's locale writes them.
Text GeneralDateTime(const std::tm& when);
// The whole seconds from one local time to another.
int64_t SecondsBetween(const std::tm& from, const std::tm& to);
// A length of time as a clock shows it: 0:07, 12:34, 1:02:03.
Text ClockTime(int64_t seconds);
// The per-file share of the overall bar for a list of count files.
int32_t FileShare(int32_t count);

class RunProgress {
 public:
  RunProgress(WizardControls& controls, form::ClockPort& clock) : c_(controls), clock_(clock) {}

  // A new run: the start time, the bars empty, no estimate.
  void Start();
  // The file phase: per-file progress now drives the overall bar.
  void StartFiles(int32_t fileCount);
  // The output phase: per-file progress no longer moves the overall bar.
  void StopFileDrive() { mblnFileDrivesSystem = false; }
  void SetFilesDone(int32_t percent) { mlngFilesDone = percent; }

  // The overall bar never moves back, except to 0, which hides it.
  void ShowOverallProgress(int32_t lngValue);
  void FilePercentage(int32_t lngPercent);
  // The estimate for the current overall percentage; zeroSeconds is the
  // expected duration used while that percentage is still 0.
  void ShowEstimate(int64_t zeroSeconds);

  // An output step that cannot tell how far it got (the help compiler and
  // the PDF writer print nothing until they end): the step's bar shows that
  // it works and its time is shown. The overall percentage stands still
  // meanwhile, so the estimate from it would lie in the past; instead, as
  // while nothing is measured yet, the step is expected to take as long
  // again as it has taken so far. Each tick shows the time anew.
  void StartWaitStep();
  void WaitStepTick();
  void EndWaitStep();
  // Elapsed seconds since the start of the run.
  int64_t Elapsed();

  int32_t SystemPercent() const { return mlngSystemPercent; }
  int32_t FileShareValue() const { return mlngFileShare; }
  bool FileDrivesSystem() const { return mblnFileDrivesSystem; }
  const std::tm& RunStart() const { return mdtRunStart; }

 private:
  // "Est. Finish: " and the run's start plus the expected duration.
  void ShowFinish(int64_t totalSeconds);

  WizardControls& c_;
  form::ClockPort& clock_;
  std::tm mdtRunStart{};
  int32_t mlngSystemScale = 100;
  int32_t mlngFileScale = 100;
  int32_t mlngSystemPercent = 0;
  bool mblnFileDrivesSystem = false;
  int32_t mlngFileShare = 0;
  int32_t mlngFilesDone = 0;
  int32_t mlngRangeLow = 0;
  int32_t mlngRangeHigh = 80;
  bool waitStep_ = false;
  std::tm waitStepStart_{};
};

}  // namespace desktop::wizard
