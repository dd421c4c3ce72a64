// The type, domain and synonym readers: the synonym search that every
// batch pays (a 5 MB batch that defines nothing), and type batches of many
// sp_addtype calls, CREATE TYPE statements or domains, whose time must grow
// linearly with their number.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/ParseContext.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/EngineContext.h"
#include "engine/run/RecordingEventSink.h"
#include "engine/run/RunContext.h"
#include "engine/run/source/RunParseContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"

namespace {

namespace fs = std::filesystem;
using namespace fendrake;
using platform::T;
using platform::Text;
using platform::ToText;

struct BenchRun {
  BenchRun() {
    const fs::path folder = fs::temp_directory_path() / "cartalune-bench-types";
    fs::create_directories(folder);
    EngineLog().SetFolder(folder);
    run = std::make_unique<RunContext>(EngineContext::Acquire());
    run->Connect(std::make_shared<RecordingEventSink>());
    run->FileName = T("bench.sql");
    run->Settings.SilentMode = true;
    run->Settings.ParseUDTs = true;
    run->State.ResetForBatch(false);
    ctx = BindParseContext(*run);
  }
  void Forget() {
    run->Engine->UDTs().RemoveAll();
    run->Model.Current.DocumentedSynonyms->RemoveAll();
    if (run->Model.ObjectIndex) run->Model.ObjectIndex->RemoveAll();
  }
  std::unique_ptr<RunContext> run;
  ParseContext ctx;
};

// About 5 MB of ordinary statements, with CREATE and SYNONYM as words but
// never together.
Text BatchDefiningNothing() {
  const Text piece = T(
      "SELECT o.id, o.synonym_name, c.created FROM dbo.Orders o JOIN dbo.Customers c ON c.id = o.cust_id "
      "WHERE o.total > 100 AND c.name LIKE 'create%' UPDATE dbo.Orders SET flag = 1 WHERE id = @id ");
  Text code;
  code.reserve(5'000'000 + piece.size());
  while (code.size() < 5'000'000) code += piece;
  return code;
}

void BM_ProcessSynonymsOnABatchDefiningNothing(benchmark::State& state) {
  BenchRun bench;
  Text code = BatchDefiningNothing();
  for (auto _ : state) {
    ProcessSynonyms(bench.ctx, code, code, T(""));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(code.size()));
  state.counters["chars"] = static_cast<double>(code.size());
}
BENCHMARK(BM_ProcessSynonymsOnABatchDefiningNothing)->Unit(benchmark::kMillisecond);

// n statements of one kind in one batch.
Text TypeStatements(int64_t n, int32_t dialect) {
  Text code;
  for (int64_t i = 0; i < n; ++i) {
    const Text name = T("t") + ToText(static_cast<int32_t>(i));
    switch (dialect) {
      case kDialectFirebird:
        code += T("CREATE DOMAIN ") + name + T(" AS NUMERIC(10,2) DEFAULT 0 CHECK (VALUE >= 0) NOT NULL; ");
        break;
      case kDialectSqlServer2005:
        code += T("CREATE TYPE ") + name + T(" FROM varchar(20) NOT NULL; ");
        break;
      default:
        code += T("EXEC sp_addtype ") + name + T(", 'varchar(20)', 'NOT NULL', @owner = dbo ");
        break;
    }
  }
  return code;
}

void ReadTypes(benchmark::State& state, int32_t dialect) {
  BenchRun bench;
  SetEngineDialect(dialect);
  Text code = TypeStatements(state.range(0), dialect);
  for (auto _ : state) {
    ProcessUDTBatch(bench.ctx, code, code, T(""));
    state.PauseTiming();
    if (bench.run->Engine->UDTs().Count() != state.range(0)) state.SkipWithError("types lost");
    bench.Forget();
    state.ResumeTiming();
  }
  SetEngineDialect(kDialectSqlServer2000);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(code.size()));
}

void BM_ProcessUDTBatchAddTypeCalls(benchmark::State& state) { ReadTypes(state, kDialectSqlServer2000); }
void BM_ProcessUDTBatchCreateType(benchmark::State& state) { ReadTypes(state, kDialectSqlServer2005); }
void BM_ProcessUDTBatchDomains(benchmark::State& state) { ReadTypes(state, kDialectFirebird); }
BENCHMARK(BM_ProcessUDTBatchAddTypeCalls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessUDTBatchCreateType)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessUDTBatchDomains)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
