#pragma once
// The one way from a run's worker thread to the window's thread: tasks
// posted here run on the window's thread in the order they were posted.
// RelayedEvents forwards the generator's events through it.
#include <atomic>
#include <functional>
#include <memory>

#include "fendrake/HTMLGeneratorEvents.h"

namespace desktop::wizard {

using platform::Text;

class RunRelay {
 public:
  virtual ~RunRelay() = default;
  virtual void Post(std::function<void()> task) = 0;
};

// The generator's events on the worker, each posted to the handlers on the
// window's thread. AbortProcessing also sets the run's stop flag at once, so
// the worker need not wait for the window to see it. A question (a Yes/No
// message box) is the one event the worker waits for: the window's answer
// goes back to the engine; a stop of the run ends the wait, as No.
class RelayedEvents : public fendrake::HTMLGeneratorEvents {
 public:
  RelayedEvents(RunRelay& relay, fendrake::HTMLGeneratorEvents& target, std::atomic<bool>& abortFlag)
      : relay_(relay), target_(target), abort_(abortFlag) {}

  void FilePercentage(int32_t v) override { Post(&Events::FilePercentage, v); }
  void CurrentProc(const Text& v) override { Post(&Events::CurrentProc, v); }
  void CurrentView(const Text& v) override { Post(&Events::CurrentView, v); }
  void CurrentTrigger(const Text& v) override { Post(&Events::CurrentTrigger, v); }
  void CurrentIndex(const Text& v) override { Post(&Events::CurrentIndex, v); }
  void CurrentTable(const Text& v) override { Post(&Events::CurrentTable, v); }
  void CurrentUDT(const Text& v) override { Post(&Events::CurrentUDT, v); }
  void CurrentFunction(const Text& v) override { Post(&Events::CurrentFunction, v); }
  void CurrentGeneric(const Text& v) override { Post(&Events::CurrentGeneric, v); }
  void CurrentRDL(const Text& report, const Text& query) override { Post(&Events::CurrentRDL, report, query); }
  void AbortProcessing(bool v) override {
    abort_ = v;
    Post(&Events::AbortProcessing, v);
  }
  void ResolvingExecutes(const Text& v) override { Post(&Events::ResolvingExecutes, v); }
  void WritingProc(const Text& v) override { Post(&Events::WritingProc, v); }
  void ShowFileProgress(bool v) override { Post(&Events::ShowFileProgress, v); }
  void WritingView(const Text& v) override { Post(&Events::WritingView, v); }
  void WritingTrigger(const Text& v) override { Post(&Events::WritingTrigger, v); }
  void WritingIndex(const Text& v) override { Post(&Events::WritingIndex, v); }
  void WritingTable(const Text& v) override { Post(&Events::WritingTable, v); }
  void WritingUDT(const Text& v) override { Post(&Events::WritingUDT, v); }
  void WritingSynonym(const Text& v) override { Post(&Events::WritingSynonym, v); }
  void WritingFunction(const Text& v) override { Post(&Events::WritingFunction, v); }
  void WritingRole(const Text& v) override { Post(&Events::WritingRole, v); }
  void WritingGeneric(const Text& v) override { Post(&Events::WritingGeneric, v); }
  void WritingReport(const Text& v) override { Post(&Events::WritingReport, v); }
  void Status(const Text& v) override { Post(&Events::Status, v); }
  void CurrentFileProgress(int32_t v) override { Post(&Events::CurrentFileProgress, v); }
  void CurrentInputFile(const Text& v) override { Post(&Events::CurrentInputFile, v); }
  void CurrentOutputFile(const Text& v) override { Post(&Events::CurrentOutputFile, v); }
  void SetSystemProgress(int32_t v) override { Post(&Events::SetSystemProgress, v); }
  int32_t MessageBox(const Text& message, int32_t options, const Text& title) override;

 private:
  using Events = fendrake::HTMLGeneratorEvents;

  // The arguments are copied into the task: the worker goes on at once.
  template <class Result, class... Params, class... Args>
  void Post(Result (Events::*handler)(Params...), Args... args) {
    relay_.Post([&target = target_, handler, args...] { (target.*handler)(args...); });
  }

  RunRelay& relay_;
  fendrake::HTMLGeneratorEvents& target_;
  std::atomic<bool>& abort_;
};

}  // namespace desktop::wizard
