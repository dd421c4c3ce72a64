// The reading side of a run alone: every script of the T-SQL 2005 corpus
// through ProcessFile (reading, preparing, comment masking, splitting,
// classification, the object parsers and the body analysis) into a fresh
// model, with every object kind switched on and no page written. MB/s of
// source bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/BenchCorpus.h"
#include "bench/BenchSupport.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/support/EngineDialect.h"
#include "platform/LargeBuffers.h"

namespace {

namespace fs = std::filesystem;

struct CorpusFiles {
  std::vector<fs::path> Paths;
  size_t Bytes = 0;
};

CorpusFiles ScriptsUnder(const fs::path& folder) {
  CorpusFiles files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".sql") continue;
    files.Paths.push_back(entry.path());
    files.Bytes += static_cast<size_t>(entry.file_size());
  }
  std::sort(files.Paths.begin(), files.Paths.end());
  return files;
}

void ReadAll(const CorpusFiles& files) {
  bench::BenchRun bench("reading");
  bench.run->Connect(nullptr);  // the console's run has no recording sink
  auto& s = bench.run->Settings;
  s.ParseProcs = s.ParseViews = s.ParseTriggers = s.ParseIndicies = s.ParseTables = true;
  s.ParseFunctions = s.ParseUDTs = true;
  s.IncludeSource = true;
  for (const fs::path& path : files.Paths) {
    bench.run->InputFileName = platform::PathText(path);
    bench.run->FileName = platform::PathText(path.filename());
    fendrake::ProcessFile(*bench.run);
  }
}

void ReadFiles(benchmark::State& state, const CorpusFiles& files) {
  platform::KeepLargeBuffersForReuse();  // as the console does
  fendrake::SetEngineDialect(fendrake::kDialectSqlServer2005);
  if (files.Paths.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) ReadAll(files);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.Bytes));
}

void BM_ReadCorpus(benchmark::State& state) { ReadFiles(state, ScriptsUnder(BenchCorpusFolder() / "tsql2005")); }
BENCHMARK(BM_ReadCorpus)->Unit(benchmark::kMillisecond);

// One long procedure alone (478 KB, hundreds of dynamic statements): what
// a cost per batch or per statement does to a single large batch.
void BM_ReadBlitz(benchmark::State& state) {
  CorpusFiles files;
  const fs::path path = BenchCorpusFolder() / "tsql2005" / "first-responder-kit" / "sp_Blitz.sql";
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    files.Paths.push_back(path);
    files.Bytes = static_cast<size_t>(fs::file_size(path, ec));
  }
  ReadFiles(state, files);
}
BENCHMARK(BM_ReadBlitz)->Unit(benchmark::kMillisecond);

}  // namespace
