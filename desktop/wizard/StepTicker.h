#pragma once
// While the run's worker waits on a step that tells nothing until it ends,
// a tick goes to the window's thread through the relay at every interval,
// so the window can show the step's time. The ticks stop, and no more are
// posted, before the ticker is gone.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "desktop/wizard/RunRelay.h"

namespace desktop::wizard {

class StepTicker {
 public:
  StepTicker(RunRelay& relay, std::function<void()> tick,
             std::chrono::milliseconds interval = std::chrono::seconds(1));
  ~StepTicker();
  StepTicker(const StepTicker&) = delete;
  StepTicker& operator=(const StepTicker&) = delete;

 private:
  void Run(RunRelay& relay, const std::function<void()>& tick, std::chrono::milliseconds interval);

  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ = false;
  std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace desktop::wizard
