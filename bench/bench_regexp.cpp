// One typical scanner pattern over 10 MB of real SQL, global and
// case-insensitive, as the procedure parser runs it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/BenchCorpus.h"
#include "platform/RegExp.h"
#include "platform/Text.h"

namespace {

// Joins the bytes of every .sql file in the corpus, decodes them once as a single text and repeats
// that until it holds the wanted characters. With no scripts found the result is empty.
platform::Text CorpusSql(size_t wanted) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BenchCorpusFolder())) {
    if (entry.path().extension() != ".sql") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    all += bytes.str();
  }
  platform::Text one = platform::DecodeBytes(all);
  platform::Text text;
  while (!one.empty() && text.size() < wanted) text += one;
  // The last repeat usually overshoots, so the text is cut back to the wanted length.
  text.resize(std::min(text.size(), wanted));
  return text;
}

void BM_CreateProcedureScan(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count.
  static const platform::Text sql = CorpusSql(10u << 20);
  const platform::RegExp re(U"\\bcreate\\s+proc(edure)?\\s+", true, true);
  size_t found = 0;
  for (auto _ : state) {
    // Assigned rather than added up, so the counter shows the matches of one pass.
    found = re.Execute(sql).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sql.size()));
}
BENCHMARK(BM_CreateProcedureScan)->Unit(benchmark::kMillisecond);

}  // namespace
