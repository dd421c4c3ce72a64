#pragma once
// What the parsing benchmarks share: a run bound as the parsers see it,
// the batches of a text as the run prepares and splits them, and the
// corpus folder.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/analysis/ParseContext.h"
#include "engine/analysis/text/CommentQuotes.h"
#include "engine/run/EngineContext.h"
#include "engine/run/RecordingEventSink.h"
#include "engine/run/RunContext.h"
#include "engine/run/source/RunParseContext.h"
#include "engine/support/Batches.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace bench {

// A silent run logging into a private folder named after the benchmark.
struct BenchRun {
  explicit BenchRun(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("cartalune-bench-" + name);
    std::filesystem::create_directories(folder);
    fendrake::EngineLog().SetFolder(folder);
    run = std::make_unique<fendrake::RunContext>(fendrake::EngineContext::Acquire());
    sink = std::make_shared<fendrake::RecordingEventSink>();
    run->Connect(sink);
    run->FileName = platform::T("bench.sql");
    run->Settings.SilentMode = true;
    run->State.ResetForBatch(false);
    ctx = fendrake::BindParseContext(*run);
  }
  std::unique_ptr<fendrake::RunContext> run;
  std::shared_ptr<fendrake::RecordingEventSink> sink;
  fendrake::ParseContext ctx;
};

inline std::vector<platform::Text> BatchesOf(const platform::Text& raw, platform::TextView name) {
  platform::Text text = platform::T(" \r\n") + platform::ReplaceAll(raw, U"\t", U" ");
  fendrake::HideQuotesInComments(text);
  fendrake::Batches batches;
  batches.Split(text, platform::Text(name));
  std::vector<platform::Text> out;
  for (const fendrake::BatchPtr& batch : batches.Items()) out.push_back(platform::Text(batch->SQL));
  return out;
}

inline size_t SizeOf(const std::vector<platform::Text>& texts) {
  size_t bytes = 0;
  for (const platform::Text& text : texts) bytes += text.size();
  return bytes;
}

}  // namespace bench
