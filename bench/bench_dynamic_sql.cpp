// Rebuilding dynamic SQL: a batch that builds one statement text in many
// "set @s = @s + ..." steps and runs it after each, as the diagnostic
// procedures of the corpus do. Each assignment is rebuilt once; what grows
// faster than the batch is only the decoded text itself (every EXEC runs
// all the steps before it). A text built in many steps, or joined from
// many terms, and run once costs time linear in its steps.
#include <benchmark/benchmark.h>

#include "engine/analysis/statements/DynamicSQL.h"
#include "engine/support/EngineDialect.h"

namespace {

using namespace fendrake;
using platform::T;
using platform::Text;

Text ChainBatch(int steps) {
  Text batch = T("declare @s nvarchar(max); set @s = N'select a from dbo.T where 1 = 1'");
  for (int i = 0; i < steps; ++i) {
    batch += T("; set @s = @s + N' and c") + platform::ToText(i) + T(" = 1'; exec sp_executesql @s");
  }
  return batch;
}

void BM_ChainedAssignments(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const Text batch = ChainBatch(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DynamicStringReader reader(batch, T("bench.sql"), {});
    size_t total = 0;
    for (size_t at = batch.find(U"exec"); at != Text::npos; at = batch.find(U"exec", at + 1)) {
      total += DecodeDynamicString(reader.GetDynamicString(T("@s"), at + 1, {}, false), T("bench.sql")).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size() * sizeof(char32_t)));
}
BENCHMARK(BM_ChainedAssignments)->RangeMultiplier(4)->Range(16, 256)->Complexity();

// A text built in N steps that each add a condition, run once at the end:
// each step shares the text of the one before instead of copying it, so
// time grows as N, not as the square of the text's length.
Text AppendedBatch(int steps) {
  Text batch = T("declare @s nvarchar(max); set @s = N'select a from dbo.T where 1 = 1'");
  for (int i = 0; i < steps; ++i) {
    const Text n = platform::ToText(i);
    batch += T("; set @s = @s + N' and column_number_") + n + T(" = 1 or other_column_") + n + T(" is null'");
  }
  return batch + T("; exec sp_executesql @s");
}

// One assignment of N literals joined with line breaks, run once: the
// terms are read in turn, none inside another.
Text JoinedBatch(int terms) {
  Text batch = T("declare @s nvarchar(max); set @s = N'select a'");
  for (int i = 0; i < terms; ++i) batch += T(" + CHAR(13) + CHAR(10) + N'-- note ") + platform::ToText(i) + T("'");
  return batch + T(" + CHAR(13) + CHAR(10) + N'from dbo.T'; exec sp_executesql @s");
}

void RebuildLastExec(benchmark::State& state, const Text& batch) {
  SetEngineDialect(kDialectSqlServer2005);
  const size_t at = batch.rfind(U"exec");
  for (auto _ : state) {
    DynamicStringReader reader(batch, T("bench.sql"), {});
    const Text sql = DecodeDynamicString(reader.GetDynamicString(T("@s"), at + 1, {}, false), T("bench.sql"));
    benchmark::DoNotOptimize(sql.size());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size() * sizeof(char32_t)));
}

void BM_AppendedAssignments(benchmark::State& state) {
  RebuildLastExec(state, AppendedBatch(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_AppendedAssignments)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity(benchmark::oN);

void BM_JoinedTerms(benchmark::State& state) { RebuildLastExec(state, JoinedBatch(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_JoinedTerms)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity(benchmark::oN);

// Many IF ... ELSE statements that each build the text in both arms and
// run it inside the ELSE arm (which must not see the IF arm) and after the
// statement (once for each arm). Time must grow linearly with their number.
Text ArmsBatch(int steps) {
  Text batch = T("declare @s nvarchar(max);");
  for (int i = 0; i < steps; ++i) {
    const Text n = platform::ToText(i);
    batch += T(" if @x = ") + n + T(" begin set @s = N'insert into dbo.Log") + n +
             T(" select a'; set @s = @s + N' from dbo.T'; end else begin set @s = N'select a from dbo.U") + n +
             T("'; exec sp_executesql @s; end exec sp_executesql @s;");
  }
  return batch;
}

void BM_IfElseArms(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const Text batch = ArmsBatch(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DynamicStringReader reader(batch, T("bench.sql"), {});
    size_t total = 0;
    for (size_t at = batch.find(U"exec"); at != Text::npos; at = batch.find(U"exec", at + 1)) {
      total += reader.GetDynamicString(T("@s"), at + 1, {}, false).size();
      for (const Text& other : reader.OtherArms(T("@s"), at + 1, {}, false)) total += other.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size() * sizeof(char32_t)));
}
BENCHMARK(BM_IfElseArms)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

}  // namespace
