// The table parser: the table batches of the AdventureWorks script in the
// shared corpus (MB/s of batch text, tables/s), one table of 2,000 columns,
// and files of many tables, whose time must grow linearly with their
// number.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/analysis/BatchClassifier.h"
#include "engine/analysis/BatchTests.h"
#include "engine/analysis/CommentQuotes.h"
#include "engine/analysis/ParseContext.h"
#include "engine/run/EngineContext.h"
#include "engine/run/RecordingEventSink.h"
#include "engine/run/RunContext.h"
#include "engine/run/source/RunParseContext.h"
#include "engine/support/Batches.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using namespace fendrake;
using platform::T;
using platform::Text;

// A run bound as the parsers see it, reading tables only.
struct BenchRun {
  BenchRun() {
    const fs::path folder = fs::temp_directory_path() / "cartalune-bench-tables";
    fs::create_directories(folder);
    EngineLog().SetFolder(folder);
    run = std::make_unique<RunContext>(EngineContext::Acquire());
    sink = std::make_shared<RecordingEventSink>();
    run->Connect(sink);
    run->FileName = T("bench.sql");
    run->Settings.SilentMode = true;
    run->Settings.ParseTables = true;
    run->State.ResetForBatch(false);
    ctx = BindParseContext(*run);
  }
  void ProcessAll(const std::vector<Text>& batches) {
    run->Model.Current.DocumentedTables->RemoveAll();
    for (const Text& batch : batches) {
      run->State.ResetForBatch(false);
      ProcessBatch(ctx, batch);
    }
  }
  std::unique_ptr<RunContext> run;
  std::shared_ptr<RecordingEventSink> sink;
  ParseContext ctx;
};

std::vector<Text> BatchesOf(const Text& raw, TextView name) {
  Text text = T(" \r\n") + platform::ReplaceAll(raw, U"\t", U" ");
  HideQuotesInComments(text);
  Batches batches;
  batches.Split(text, Text(name));
  std::vector<Text> out;
  for (const BatchPtr& batch : batches.Items()) out.push_back(batch->SQL);
  return out;
}

size_t SizeOf(const std::vector<Text>& texts) {
  size_t bytes = 0;
  for (const Text& text : texts) bytes += text.size();
  return bytes;
}

// CARTALUNE_CORPUS_DIR in the environment, else the copy beside the tree.
fs::path CorpusFolder() {
  const char* env = std::getenv("CARTALUNE_CORPUS_DIR");
  return env ? fs::path(env) : fs::path(CARTALUNE_CORPUS_DIR);
}

// The batches of the AdventureWorks script that create or alter tables.
std::vector<Text> AdventureWorksTableBatches() {
  const fs::path file = CorpusFolder() / "tsql2005" / "adventureworks" / "instawdb.sql";
  std::vector<Text> tables;
  if (!fs::exists(file)) return tables;
  for (Text& batch : BatchesOf(platform::ReadTextFile(file).value_or(Text()), T("instawdb.sql"))) {
    if (IsTableBatch(batch)) tables.push_back(std::move(batch));
  }
  return tables;
}

void BM_AdventureWorksTableBatches(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const std::vector<Text> batches = AdventureWorksTableBatches();
  if (batches.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  BenchRun bench;
  int64_t tables = 0;
  for (auto _ : state) {
    bench.ProcessAll(batches);
    tables += bench.run->Model.Current.DocumentedTables->Count();
  }
  state.SetItemsProcessed(tables);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(batches)));
}
BENCHMARK(BM_AdventureWorksTableBatches)->Unit(benchmark::kMillisecond);

// One CREATE TABLE with the given number of columns of several kinds.
Text WideTable(int64_t columns) {
  Text text = T("CREATE TABLE dbo.Wide (\r\n");
  for (int64_t i = 0; i < columns; ++i) {
    const Text n = platform::ToText(i);
    switch (i % 4) {
      case 0:
        text += T("  [c") + n + T("] int IDENTITY(1,1) NOT NULL CONSTRAINT PK_") + n + T(" PRIMARY KEY CLUSTERED");
        break;
      case 1:
        text += T("  c") + n + T(" decimal(10,2) NULL DEFAULT (0)");
        break;
      case 2:
        text += T("  c") + n + T(" varchar(50) NOT NULL CHECK (c") + n + T(" <> '')");
        break;
      default:
        text += T("  c") + n + T(" int REFERENCES dbo.Other (Id)");
        break;
    }
    text += i + 1 < columns ? T(",\r\n") : T("\r\n");
  }
  return text + T(")\r\n");
}

void BM_WideTable(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2000);
  const std::vector<Text> batches = BatchesOf(WideTable(state.range(0)), T("wide.sql"));
  BenchRun bench;
  for (auto _ : state) bench.ProcessAll(batches);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(batches)));
}
BENCHMARK(BM_WideTable)->Arg(2000)->Unit(benchmark::kMillisecond);

// Many small tables and their ALTER TABLE batches: time per table must not
// grow with the file (compare 2,000 and 8,000).
Text ManyTables(int64_t count) {
  Text text;
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i);
    text += T("CREATE TABLE dbo.t") + n +
            T(" (id int NOT NULL, name nvarchar(40) NULL, amount money DEFAULT (0))\r\n") +
            T("GO\r\nALTER TABLE dbo.t") + n + T(" ADD CONSTRAINT PK_t") + n +
            T(" PRIMARY KEY CLUSTERED (id ASC)\r\nGO\r\n");
  }
  return text;
}

void BM_ManyTables(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2000);
  const std::vector<Text> batches = BatchesOf(ManyTables(state.range(0)), T("many.sql"));
  BenchRun bench;
  for (auto _ : state) bench.ProcessAll(batches);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManyTables)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
