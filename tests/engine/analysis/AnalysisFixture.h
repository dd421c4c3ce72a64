#pragma once
// An analysis test: a run context with a recording sink, bound as the
// parsers see it, a private engine log and dialect 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/analysis/ParseContext.h"
#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/text/CommentQuotes.h"
#include "engine/run/EngineContext.h"
#include "engine/run/RecordingEventSink.h"
#include "engine/run/RunContext.h"
#include "engine/run/source/RunParseContext.h"
#include "engine/support/Batches.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/LineBreaks.h"
#include "platform/Paths.h"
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

  // One batch through the batch classifier, its comment quotes masked and
  // the working state reset as the run does it.
  void ProcessOneBatch(const char* sql) {
    Text text = platform::T(sql);
    HideQuotesInComments(text);
    run_->State.ResetForBatch(false);
    ProcessBatch(ctx_, text);
  }

  // Every batch of a SQL file through the batch classifier, prepared and
  // split as the run does it, after the documented procedures are emptied;
  // returns the file's text as read.
  Text ProcessSqlFile(const std::filesystem::path& file) {
    const Text raw = platform::ReadTextFile(file).value_or(Text());
    Text text = platform::T(" \r\n") + platform::ReplaceAll(raw, U"\t", U" ");
    EndLoneCarriageReturns(text, 3);
    HideQuotesInComments(text);
    Batches batches;
    batches.Split(text, platform::T(file.filename().string()));
    Procedures().RemoveAll();
    for (const BatchPtr& batch : batches.Items()) {
      run_->State.ResetForBatch(false);
      ProcessBatch(ctx_, batch->SQL);
    }
    return raw;
  }

 private:
  std::unique_ptr<RunContext> run_;
  std::shared_ptr<RecordingEventSink> sink_;
  ParseContext ctx_;
};

}  // namespace fendrake::testing
