// The view parser: files of many GO-separated views, and one SQL Anywhere
// batch holding many views; time per view must not grow with their number
// (compare the two sizes of each).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"
#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/support/EngineDialect.h"

namespace {

using namespace fendrake;
using platform::T;
using platform::Text;

// A run that reads views only (with their source and CTEs); each pass
// starts from an empty view list.
struct ViewRun : bench::BenchRun {
  ViewRun() : BenchRun("views") {
    run->Settings.ParseViews = true;
    run->Settings.IncludeTemps = true;
    run->Settings.IncludeSource = true;
  }
  void ProcessAll(const std::vector<Text>& batches) {
    run->Model.Current.DocumentedViews->RemoveAll();
    for (const Text& batch : batches) {
      run->State.ResetForBatch(false);
      ProcessBatch(ctx, batch);
    }
  }
};

Text OneView(int64_t i) {
  const Text n = platform::ToText(i);
  return T("CREATE VIEW dbo.v") + n + T(" (id, name, total) AS\r\nSELECT o.id, c.name, SUM(o.amount)\r\n") +
         T("FROM dbo.orders o JOIN dbo.customers c ON c.id = o.customer_id\r\nWHERE o.kind = ") + n +
         T("\r\nGROUP BY o.id, c.name\r\n");
}

void RunViews(benchmark::State& state, int32_t dialect, const Text& script) {
  SetEngineDialect(dialect);
  const std::vector<Text> batches = bench::BatchesOf(script, T("views.sql"));
  ViewRun bench;
  for (auto _ : state) bench.ProcessAll(batches);
  if (bench.run->Model.Current.DocumentedViews->Count() != state.range(0)) state.SkipWithError("views lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::SizeOf(batches)));
  state.SetComplexityN(state.range(0));
}

void BM_GoSeparatedViews(benchmark::State& state) {
  Text script;
  for (int64_t i = 0; i < state.range(0); ++i) script += OneView(i) + T("GO\r\n");
  RunViews(state, kDialectSqlServer2005, script);
}
BENCHMARK(BM_GoSeparatedViews)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Each view of the batch is read up to the next one, not to the batch's end.
void BM_SqlAnywhereBatchOfViews(benchmark::State& state) {
  Text script;
  for (int64_t i = 0; i < state.range(0); ++i) script += OneView(i) + T(";\r\n");
  RunViews(state, kDialectSqlAnywhere, script);
}
BENCHMARK(BM_SqlAnywhereBatchOfViews)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
