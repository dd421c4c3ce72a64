#pragma once
// A recording engine and a relay the test drains, for runs from the wizard
// without the real engine.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/wizard/DocumentationRun.h"
#include "platform/EngineError.h"

namespace desktop::testing {

using platform::Text;

// Tasks wait until the test runs them on its own thread, as the window's
// thread would.
class QueueRelay : public wizard::RunRelay {
 public:
  void Post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  bool RunOne() {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return false;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    return true;
  }
  void Drain() {
    while (RunOne()) {
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// What the fake engine was asked, shared with the test.
struct EngineRecord {
  std::vector<wizard::RunSetting> settings;
  std::vector<std::string> calls;  // steps and files, in order
  int processed = 0;
  bool initOK = true;
  Text problems;
  Text projectFiles = [] {
    fendrake::Attributes files;
    files.Add(U"a.sql", U"a.sql");
    return files.AttributeString();
  }();
  std::function<void(int)> onProcessFile;  // on the worker, with the file's number
  std::function<void(wizard::RunStep)> onStep;  // on the worker, as a step starts
  wizard::RunStep throwAt = wizard::RunStep::DisplayOutput;
  bool throws = false;
  std::shared_ptr<fendrake::HTMLGeneratorEvents> sink;
  bool abortRequested = false;
  // Set on the window's thread, where onInterrupt runs too.
  bool interrupted = false;
  std::function<void()> onInterrupt;
  Text destination;  // what the configuration step left as the output folder
};

class FakeEngine : public wizard::RunEngine {
 public:
  explicit FakeEngine(EngineRecord& record) : r_(record) {}
  void Start(const Text& chm, const Text& xml, std::shared_ptr<fendrake::HTMLGeneratorEvents> sink) override {
    r_.calls.push_back("HTML " + platform::ToUtf8(chm) + " " + platform::ToUtf8(xml));
    r_.sink = std::move(sink);
  }
  bool InitOK() override { return r_.initOK; }
  void Set(const wizard::RunSetting& setting) override { r_.settings.push_back(setting); }
  void Step(wizard::RunStep step, const Text& a, const Text& b) override {
    if (r_.onStep) r_.onStep(step);
    if (r_.throws && step == r_.throwAt) throw platform::EngineError(75, U"Fendrake", U"Path/File access error");
    std::string call = "step " + std::to_string(static_cast<int>(step));
    if (!a.empty()) call += " " + platform::ToUtf8(a);
    if (!b.empty()) call += " " + platform::ToUtf8(b);
    r_.calls.push_back(call);
  }
  void SetFile(const Text& value, bool fullPath) override {
    r_.calls.push_back((fullPath ? "InputFileName " : "FileName ") + platform::ToUtf8(value));
  }
  bool ProcessFile() override {
    ++r_.processed;
    if (r_.onProcessFile) r_.onProcessFile(r_.processed);
    return true;
  }
  void RequestAbort() override { r_.abortRequested = true; }
  void Interrupt() override {
    r_.interrupted = true;
    if (r_.onInterrupt) r_.onInterrupt();
  }
  void TakeBackInterrupt() override { r_.interrupted = false; }
  Text RunProblems(int32_t, int32_t) override { return r_.problems; }
  Text ProjectFiles() override { return r_.projectFiles; }
  Text DestinationPath() override { return r_.destination; }

 private:
  EngineRecord& r_;
};

inline std::string StepCall(wizard::RunStep step, const std::string& args = {}) {
  return "step " + std::to_string(static_cast<int>(step)) + (args.empty() ? "" : " " + args);
}

}  // namespace desktop::testing
