// The scanners over 10 MB of real procedure text (the first-responder-kit
// procedures, repeated): masking and unmasking the whole text, and walking
// every batch from left to right expression by expression as the parsers do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchCorpus.h"
#include "engine/analysis/text/CommentQuotes.h"
#include "engine/support/Batches.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/Masking.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using platform::T;
using platform::Text;
using platform::TextView;

// A lower bound of 10,485,760 characters: the corpus grows by whole rounds of the files and is not
// cut.
constexpr size_t kTargetCharacters = 10u * 1024u * 1024u;

struct Corpus {
  // Read by the masking benchmarks, which work on the whole text at once.
  Text text;                  // the files one after another, repeated
  // Read by the expression walk, which takes one batch at a time.
  std::vector<Text> batches;  // the same text cut into batches
};

// Keeps the scanners' log lines out of the user's log folder.
void SendLogToTemporaryFolder() {
  // The static's initializer runs once per process, so repeated calls of the benchmark do not set
  // up the log again.
  static const bool done = [] {
    const fs::path folder = fs::temp_directory_path() / "cartalune-bench-scanners";
    fs::create_directories(folder);
    fendrake::EngineLog().Reset();
    fendrake::EngineLog().SetFolder(folder);
    return true;
  }();
  (void)done;
}

// Looks only at the folder itself, not below it. A missing folder gives an empty list, which the
// benchmarks end up reporting as a corpus not found.
std::vector<Text> ReadProcedures() {
  std::vector<Text> files;
  const fs::path folder = BenchCorpusFolder() / "tsql2005" / "first-responder-kit";
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".sql") {
      // The leading line break keeps a file's first line from running on from the last line of the
      // file before it once they are joined.
      files.push_back(T(" \r\n") + platform::ReadTextFile(entry.path()).value_or(Text()));
    }
  }
  return files;
}

// Loads on the first call and hands the same corpus to every benchmark after it. The callers fetch
// it before their timed loops, so reading and splitting are not measured.
const Corpus& LoadCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    const std::vector<Text> files = ReadProcedures();
    size_t total = 0;
    for (const Text& file : files) total += file.size();
    // Without this return the loop below would never end, since adding no files, or empty ones,
    // never brings the text to its target.
    if (total == 0) return c;
    fendrake::SetEngineDialect(fendrake::kDialectSqlServer2005);
    // Tested only between rounds: files of 3,000,000 characters together would be added four
    // times, giving 12,000,000.
    while (c.text.size() < kTargetCharacters) {
      for (const Text& file : files) {
        c.text += file;
        fendrake::Batches split;
        split.Split(file, T("bench.sql"));
        // The batch text is copied because the splitter that holds the batches goes away at the
        // end of this round.
        for (const auto& batch : split.Items()) c.batches.push_back(platform::Text(batch->SQL));
      }
    }
    // The dialect is a global setting. The split needs 2005, and the benchmarks that use the
    // corpus then run under 2000.
    fendrake::SetEngineDialect(fendrake::kDialectSqlServer2000);
    return c;
  }();
  return corpus;
}

// Blanks, commas, semicolons and comparison signs separate expressions, so the walk steps over
// them without calling the scanner or counting them.
bool CannotStartExpression(char32_t c) { return TextView(U" \r\n\t,;=<>!").find(c) != TextView::npos; }

// Walks one batch expression by expression; returns how many it read.
size_t WalkExpressions(TextView batch) {
  size_t count = 0;
  size_t at = 0;
  while (at < batch.size()) {
    if (CannotStartExpression(batch[at])) {
      ++at;
      continue;
    }
    const size_t length = fendrake::GetExpressionLength(batch.substr(at), T("bench"));
    // A length of zero still moves on by one character, otherwise the walk would stay at the same
    // place for ever. Such a step counts as an expression too.
    at += length > 0 ? length : 1;
    ++count;
  }
  return count;
}

void BM_MaskDashesAndQuotes(benchmark::State& state) {
  const Corpus& corpus = LoadCorpus();
  if (corpus.text.empty()) return state.SkipWithError("corpus not found");
  for (auto _ : state) benchmark::DoNotOptimize(fendrake::MaskDashesAndQuotes(corpus.text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.text.size()));
}
BENCHMARK(BM_MaskDashesAndQuotes)->Unit(benchmark::kMillisecond);

void BM_MaskCommentsAndSingleQuotes(benchmark::State& state) {
  const Corpus& corpus = LoadCorpus();
  if (corpus.text.empty()) return state.SkipWithError("corpus not found");
  for (auto _ : state) benchmark::DoNotOptimize(fendrake::MaskCommentsAndSingleQuotes(corpus.text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.text.size()));
}
BENCHMARK(BM_MaskCommentsAndSingleQuotes)->Unit(benchmark::kMillisecond);

void BM_UnmaskText(benchmark::State& state) {
  const Corpus& corpus = LoadCorpus();
  if (corpus.text.empty()) return state.SkipWithError("corpus not found");
  // Three maskings are laid over each other before the loop, so only the unmasking is timed. The
  // rate below is taken from the masked text, the input actually read.
  const Text masked = fendrake::MaskBrackets(fendrake::MaskBlockCommentsAndQuotes(fendrake::MaskDashes(corpus.text)));
  for (auto _ : state) benchmark::DoNotOptimize(fendrake::UnmaskText(masked));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * masked.size()));
}
BENCHMARK(BM_UnmaskText)->Unit(benchmark::kMillisecond);

// Hostile shapes for the comment-quote masking, each one line without a
// break, of the given length: dashes (every "--" opens a line comment
// again) and dashes between quotes. Time must grow with the length, not
// its square.
void BM_HideQuotesInCommentsOneLine(benchmark::State& state) {
  // The second shape is six characters long, so a wanted length of 16,384 takes 2,731 copies and
  // comes to 16,386 characters. The dashes alone meet it exactly.
  const TextView unit = state.range(0) == 0 ? TextView(U"--") : TextView(U"'--'--");
  const size_t length = static_cast<size_t>(state.range(1));
  Text line;
  while (line.size() < length) line += unit;
  for (auto _ : state) {
    // The masking changes its argument in place, so each iteration needs an unmasked copy. The
    // copying is part of the time.
    Text text = line;
    fendrake::HideQuotesInComments(text);
    benchmark::DoNotOptimize(text);
  }
  state.SetComplexityN(static_cast<int64_t>(length));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(BM_HideQuotesInCommentsOneLine)
    ->ArgsProduct({{0, 1}, {16 << 10, 64 << 10, 256 << 10}})
    ->Unit(benchmark::kMillisecond);

void BM_GetExpressionWalk(benchmark::State& state) {
  const Corpus& corpus = LoadCorpus();
  if (corpus.batches.empty()) return state.SkipWithError("corpus not found");
  SendLogToTemporaryFolder();
  size_t characters = 0;
  for (const Text& batch : corpus.batches) characters += batch.size();
  // Adds up over all iterations, so the rate counter below needs no multiplying by their number.
  size_t expressions = 0;
  for (auto _ : state) {
    for (const Text& batch : corpus.batches) expressions += WalkExpressions(batch);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * characters));
  state.counters["expressions/s"] = benchmark::Counter(static_cast<double>(expressions), benchmark::Counter::kIsRate);
  // Counts the batches of every round, so a file repeated in the corpus is counted each time.
  state.counters["batches"] = static_cast<double>(corpus.batches.size());
}
BENCHMARK(BM_GetExpressionWalk)->Unit(benchmark::kMillisecond);

}  // namespace
