// The trigger parser: one SQL Anywhere batch holding many triggers; each is
// read up to the next one and keeps its own part of the batch as source, so
// time and memory per trigger must not grow with their number (compare the
// two sizes).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "engine/analysis/objects/TriggerParser.h"
#include "engine/support/EngineDialect.h"

namespace {

using namespace fendrake;
using platform::T;
using platform::Text;

Text OneTrigger(int64_t i) {
  const Text n = platform::ToText(i);
  return T("create trigger tr") + n + T(" after insert, update on orders") + n +
         T("\r\nreferencing new as n for each row\r\nbegin\r\n  update totals set amount = amount + n.amount") +
         T(" where id = n.total_id;\r\n  insert into audit (id, kind) select n.id, k.kind from kinds k where k.id = ") +
         n + T(";\r\nend;\r\n");
}

void BM_SqlAnywhereBatchOfTriggers(benchmark::State& state) {
  SetEngineDialect(kDialectSqlAnywhere);
  Text batch;
  for (int64_t i = 0; i < state.range(0); ++i) batch += OneTrigger(i);
  bench::BenchRun bench("triggers");
  bench.run->Settings.ParseTriggers = true;
  bench.run->Settings.IncludeTemps = true;
  bench.run->Settings.IncludeSource = true;
  for (auto _ : state) {
    bench.run->Model.Current.DocumentedTriggers->RemoveAll();
    bench.run->State.ResetForBatch(false);
    Text code = batch;
    ProcessTrigger(bench.ctx, code, batch, T(""));
  }
  if (bench.run->Model.Current.DocumentedTriggers->Count() != state.range(0)) state.SkipWithError("triggers lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size()));
  state.SetComplexityN(state.range(0));
  SetEngineDialect(kDialectSqlServer2000);
}
BENCHMARK(BM_SqlAnywhereBatchOfTriggers)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
