// The XML output document of a large run: 5,000 procedures in the object
// index, the contents and the "Objects" element, written to a file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/run/RunContext.h"
#include "engine/run/help/XMLOutput.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"

namespace {

using platform::T;
using platform::Text;
namespace fs = std::filesystem;

void Fill(fendrake::HTMLGenerator& generator, int objects, const fs::path& folder) {
  fendrake::RunContext& run = generator.Context();
  generator.Settings().DestinationPath = platform::PathText(folder);
  auto& model = run.Model;
  auto sections = std::make_shared<fendrake::TOCSections>();
  auto group = std::make_shared<fendrake::TOCDataGroup>();
  auto index = std::make_shared<fendrake::TOCData>();
  sections->Add(T("Stored procedures"), {}, true, 0);
  for (int i = 0; i < objects; ++i) {
    const Text name = T("dbo.procedure_") + platform::ToText(objects - i);
    const Text page = T("1_") + platform::ToText(i) + T(".html");
    auto proc = model.Current.DocumentedProcedures->Add(name, T("Returns the rows of one report."));
    group->AddDatumToGroup(T("Stored procedures"), name, page, 1, {}, 0, false);
    index->Add(name, page, T("1_") + platform::ToText(i));
  }
  model.StandardSections = sections;
  model.StandardGroupData = group;
  model.ObjectIndex = index;
  platform::XmlDocument toc;
  toc.LoadXML(U"<toc><chapter name='Stored procedures'><content/></chapter></toc>");
  run.StandardTOC = toc.documentElement();
}

void BM_XMLOutput(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("cartalune-bench-xml-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fendrake::HTMLGenerator generator;
  Fill(generator, static_cast<int>(state.range(0)), folder);
  for (auto _ : state) fendrake::CompileXMLOutput(generator, T("bench.xml"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "bench.xml"));
  fs::remove_all(folder);
}
BENCHMARK(BM_XMLOutput)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
