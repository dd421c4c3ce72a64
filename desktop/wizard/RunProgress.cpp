/*
 * Turns the progress of a run into two bars and an estimated finish time. FilePercentage scales
 * the progress within one file to the file phase's part of the overall bar and passes it to
 * ShowOverallProgress, which keeps the highest value and renews the estimate. Start must come
 * first, since every estimate counts from the time it stores; StartFiles then lets the per-file
 * values move the overall bar. During a wait step the estimate rests on the clock instead of the
 * percentage.
 */
#include "desktop/wizard/RunProgress.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace desktop::wizard {

int32_t RoundHalfEven(double value) {
  // The default rounding mode of the floating-point unit is to nearest,
  // ties to even; set it here so a host that changed it cannot skew bars.
  const int saved = std::fegetround();
  // std::nearbyint follows the current rounding mode, so the mode must be set before it and
  // restored after it for the rest of the thread.
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(saved);
  return static_cast<int32_t>(rounded);
}

Text GeneralDateTime(const std::tm& when) {
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%x %X", &when);
  return platform::FromUtf8(std::string(text, length));
}

int64_t SecondsBetween(const std::tm& from, const std::tm& to) {
  std::tm a = from;
  std::tm b = to;
  // Both are read as the same zone, so daylight saving cannot shift the gap.
  return static_cast<int64_t>(timegm(&b)) - static_cast<int64_t>(timegm(&a));
}

Text ClockTime(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  const auto twoDigits = [](int64_t n) { return (n < 10 ? U"0" : U"") + platform::ToText(n); };
  const int64_t hours = seconds / 3600;
  const int64_t minutes = seconds / 60 % 60;
  const Text lead = hours > 0 ? platform::ToText(hours) + U":" + twoDigits(minutes) : platform::ToText(minutes);
  return lead + U":" + twoDigits(seconds % 60);
}

int32_t FileShare(int32_t count) {
  // From 100 files up the share is 0, and the overall bar then moves only with the value given to
  // SetFilesDone. Below that it is a rounded percentage: 8 files give 12.5, so 12.
  if (count <= 0 || count >= 100) return 0;
  return RoundHalfEven(100.0 / count);
}

void RunProgress::Start() {
  // A step that failed while it waited left its bar busy.
  waitStep_ = false;
  c_.pictFileProgress.SetBusy(false);
  mdtRunStart = clock_.Now();
  mlngSystemPercent = 0;
  mblnFileDrivesSystem = false;
  mlngFilesDone = 0;
  c_.pictSystemProgress.SetMaximum(mlngSystemScale);
  c_.pictFileProgress.SetMaximum(mlngFileScale);
  ShowOverallProgress(0);
}

void RunProgress::StartFiles(int32_t fileCount) {
  mblnFileDrivesSystem = true;
  mlngFilesDone = 0;
  mlngFileShare = FileShare(fileCount);
  ShowOverallProgress(0);
}

void RunProgress::ShowOverallProgress(int32_t lngValue) {
  if (lngValue >= mlngSystemPercent) {
    mlngSystemPercent = lngValue;
  } else if (lngValue == 0) {
    mlngSystemPercent = 0;
  }
  // A negative value hides the bar as 0 does but leaves the stored percentage as it was.
  if (lngValue <= 0) {
    c_.lblFinishTime.SetCaption({});
    c_.pictSystemProgress.SetVisible(false);
    return;
  }
  c_.pictSystemProgress.SetVisible(true);
  c_.pictSystemProgress.SetValue(mlngSystemPercent);
  ShowEstimate(0);
}

void RunProgress::FilePercentage(int32_t lngPercent) {
  if (lngPercent == 0) {
    c_.pictFileProgress.SetVisible(false);
    return;
  }
  c_.pictFileProgress.SetVisible(true);
  c_.pictFileProgress.SetValue(lngPercent);
  if (mblnFileDrivesSystem) {
    // With 4 files the share is 25. Half way through the second file, with 25 done, this gives 12
    // + 25 = 37, and the range 0 to 80 turns that into 29.6, shown as 30.
    const int32_t done = RoundHalfEven(static_cast<double>(mlngFileShare) * lngPercent / 100.0) + mlngFilesDone;
    ShowOverallProgress(RoundHalfEven(static_cast<double>(mlngRangeHigh - mlngRangeLow) * done / 100.0) +
                        mlngRangeLow);
  }
  ShowEstimate(1);
}

int64_t RunProgress::Elapsed() { return SecondsBetween(mdtRunStart, clock_.Now()); }

void RunProgress::ShowEstimate(int64_t zeroSeconds) {
  const int64_t elapsed = Elapsed();
  // Projects the whole duration from the part done: 30 seconds at 20 percent give 150. At 0
  // percent there is nothing to divide by, so the caller's figure is used.
  ShowFinish(mlngSystemPercent == 0
                 ? zeroSeconds
                 : RoundHalfEven(static_cast<double>(mlngSystemScale) * elapsed / mlngSystemPercent));
}

void RunProgress::StartWaitStep() {
  waitStep_ = true;
  waitStepStart_ = clock_.Now();
  c_.pictFileProgress.SetBusy(true);
  c_.pictFileProgress.SetVisible(true);
  c_.Picture3.SetVisible(true);
  WaitStepTick();
}

void RunProgress::WaitStepTick() {
  // A tick that arrives when no wait step is open must not write over the caption or the estimate.
  if (!waitStep_) return;
  const int64_t inStep = SecondsBetween(waitStepStart_, clock_.Now());
  c_.lblProcName.SetCaption(U"Time in this step: " + ClockTime(inStep));
  ShowFinish(Elapsed() + inStep);
}

void RunProgress::EndWaitStep() {
  waitStep_ = false;
  c_.pictFileProgress.SetBusy(false);
  c_.pictFileProgress.SetVisible(false);
  c_.Picture3.SetVisible(false);
  c_.lblProcName.SetCaption({});
}

void RunProgress::ShowFinish(int64_t total) {
  std::tm finish = mdtRunStart;
  // The seconds may run far past 59; timegm carries them over, so 23:59:50 plus 20 becomes
  // 00:00:10 on the next day. Converting back with gmtime_r keeps the clock's own zone.
  finish.tm_sec += static_cast<int>(total);
  const std::time_t stamp = timegm(&finish);
  gmtime_r(&stamp, &finish);
  c_.lblFinishTime.SetCaption(U"Est. Finish: " + GeneralDateTime(finish));
}

}  // namespace desktop::wizard
