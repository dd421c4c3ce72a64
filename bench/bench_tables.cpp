// The table parser: the table batches of the AdventureWorks script in the
// shared corpus (MB/s of batch text, tables/s), one table of 2,000 columns,
// and files of many tables, whose time must grow linearly with their
// number. The index parser: one batch of many CREATE INDEX statements. One
// batch of many definitions named only at run time, which none of them
// reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/BenchCorpus.h"
#include "bench/BenchSupport.h"
#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/batch/BatchTests.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/support/EngineDialect.h"

namespace {

namespace fs = std::filesystem;
using namespace fendrake;
using platform::T;
using platform::Text;

// A run that reads tables only; each pass starts from an empty table list.
struct TableRun : bench::BenchRun {
  TableRun() : BenchRun("tables") { run->Settings.ParseTables = true; }
  void ProcessAll(const std::vector<Text>& batches) {
    run->Model.Current.DocumentedTables->RemoveAll();
    for (const Text& batch : batches) {
      run->State.ResetForBatch(false);
      ProcessBatch(ctx, batch);
    }
  }
};

// The batches of the AdventureWorks script that create or alter tables.
std::vector<Text> AdventureWorksTableBatches() {
  const fs::path file = BenchCorpusFolder() / "tsql2005" / "adventureworks" / "instawdb.sql";
  std::vector<Text> tables;
  if (!fs::exists(file)) return tables;
  for (Text& batch : bench::BatchesOf(platform::ReadTextFile(file).value_or(Text()), T("instawdb.sql"))) {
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
  TableRun bench;
  int64_t tables = 0;
  for (auto _ : state) {
    bench.ProcessAll(batches);
    tables += bench.run->Model.Current.DocumentedTables->Count();
  }
  state.SetItemsProcessed(tables);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::SizeOf(batches)));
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
  const std::vector<Text> batches = bench::BatchesOf(WideTable(state.range(0)), T("wide.sql"));
  TableRun bench;
  for (auto _ : state) bench.ProcessAll(batches);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::SizeOf(batches)));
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
  const std::vector<Text> batches = bench::BatchesOf(ManyTables(state.range(0)), T("many.sql"));
  TableRun bench;
  for (auto _ : state) bench.ProcessAll(batches);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManyTables)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One batch of CREATE INDEX statements of every form, as the classifier
// hands it to the index parser: time per index must not grow with the
// batch (compare 1,000 and 4,000).
Text IndexBatch(int64_t count) {
  Text text;
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i);
    switch (i % 3) {
      case 0:
        text += T(" CREATE UNIQUE NONCLUSTERED INDEX [IX_") + n + T("] ON [dbo].[t") + n +
                T("] ([a] ASC, [b] DESC) WITH (FILLFACTOR = 80) ON [PRIMARY]");
        break;
      case 1:
        text += T(" CREATE CLUSTERED INDEX IX_") + n + T(" ON dbo.t") + n + T(" (a, b, c)");
        break;
      default:
        text += T(" CREATE PRIMARY XML INDEX PX_") + n + T(" ON t") + n + T(" (x)");
        break;
    }
  }
  return text;
}

void BM_IndexBatch(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const Text batch = IndexBatch(state.range(0));
  TableRun bench;
  bench.run->Settings.ParseIndicies = true;
  for (auto _ : state) {
    bench.run->Model.Current.DocumentedIndices->RemoveAll();
    bench.run->Model.ObjectIndex.reset();
    Text code = batch;
    ProcessIndex(bench.ctx, code, batch, {});
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IndexBatch)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One batch of statements that define tables, indices and roles under a
// variable's name, each with a "(" that nothing closes: they are withheld
// before any reader sees them, and time per statement must not grow with
// the batch (compare 5,000 and 20,000).
Text RunTimeNamedBatch(int64_t count) {
  Text text;
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i);
    switch (i % 3) {
      case 0:
        text += T(" CREATE TABLE @t") + n + T(" (");
        break;
      case 1:
        text += T(" CREATE INDEX IX_") + n + T(" ON @t") + n + T(" (");
        break;
      default:
        text += T(" CREATE ROLE @r") + n + T(" (");
        break;
    }
  }
  return text;
}

void BM_RunTimeNamedDefinitions(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const Text batch = RunTimeNamedBatch(state.range(0));
  TableRun bench;
  bench.run->Settings.ParseIndicies = true;
  bench.run->Settings.ParseRoles = true;
  for (auto _ : state) bench.ProcessAll({batch});
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RunTimeNamedDefinitions)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

// One procedure whose every line creates a table through dynamic SQL: each
// table keeps the SQL that creates it as its source, so time and memory
// per table must not grow with the procedure (compare 1,000 and 4,000).
Text DynamicCreatesBatch(int64_t count) {
  Text text = T(" CREATE PROCEDURE dbo.p AS DECLARE @s nvarchar(max)\r\n");
  for (int64_t i = 0; i < count; ++i) {
    text += T("SET @s = 'CREATE TABLE dbo.T") + platform::ToText(i) + T(" (a int)'; EXEC (@s)\r\n");
  }
  return text;
}

void BM_DynamicCreates(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const Text batch = DynamicCreatesBatch(state.range(0));
  TableRun bench;
  bench.run->Settings.ParseProcs = true;
  bench.run->Settings.IncludeSource = true;
  bench.run->Settings.ProcessDynamicSQL = true;
  bench.run->Settings.IncludeDynamicSQLCreate = true;
  for (auto _ : state) {
    bench.run->Model.Current.DocumentedProcedures->RemoveAll();
    bench.ProcessAll({batch});
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DynamicCreates)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
