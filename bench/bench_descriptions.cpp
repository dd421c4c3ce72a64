// Descriptions read from extended properties and COMMENT ON statements:
// generated procedures with two descriptions each (the procedure and its
// parameter) through ProcessBatch, and see-also properties piling up on one
// procedure, whose times must grow linearly with their number; and the
// AdventureWorks script's description batches (MB/s, calls/s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchCorpus.h"
#include "bench/BenchSupport.h"
#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/batch/BatchTests.h"
#include "engine/support/EngineDialect.h"

namespace {

namespace fs = std::filesystem;
using namespace fendrake;
using platform::T;
using platform::Text;

struct DescriptionRun : bench::BenchRun {
  DescriptionRun() : BenchRun("descriptions") {
    run->Settings.ParseProcs = true;
    run->Settings.ParseTables = true;
    run->Settings.UseExtendedProperties = true;
    // Each pass would otherwise add the batches to the objects' source
    // again, and the texts would grow with the number of passes.
    run->Settings.IncludeEMSource = false;
  }
  void Process(const std::vector<Text>& batches) {
    for (const Text& batch : batches) {
      run->State.ResetForBatch(false);
      ProcessBatch(ctx, batch);
    }
  }
};

// count procedures, each followed by a batch of two descriptions (or a
// batch of two COMMENT ON statements).
struct GeneratedScript {
  std::vector<Text> Definitions;
  std::vector<Text> Descriptions;
};

GeneratedScript Generated(int64_t count, bool comments) {
  GeneratedScript script;
  for (int64_t i = 0; i < count; ++i) {
    const std::string name = "p" + std::to_string(i);
    std::string description;
    if (comments) {
      script.Definitions.push_back(T(" CREATE PROCEDURE " + name + " (a INTEGER) AS BEGIN SUSPEND; END"));
      description = " COMMENT ON PROCEDURE " + name + " IS 'Procedure " + name + "';\r\nCOMMENT ON PARAMETER " + name +
                    ".a IS 'Its input';";
    } else {
      script.Definitions.push_back(T(" CREATE PROCEDURE dbo." + name + " @a int AS SELECT @a AS a"));
      description = " EXEC sys.sp_addextendedproperty N'MS_Description', N'Procedure " + name +
                    "', N'SCHEMA', N'dbo', N'PROCEDURE', N'" + name +
                    "';\r\nEXEC sys.sp_addextendedproperty @name = N'MS_Description', @value = N'Its input', "
                    "@level0type = N'SCHEMA', @level0name = N'dbo', @level1type = N'PROCEDURE', @level1name = N'" +
                    name + "', @level2type = N'PARAMETER', @level2name = N'@a';";
    }
    script.Descriptions.push_back(T(description));
  }
  return script;
}

void RunGenerated(benchmark::State& state, int32_t dialect, bool comments) {
  SetEngineDialect(dialect);
  const GeneratedScript script = Generated(state.range(0), comments);
  DescriptionRun bench;
  bench.Process(script.Definitions);
  for (auto _ : state) bench.Process(script.Descriptions);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::SizeOf(script.Descriptions)));
  state.SetComplexityN(state.range(0));
}

void BM_ExtendedPropertiesOfGeneratedProcedures(benchmark::State& state) {
  RunGenerated(state, kDialectSqlServer2005, false);
}
BENCHMARK(BM_ExtendedPropertiesOfGeneratedProcedures)->RangeMultiplier(4)->Range(250, 4000)->Complexity();

void BM_CommentsOnGeneratedProcedures(benchmark::State& state) { RunGenerated(state, kDialectFirebird, true); }
BENCHMARK(BM_CommentsOnGeneratedProcedures)->RangeMultiplier(4)->Range(250, 4000)->Complexity();

// count see-also properties of one procedure, one batch each: the list
// grows in place, so the time must grow linearly with the count.
void BM_SeeAlsoPropertiesOfOneProcedure(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  std::vector<Text> batches;
  for (int64_t i = 0; i < state.range(0); ++i) {
    batches.push_back(T(" EXEC sys.sp_addextendedproperty N'veltrane_sa', N'other_procedure_" + std::to_string(i) +
                        "', N'SCHEMA', N'dbo', N'PROCEDURE', N'p';"));
  }
  for (auto _ : state) {
    state.PauseTiming();
    DescriptionRun bench;
    bench.Process({T(" CREATE PROCEDURE dbo.p @a int AS SELECT @a AS a")});
    state.ResumeTiming();
    bench.Process(batches);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SeeAlsoPropertiesOfOneProcedure)->RangeMultiplier(4)->Range(1000, 16000)->Complexity();

// The script's tables are read once; each pass reads its 538 calls.
void BM_AdventureWorksDescriptionBatches(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const fs::path file = BenchCorpusFolder() / "tsql2005" / "adventureworks" / "instawdb.sql";
  if (!fs::exists(file)) {
    state.SkipWithError("no corpus");
    return;
  }
  std::vector<Text> tables;
  std::vector<Text> descriptions;
  for (Text& batch : bench::BatchesOf(platform::ReadTextFile(file).value_or(Text()), T("instawdb.sql"))) {
    if (IsEMDescriptionBatch(batch)) {
      descriptions.push_back(std::move(batch));
    } else if (IsTableBatch(batch)) {
      tables.push_back(std::move(batch));
    }
  }
  DescriptionRun bench;
  bench.Process(tables);
  for (auto _ : state) bench.Process(descriptions);
  state.SetItemsProcessed(state.iterations() * 538);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::SizeOf(descriptions)));
}
BENCHMARK(BM_AdventureWorksDescriptionBatches)->Unit(benchmark::kMillisecond);

}  // namespace
