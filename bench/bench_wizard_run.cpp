// The documentation of one large script (AdventureWorks' instawdb.sql) by
// the engine the wizard drives, silent (events dropped) and with every
// event posted through the run's relay to a consumer thread, as the
// window's thread takes them. Bytes per second are the source bytes read;
// the difference is what the relay costs the worker.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "BenchCorpus.h"
#include "desktop/form/SystemPorts.h"
#include "desktop/wizard/RunEngine.h"
#include "desktop/wizard/RunRelay.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using desktop::wizard::RunSetting;
using desktop::wizard::RunStep;

fs::path Script() { return BenchCorpusFolder() / "tsql2005" / "adventureworks" / "instawdb.sql"; }

// A relay whose tasks a second thread runs in order.
class ThreadRelay : public desktop::wizard::RunRelay {
 public:
  ThreadRelay() : consumer_([this] { Consume(); }) {}
  ~ThreadRelay() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    ready_.notify_one();
    consumer_.join();
  }
  void Post(std::function<void()> task) override {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }

 private:
  void Consume() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::thread consumer_;
};

class CountingEvents : public fendrake::HTMLGeneratorEvents {
 public:
  void FilePercentage(int32_t) override { ++count; }
  void CurrentProc(const platform::Text&) override { ++count; }
  void CurrentTable(const platform::Text&) override { ++count; }
  void CurrentView(const platform::Text&) override { ++count; }
  void Status(const platform::Text&) override { ++count; }
  int64_t count = 0;
};

void DocumentScript(benchmark::State& state, bool relayed) {
  ::setenv("XDG_STATE_HOME", (fs::temp_directory_path() / "bench_wizard_run").c_str(), 1);
  const fs::path script = Script();
  std::error_code ec;
  const auto bytes = static_cast<int64_t>(fs::file_size(script, ec));
  if (ec) {
    state.SkipWithError("instawdb.sql is not in the corpus");
    return;
  }
  desktop::form::ProgIdEngineFactory factory;
  CountingEvents window;
  std::atomic<bool> abort{false};
  for (auto _ : state) {
    auto relay = relayed ? std::make_unique<ThreadRelay>() : nullptr;
    auto engine = desktop::wizard::MakeGeneratorEngine(factory);
    std::shared_ptr<fendrake::HTMLGeneratorEvents> sink;
    if (relay) sink = std::make_shared<desktop::wizard::RelayedEvents>(*relay, window, abort);
    engine->Start({}, U"Msxml2.DOMDocument.3.0", sink);
    if (!engine->InitOK()) {
      state.SkipWithError("the installation files did not load");
      return;
    }
    engine->Set(RunSetting{U"SourcePath", platform::PathText(script.parent_path())});
    engine->Set(RunSetting{U"Dialect", int32_t{4}});
    for (const char32_t* flag : {U"ParseProcs", U"ParseTables", U"ParseViews", U"ParseFunctions", U"ParseTriggers",
                                 U"ParseIndicies", U"ParseUDTs"}) {
      engine->Set(RunSetting{flag, true});
    }
    engine->Step(RunStep::ProcessIni);
    engine->SetFile(platform::PathText(script), true);
    benchmark::DoNotOptimize(engine->ProcessFile());
    engine.reset();
    relay.reset();  // the window's side has taken every event
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["events"] = static_cast<double>(window.count) / static_cast<double>(state.iterations());
}

void BM_InstawdbSilent(benchmark::State& state) { DocumentScript(state, false); }
void BM_InstawdbThroughRelay(benchmark::State& state) { DocumentScript(state, true); }

BENCHMARK(BM_InstawdbSilent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InstawdbThroughRelay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
