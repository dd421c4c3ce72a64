// Batch classification with generic batches, drops, renames, examples and
// system messages read: every batch of the shared corpus (MB/s and
// batches/s), generated files of many small data scripts, whose time must
// grow linearly with their number, and one DROP listing many tables.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchCorpus.h"
#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/batch/BatchReaders.h"
#include "engine/analysis/ParseContext.h"
#include "engine/analysis/text/CommentQuotes.h"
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


// A run bound as the parsers see it, every reader of this benchmark on.
struct BenchRun {
  BenchRun() {
    const fs::path folder = fs::temp_directory_path() / "cartalune-bench-generic-batches";
    fs::create_directories(folder);
    EngineLog().SetFolder(folder);
    run = std::make_unique<RunContext>(EngineContext::Acquire());
    run->Connect(std::make_shared<RecordingEventSink>());
    run->FileName = T("bench.sql");
    GeneratorSettings& s = run->Settings;
    s.SilentMode = true;
    s.ParseProcs = true;
    s.ParseGeneric = true;
    s.ParseRaiseErrors = true;
    s.IncludeSource = true;
    run->State.ResetForBatch(false);
    ctx = BindParseContext(*run);
  }
  void Forget() {
    run->Model.Current.DocumentedProcedures->RemoveAll();
    run->Model.Current.DocumentedGenerics->RemoveAll();
    run->Model.SystemMessages->RemoveAll();
    if (run->Model.ObjectIndex) run->Model.ObjectIndex->RemoveAll();
  }
  std::unique_ptr<RunContext> run;
  ParseContext ctx;
};

// The batches of one file, split in its dialect as the run does it.
struct FileBatches {
  int32_t Dialect = kDialectSqlServer2000;
  std::vector<Text> Batches;
};

FileBatches BatchesOf(const Text& raw, int32_t dialect) {
  SetEngineDialect(dialect);
  Text text = T(" \r\n") + platform::ReplaceAll(raw, U"\t", U" ");
  HideQuotesInComments(text);
  Batches batches;
  batches.Split(text, T("bench.sql"));
  FileBatches out{dialect, {}};
  for (const BatchPtr& batch : batches.Items()) out.Batches.push_back(platform::Text(batch->SQL));
  return out;
}

int32_t DialectOf(const fs::path& file) {
  const std::string path = file.generic_string();
  if (path.find("/firebird/") != std::string::npos) return kDialectFirebird;
  if (path.find("/tsql2005/") != std::string::npos) return kDialectSqlServer2005;
  return kDialectSqlServer2000;
}

std::vector<FileBatches> CorpusBatches() {
  std::vector<FileBatches> files;
  const fs::path corpus = BenchCorpusFolder();
  if (!fs::is_directory(corpus)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".sql") continue;
    const Text raw = platform::ReadTextFile(entry.path()).value_or(Text());
    files.push_back(BatchesOf(raw, DialectOf(entry.path())));
  }
  return files;
}

size_t SizeOf(const std::vector<FileBatches>& files, size_t& count) {
  size_t bytes = 0;
  count = 0;
  for (const FileBatches& file : files) {
    count += file.Batches.size();
    for (const Text& batch : file.Batches) bytes += batch.size();
  }
  return bytes;
}

void ProcessAll(BenchRun& bench, const std::vector<FileBatches>& files) {
  bench.Forget();
  for (const FileBatches& file : files) {
    SetEngineDialect(file.Dialect);
    for (const Text& batch : file.Batches) {
      bench.run->State.ResetForBatch(false);
      ProcessBatch(bench.ctx, batch);
    }
  }
}

void Report(benchmark::State& state, size_t bytes, size_t batches) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["batches/s"] =
      benchmark::Counter(static_cast<double>(batches), benchmark::Counter::kIsIterationInvariantRate);
}

// Argument 1: generic batches read; 0: the same run without them, for the
// difference.
void BM_CorpusBatchesWithGeneric(benchmark::State& state) {
  const std::vector<FileBatches> files = CorpusBatches();
  if (files.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  size_t batches = 0;
  const size_t bytes = SizeOf(files, batches);
  BenchRun bench;
  bench.run->Settings.ParseGeneric = state.range(0) != 0;
  for (auto _ : state) ProcessAll(bench, files);
  Report(state, bytes, batches);
  state.counters["generic"] = static_cast<double>(bench.run->Model.Current.DocumentedGenerics->Count());
  SetEngineDialect(kDialectSqlServer2000);
}
BENCHMARK(BM_CorpusBatchesWithGeneric)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Data scripts, drops, renames, messages and solo examples, GO-separated.
Text GeneratedFile(int64_t count) {
  Text text;
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i);
    text += T("insert into dbo.t_") + n + T(" (a, b) select a, b from dbo.s where c = 'x''y'\r\ngo\r\n") +
            T("update dbo.t_") + n + T(" set a = 1 exec dbo.p_") + n + T(" 1\r\ngo\r\n") +
            T("drop table dbo.old_") + n + T(" exec sp_rename 'dbo.t_") + n + T("', 'u_") + n + T("'\r\ngo\r\n") +
            T("exec sp_addmessage ") + platform::ToText(50001 + i) + T(", 16, N'Customer %s not found'\r\ngo\r\n") +
            T("/* ##EX_BEGIN dbo.p_") + n + T(" ^^ exec dbo.p_") + n + T(" 1 ##EX_END */\r\ngo\r\n");
  }
  return text;
}

// Work per script must not grow with the file: compare 2,000 and 8,000 (the
// instruction count grows linearly; time a little faster, from memory).
void BM_GeneratedGenericBatches(benchmark::State& state) {
  const std::vector<FileBatches> files = {BatchesOf(GeneratedFile(state.range(0)), kDialectSqlServer2000)};
  size_t batches = 0;
  const size_t bytes = SizeOf(files, batches);
  BenchRun bench;
  for (auto _ : state) ProcessAll(bench, files);
  Report(state, bytes, batches);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GeneratedGenericBatches)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One DROP TABLE naming every table of a model with as many indices: one
// pass over the code and the indices, however long the list.
void BM_DropManyTables(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2000);
  Text code = T(" drop table ");
  for (int64_t i = 0; i < state.range(0); ++i) code += (i ? T(", t_") : T("t_")) + platform::ToText(i);
  code += T(" create table t_0 (a int)");
  BenchRun bench;
  for (auto _ : state) {
    state.PauseTiming();
    ObjectCollections& model = bench.run->Model.Current;
    for (int64_t i = 0; i < state.range(0); ++i) {
      const Text name = T("t_") + platform::ToText(i);
      model.DocumentedTables->Add(name, {}, true, 0);
      IndexDetailPtr index = model.DocumentedIndices->Add(name + T(".ix"));
      index->Name = T("ix");
      index->TableName = name;
    }
    state.ResumeTiming();
    ProcessDrop(bench.ctx, code);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DropManyTables)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
