// The PDF writer's book of a large run: 5,000 pages read, rewritten and
// joined in contents order (weasyprint's rendering is not part of it); and
// the PDF of a smaller book rendered by weasyprint, whole in one process and
// in parts side by side.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "quarlen/Book.h"
#include "quarlen/PdfRender.h"

namespace {

namespace fs = std::filesystem;

std::string PageText(int i, int pages) {
  const std::string other = std::to_string((i + 1) % pages);
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>p</title><script src=\"doc.js\"></script>"
         "</head><body><div class=\"clsTopMenu\"><a href=\"default.html\">Home</a></div>"
         "<h1 class=\"clsObjectName\" id=\"top\">dbo.procedure_" +
         std::to_string(i) +
         "</h1><p>Calls <a href=\"1_" + other + ".html#top\">dbo.procedure_" + other +
         "</a> and reads <a href=\"https://example.com\">the manual</a>.</p>"
         "<table><tr><td>@id</td><td>int</td><td>The key.</td></tr></table></body></html>\n";
}

fs::path WriteFolder(int pages) {
  const fs::path folder = fs::temp_directory_path() / ("cartalune-bench-quarlen-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::ostringstream xml;
  xml << "<Brevamark><Settings><Name>Bench</Name></Settings><toc><chapter name='Stored procedures'><content>";
  for (int i = 0; i < pages; ++i) {
    const std::string file = "1_" + std::to_string(i) + ".html";
    std::ofstream(folder / file) << PageText(i, pages);
    xml << "<Entry name='dbo.procedure_" << i << "' file='" << file << "'/>";
  }
  xml << "</content></chapter></toc></Brevamark>";
  std::ofstream(folder / "bench.xml") << xml.str();
  return folder;
}

void BM_QuarlenBook(benchmark::State& state) {
  const fs::path folder = WriteFolder(static_cast<int>(state.range(0)));
  std::ostringstream messages;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const quarlen::BookPlan plan = quarlen::PlanBook(folder, "bench.xml", messages);
    bytes = quarlen::RenderBook(plan, folder, "letter", messages).size();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
  fs::remove_all(folder);
}
BENCHMARK(BM_QuarlenBook)->Arg(5000)->Unit(benchmark::kMillisecond);

// Arguments: the pages, and 1 for one part or 0 for two parts per core.
// The peak memory of the renderer's processes shows in /usr/bin/time -v.
void BM_QuarlenPdf(benchmark::State& state) {
  quarlen::RenderTools tools = quarlen::InstalledRenderTools();
  if (tools.Python.empty()) {
    state.SkipWithError("weasyprint is not installed");
    return;
  }
  tools.InstallationFolder = CARTALUNE_PROGRAM_DIR;
  tools.Script = tools.InstallationFolder / "quarlen_render.py";
  if (state.range(1) == 1) tools.Cut.Parts = 1;
  const fs::path folder = WriteFolder(static_cast<int>(state.range(0)));
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  std::ostringstream messages;
  for (auto _ : state) {
    if (quarlen::RunQuarlen({"bench.xml", "bench.pdf", "Letter"}, messages, tools) != 0) {
      state.SkipWithError(messages.str().c_str());
      break;
    }
  }
  fs::current_path(before);
  state.counters["parts"] = static_cast<double>(tools.Cut.Parts);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fs::remove_all(folder);
}
BENCHMARK(BM_QuarlenPdf)->Args({300, 1})->Args({300, 0})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
