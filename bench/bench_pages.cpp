// The page stage's own work on a large object: the source of the
// AdventureWorks script as one source HTML (plain and coloured), and one
// fill of a page template with many placeholders and that source as one value;
// the source HTML of sp_Blitz and of that script made afresh with the
// installation's colour lists;
// the page of a trigger that reads and changes many tables of the run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "BenchCorpus.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/run/pages/SourcePage.h"
#include "engine/run/pages/TriggerPage.h"
#include "engine/support/ColorTables.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/LargeBuffers.h"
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

// The source HTML made afresh each time (the run keeps the last one made
// for the next object showing the same source), coloured with the
// installation's lists and their SQL Server 2005 additions, as a run of
// that dialect loads them: sp_Blitz is the largest source of the corpus.
void LoadInstallationTables() {
  const std::filesystem::path install = std::filesystem::path(CARTALUNE_SOURCE_DIR) / "install";
  using Kind = fendrake::ColorTableKind;
  for (Kind kind : {Kind::Keywords, Kind::Procedures, Kind::SetOptions, Kind::GlobalVariables, Kind::SystemObjects}) {
    const std::string name = platform::ToUtf8(fendrake::ColorTableFileName(kind));
    fendrake::ColorTable(kind).SetAttributeString(platform::ReadTextFile(install / name).value_or(Text()));
    fendrake::ColorTable(kind).AppendAttributeString(
        platform::ReadTextFile(install / "Templates" / "Color" / "SQL2005" / name).value_or(Text()));
  }
}

void BM_SourceHtmlMadeAfresh(benchmark::State& state, const char* folder, const char* file) {
  const Text source = platform::ReadTextFile(BenchCorpusFolder() / "tsql2005" / folder / file).value_or(Text());
  if (source.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  LoadInstallationTables();
  // As the console does: the run's large buffers are reused rather than
  // mapped afresh each (this stays so for the later shapes of the program).
  platform::KeepLargeBuffersForReuse();
  fendrake::HTMLGenerator generator;
  generator.SetColorize(true);
  for (auto _ : state) {
    generator.Context().SourceHtml = fendrake::SourceHtmlMemo();
    fendrake::SourcePageRequest request;
    request.Source = source;
    request.Name = T("source");
    benchmark::DoNotOptimize(fendrake::WriteSourceCode(generator, request));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  fendrake::ResetColorTables();
}
BENCHMARK_CAPTURE(BM_SourceHtmlMadeAfresh, instawdb, "adventureworks", "instawdb.sql")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SourceHtmlMadeAfresh, sp_Blitz, "first-responder-kit", "sp_Blitz.sql")
    ->Unit(benchmark::kMillisecond);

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

// Every part of the trigger page, with the object lookups of its data
// access sections against the run's tables.
const char32_t kTriggerTemplate[] =
    U"<html><head><title>##spTemplate</title></head><body>##TemplateHeader ##TopMenu ##divOutputType"
    U"<h1>##spTemplate</h1><p>##TemplateObjectType</p>##TemplateOverride<p>##TemplateDesc</p>"
    U"<p>##TemplateRefObject ##TemplateOnTable</p>##TemplateSummary ##TemplateProperties ##TemplateParameters"
    U"##TemplateParameterDescription ##TemplateReturnValues ##TemplateResultSet ##TemplateDataManipulation"
    U"##TemplateProcs ##TemplateFunctions ##TemplateErrors ##TemplatePermissions ##TemplateFilename"
    U"##BottomMenu<p>##TemplateCopy</p></body></html>";

void BM_TriggerPage(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("cartalune-bench-trigger-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fendrake::HTMLGenerator generator;
  fendrake::RunContext& run = generator.Context();
  generator.Settings().HTMLOutput = true;
  generator.Settings().DestinationPath = platform::PathText(folder);
  run.Templates.Trigger = kTriggerTemplate;
  auto& current = run.Model.Current;
  current.DocumentedTables->Add(T("dbo.Orders"), T("The orders."), true, 1);
  fendrake::TriggerDetailPtr trigger = current.DocumentedTriggers->Add(T("dbo.trOrders"), T("Keeps totals."));
  trigger->TableName = T("dbo.Orders");
  trigger->TriggerType = fendrake::kTriggerAfter;
  trigger->Insert = trigger->Update = trigger->ChangesData = true;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const Text name = T("dbo.t") + platform::ToText(i);
    current.DocumentedTables->Add(name, T("A table."), true, 1);
    trigger->DataSources()->Add(name, T(""));
    if (i % 4 == 0) trigger->DataModifications()->Add(name, T(""));
  }
  for (auto _ : state) {
    fendrake::WriteTriggerHTML(generator, trigger->Name, trigger->HTMLFileName(), false, *trigger);
  }
  state.SetItemsProcessed(state.iterations());
  fs::remove_all(folder);
}
BENCHMARK(BM_TriggerPage)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
