/*
 * Posts a tick to the relay from its own thread, the first after one full interval. The destructor
 * sets stopped_ under the mutex, wakes the wait and joins, so a stop doesn't sit out the interval.
 */
#include "desktop/wizard/StepTicker.h"

namespace desktop::wizard {

StepTicker::StepTicker(RunRelay& relay, std::function<void()> tick, std::chrono::milliseconds interval)
    : thread_([this, &relay, tick = std::move(tick), interval] { Run(relay, tick, interval); }) {}

StepTicker::~StepTicker() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stop_.notify_all();
  thread_.join();
}

void StepTicker::Run(RunRelay& relay, const std::function<void()>& tick, std::chrono::milliseconds interval) {
  // The wait gives up the lock, but Post runs with it held, so the destructor can't set stopped_
  // until a post under way returns.
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, interval, [this] { return stopped_; })) relay.Post(tick);
}

}  // namespace desktop::wizard
