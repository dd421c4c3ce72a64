#pragma once
// An analysis test: a run context with a recording sink, bound as the
// parsers see it, a private engine log and dialect 1.
#include <gtest/gtest.h>

#include <memory>

#include "engine/analysis/ParseContext.h"
#include "engine/run/EngineContext.h"
#include "engine/run/RecordingEventSink.h"
#include "engine/run/RunContext.h"
#include "engine/run/RunParseContext.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/support/EngineLogCapture.h"

namespace fendrake::testing {

class AnalysisTest : public EngineLogCapture {
 protected:
  void SetUp() override {
    EngineLogCapture::SetUp();
    SetEngineDialect(kDialectSqlServer2000);
    run_ = std::make_unique<RunContext>(EngineContext::Acquire());
    sink_ = std::make_shared<RecordingEventSink>();
    run_->Connect(sink_);
    run_->FileName = platform::T("test.sql");
    run_->Settings.SilentMode = true;
    run_->State.ResetForBatch(false);
    ctx_ = BindParseContext(*run_);
  }
  void TearDown() override {
    SetEngineDialect(kDialectSqlServer2000);
    EngineLogCapture::TearDown();
  }

  GeneratorSettings& Settings() { return run_->Settings; }
  ProcDetails& Procedures() { return *run_->Model.Current.DocumentedProcedures; }
  const ParseContext& Ctx() const { return ctx_; }
  RecordingEventSink& Sink() { return *sink_; }
  RunContext& Run() { return *run_; }

 private:
  std::unique_ptr<RunContext> run_;
  std::shared_ptr<RecordingEventSink> sink_;
  ParseContext ctx_;
};

}  // namespace fendrake::testing
