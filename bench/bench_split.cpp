// Splitting the whole SQL corpus into batches, each file in the dialect of
// its folder, as the run prepares it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchCorpus.h"
#include "engine/support/Batches.h"
#include "engine/support/EngineDialect.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using platform::T;
using platform::Text;

struct CorpusFile {
  int32_t dialect;
  Text text;
};

std::vector<CorpusFile> LoadCorpus() {
  std::vector<CorpusFile> files;
  const fs::path corpus = BenchCorpusFolder();
  if (!fs::is_directory(corpus)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || ext != ".sql") continue;
    const std::string path = entry.path().generic_string();
    const int32_t dialect = path.find("/firebird/") != std::string::npos   ? fendrake::kDialectFirebird
                            : path.find("/tsql2005/") != std::string::npos ? fendrake::kDialectSqlServer2005
                                                                           : fendrake::kDialectSqlServer2000;
    files.push_back({dialect, T(" \r\n") + platform::ReadTextFile(entry.path()).value_or(Text())});
  }
  return files;
}

void BM_SplitCorpus(benchmark::State& state) {
  const std::vector<CorpusFile> files = LoadCorpus();
  if (files.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  size_t characters = 0;
  for (const CorpusFile& file : files) characters += file.text.size();
  size_t batches = 0;
  for (auto _ : state) {
    for (const CorpusFile& file : files) {
      fendrake::SetEngineDialect(file.dialect);
      fendrake::Batches split;
      split.Split(file.text, T("bench.sql"));
      batches += static_cast<size_t>(split.Count());
    }
  }
  fendrake::SetEngineDialect(fendrake::kDialectSqlServer2000);
  benchmark::DoNotOptimize(batches);
  // Characters of source text, counted as bytes for the MB/s figure.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * characters));
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SplitCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
