// The page stage's own work on a large object: the source of the
// AdventureWorks script as one source HTML (plain and coloured), and one
// fill of a page template with many placeholders and that source as one value.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchCorpus.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/run/pages/SourcePage.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"

namespace {

using platform::T;
using platform::Text;

Text LoadSource() {
  const std::filesystem::path file =
      BenchCorpusFolder() / "tsql2005" / "adventureworks" / "instawdb.sql";
  return platform::ReadTextFile(file).value_or(Text());
}

void SourceHtml(benchmark::State& state, bool colour) {
  const Text source = LoadSource();
  if (source.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  fendrake::HTMLGenerator generator;
  generator.SetColorize(colour);
  for (auto _ : state) {
    fendrake::SourcePageRequest request;
    request.Source = source;
    request.Name = T("instawdb");
    benchmark::DoNotOptimize(fendrake::WriteSourceCode(generator, request));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_SourceHtmlPlain(benchmark::State& state) { SourceHtml(state, false); }
void BM_SourceHtmlColoured(benchmark::State& state) { SourceHtml(state, true); }
BENCHMARK(BM_SourceHtmlPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceHtmlColoured)->Unit(benchmark::kMillisecond);

void BM_FillLargePage(benchmark::State& state) {
  const Text source = LoadSource();
  Text page;
  for (int i = 0; i < 200; ++i) page += T("<p>##TemplateDesc ##TopMenu ##spTemplateTitle ##spTemplate # ## x</p>\r\n");
  page += T("##TemplateLinks");
  fendrake::PagePlaceholders fills;
  fills.Fill(U"##TemplateLinks", source);
  fills.Fill(U"##TemplateDesc", T("A description of the object, a line or two long."));
  fills.Fill(U"##TopMenu", T("menu"), fendrake::PlaceholderMatch::WithCase);
  fills.Fill(U"##spTemplateTitle", T("title"));
  fills.Fill(U"##spTemplate", T("name"));
  for (auto _ : state) benchmark::DoNotOptimize(fills.Apply(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (page.size() + source.size())));
}
BENCHMARK(BM_FillLargePage)->Unit(benchmark::kMillisecond);

}  // namespace
