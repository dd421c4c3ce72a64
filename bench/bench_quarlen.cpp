// The PDF writer's book of a large run: 5,000 pages read, rewritten and
// joined in contents order (weasyprint's rendering is not part of it); the
// PDF of a smaller book rendered by weasyprint, whole in one process and in
// parts side by side; and the PDF of one source page holding a literal of
// 20,000 to 80,000 characters without a blank, of one page named by a
// name of 2,500 to 10,000 characters, and of one source page of 2,500 to
// 10,000 coloured lines (the time must grow as N; about five seconds of it
// start the renderer).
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

fs::path ScratchFolder() {
  const fs::path folder = fs::temp_directory_path() / ("cartalune-bench-quarlen-" + std::to_string(getpid()));
  fs::create_directories(folder);
  return folder;
}

fs::path WriteFolder(int pages) {
  const fs::path folder = ScratchFolder();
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

quarlen::RenderTools BuiltRenderTools() {
  quarlen::RenderTools tools = quarlen::InstalledRenderTools();
  tools.InstallationFolder = CARTALUNE_PROGRAM_DIR;
  tools.Script = tools.InstallationFolder / "quarlen_render.py";
  return tools;
}

// Renders bench.xml of the folder into bench.pdf once per iteration.
void Render(benchmark::State& state, const fs::path& folder, const quarlen::RenderTools& tools) {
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
}

// The contents of a book of the one page 1_1.html, under `name` (plain
// text: no quote or markup).
void WriteOneEntryContents(const fs::path& folder, const std::string& name) {
  std::ofstream(folder / "bench.xml") << "<Brevamark><Settings><Name>Bench</Name></Settings><toc><content><Entry name='"
                                      << name << "' file='1_1.html'/></content></toc></Brevamark>";
}

// Arguments: the pages, and 1 for one part or 0 for two parts per core.
// The peak memory of the renderer's processes shows in /usr/bin/time -v.
void BM_QuarlenPdf(benchmark::State& state) {
  quarlen::RenderTools tools = BuiltRenderTools();
  if (tools.Python.empty()) {
    state.SkipWithError("weasyprint is not installed");
    return;
  }
  if (state.range(1) == 1) tools.Cut.Parts = 1;
  const fs::path folder = WriteFolder(static_cast<int>(state.range(0)));
  Render(state, folder, tools);
  state.counters["parts"] = static_cast<double>(tools.Cut.Parts);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fs::remove_all(folder);
}
BENCHMARK(BM_QuarlenPdf)->Args({300, 1})->Args({300, 0})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

// A source page as the documentation writes it, holding one INSERT of an
// image literal of `digits` hexadecimal digits (as sample databases hold
// them), or, with `named`, a procedure of a name that long.
fs::path WriteLongRunFolder(int digits, bool named) {
  const fs::path folder = ScratchFolder();
  std::string run = named ? "p" : "0x";
  for (int k = 0; static_cast<int>(run.size()) < digits + (named ? 0 : 2); ++k) {
    run += named ? static_cast<char>('a' + k % 26) : "0123456789ABCDEF"[k % 16];
  }
  const std::string title = named ? "dbo." + run : "Photos";
  std::ofstream(folder / "1_1.html")
      << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body><h1 class=\"clsObjectName\">" << title
      << "</h1><table border=\"0\" summary=''><tr><td class='clsSource'> <br/>"
      << (named ? "CREATE PROCEDURE dbo." + run + " AS SELECT 1" : "INSERT INTO Photos VALUES (1, " + run + ")")
      << " <br/></td></tr></table></body></html>\n";
  WriteOneEntryContents(folder, title);
  return folder;
}

// Arguments: the characters of the run, and 1 for a name (else a literal).
void BM_QuarlenLongRun(benchmark::State& state) {
  const quarlen::RenderTools tools = BuiltRenderTools();
  if (tools.Python.empty()) {
    state.SkipWithError("weasyprint is not installed");
    return;
  }
  const fs::path folder = WriteLongRunFolder(static_cast<int>(state.range(0)), state.range(1) == 1);
  Render(state, folder, tools);
  fs::remove_all(folder);
}
BENCHMARK(BM_QuarlenLongRun)
    ->Args({20000, 0})
    ->Args({40000, 0})
    ->Args({80000, 0})
    ->Args({2500, 1})
    ->Args({5000, 1})
    ->Args({10000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// A source page of `lines` lines as the documentation writes a long
// procedure's: one table cell, keywords and literals in their colours,
// every tenth line a list of short literals.
fs::path WriteSourceFolder(int lines) {
  const fs::path folder = ScratchFolder();
  std::ofstream page(folder / "1_1.html");
  page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body><h1 class=\"clsObjectName\">"
          "dbo.checks - Source code</h1><table border=\"0\" summary=\"\"><tr><td class=\"clsSource\"> <br>";
  for (int n = 0; n < lines; ++n) {
    page << "&nbsp;&nbsp;&nbsp;&nbsp;";
    if (n % 10 == 9) {
      page << "<font color=\"blue\">WHERE</font> wait_type <font color=\"blue\">IN</font> (";
      for (int k = 0; k < 8; ++k) page << (k ? "," : "") << "<font color=\"red\">'LCK_M_" << k << "'</font>";
      page << ") <br>";
    } else {
      page << "<font color=\"blue\">INSERT</font> #Checks (CheckID, Priority, Finding) <font color=\"blue\">"
              "VALUES</font> (" << n << ", 200, <font color=\"red\">'Check number " << n << "'</font>); <br>";
    }
  }
  page << "</td></tr></table></body></html>\n";
  WriteOneEntryContents(folder, "dbo.checks");
  return folder;
}

// Argument: the lines of the source.
void BM_QuarlenSourcePage(benchmark::State& state) {
  const quarlen::RenderTools tools = BuiltRenderTools();
  if (tools.Python.empty()) {
    state.SkipWithError("weasyprint is not installed");
    return;
  }
  const fs::path folder = WriteSourceFolder(static_cast<int>(state.range(0)));
  Render(state, folder, tools);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fs::remove_all(folder);
}
BENCHMARK(BM_QuarlenSourcePage)->Arg(2500)->Arg(5000)->Arg(10000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
