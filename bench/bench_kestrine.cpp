// The batch patterns of the two dialect options, run global and ignoring
// case over the scripts of their dialect, beside the engine's own split of
// the same scripts, all in MB/s of source characters.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dialect_options/Firebird15.h"
#include "dialect_options/TSQL2000.h"
#include "bench/BenchCorpus.h"
#include "engine/support/Batches.h"
#include "engine/support/EngineDialect.h"
#include "platform/Paths.h"
#include "platform/RegExp.h"

namespace {

namespace fs = std::filesystem;
using platform::Text;


std::vector<Text> Scripts(bool firebird) {
  std::vector<Text> texts;
  const char* files[] = {"tsql2000/pubs/instpubs.sql", "tsql2000/northwind/instnwnd.sql",
                         "tsql2005/adventureworks/instawdb.sql"};
  if (firebird) {
    texts.push_back(platform::ReadTextFile(BenchCorpusFolder() / "firebird/employee/employee.sql").value_or(Text()));
  } else {
    for (const char* file : files) texts.push_back(platform::ReadTextFile(BenchCorpusFolder() / file).value_or(Text()));
  }
  return texts;
}

size_t Characters(const std::vector<Text>& texts) {
  size_t total = 0;
  for (const Text& text : texts) total += text.size();
  return total;
}

void RunPattern(benchmark::State& state, const kestrine::IOptions& dialect, bool firebird) {
  const std::vector<Text> texts = Scripts(firebird);
  if (Characters(texts) == 0) {
    state.SkipWithError("corpus not found");
    return;
  }
  const platform::RegExp re(dialect.BatchPattern(), true, true);
  size_t found = 0;
  for (auto _ : state) {
    for (const Text& text : texts) found += re.Execute(text).size();
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Characters(texts)));
}

void RunSplit(benchmark::State& state, int32_t engineDialect, bool firebird) {
  const std::vector<Text> texts = Scripts(firebird);
  if (Characters(texts) == 0) {
    state.SkipWithError("corpus not found");
    return;
  }
  fendrake::SetEngineDialect(engineDialect);
  size_t batches = 0;
  for (auto _ : state) {
    for (const Text& text : texts) {
      fendrake::Batches split;
      split.Split(text, U"bench.sql");
      batches += static_cast<size_t>(split.Count());
    }
  }
  fendrake::SetEngineDialect(fendrake::kDialectSqlServer2000);
  benchmark::DoNotOptimize(batches);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Characters(texts)));
}

void BM_TSQL2000BatchPattern(benchmark::State& state) { RunPattern(state, kestrine::TSQL2000(), false); }
void BM_SplitTSQL(benchmark::State& state) { RunSplit(state, fendrake::kDialectSqlServer2000, false); }
void BM_Firebird15BatchPattern(benchmark::State& state) { RunPattern(state, kestrine::Firebird15(), true); }
void BM_SplitFirebird(benchmark::State& state) { RunSplit(state, fendrake::kDialectFirebird, true); }

BENCHMARK(BM_TSQL2000BatchPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitTSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Firebird15BatchPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitFirebird)->Unit(benchmark::kMillisecond);

}  // namespace
