// The function parser: one SQL Anywhere batch holding many functions, each
// with a BEGIN ... END body and a COMMENT ON after it. Each function reads
// only its own text and its body is blanked in place, so time per function
// must not grow with their number (compare the two sizes).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"
#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/support/EngineDialect.h"

namespace {

using namespace fendrake;
using platform::T;
using platform::Text;

// A run that reads functions only (with their source and local tables);
// each pass starts from an empty function list.
struct FunctionRun : bench::BenchRun {
  FunctionRun() : BenchRun("functions") {
    run->Settings.ParseFunctions = true;
    run->Settings.IncludeTemps = true;
    run->Settings.ParseTables = true;
    run->Settings.IncludeSource = true;
  }
  void ProcessAll(const std::vector<Text>& batches) {
    run->Model.Current.DocumentedFunctions->RemoveAll();
    for (const Text& batch : batches) {
      run->State.ResetForBatch(false);
      ProcessBatch(ctx, batch);
    }
  }
};

Text OneFunction(int64_t i) {
  const Text n = platform::ToText(i);
  return T("CREATE FUNCTION dbo.f") + n + T(" (IN a INT, IN b VARCHAR(20))\r\nRETURNS LONG VARCHAR\r\nBEGIN\r\n") +
         T("  DECLARE r LONG VARCHAR;\r\n  SELECT c.name INTO r FROM dbo.customers c WHERE c.id = a AND c.kind = ") +
         n + T(";\r\n  RETURN r;\r\nEND;\r\nCOMMENT ON FUNCTION dbo.f") + n + T(" IS 'function ") + n + T("';\r\n");
}

void BM_SqlAnywhereBatchOfFunctions(benchmark::State& state) {
  SetEngineDialect(kDialectSqlAnywhere);
  Text script;
  for (int64_t i = 0; i < state.range(0); ++i) script += OneFunction(i);
  const std::vector<Text> batches = bench::BatchesOf(script, T("functions.sql"));
  FunctionRun bench;
  for (auto _ : state) bench.ProcessAll(batches);
  if (bench.run->Model.Current.DocumentedFunctions->Count() != state.range(0)) state.SkipWithError("functions lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::SizeOf(batches)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SqlAnywhereBatchOfFunctions)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
