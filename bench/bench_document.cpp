// The whole documentation run, as the console runner drives it (project
// file in, pages and help project out; colouring on, one thread), over
//  - the T-SQL 2005 corpus, and ten copies of it (schemas renamed per copy,
//    every kind of object on) with the XML document off and on,
//  - N copies of sp_Blitz's procedure under other names (N = 1, 4, 16; the
//    time should grow as N),
//  - 20,000 small procedures in one file (and 2,000, 5,000 and 10,000: the
//    time should grow as N), and 5,000, 10,000, 20,000 and 200,000 with the
//    XML document on (about a third more than without it),
//  - one SELECT of 200,000 columns (50,000 to 200,000 with the XML document
//    on as well; --write-inputs: 200,000 and 2,000,000 with it),
//  - one SELECT in derived tables nested 50 to 200 deep (time O(N)) and
//    100,000 deep (past the depth the analysis reads),
//  - 10,000 and 100,000 generic batches "SELECT 1" (time O(N)), and the
//    same counts of batches that each insert one row into a table (a data
//    script as users have them: about 115 bytes a batch),
//  - a data script of 5 MB on one line (--write-inputs: 50 MB),
//  - one procedure of 1,000 to 4,000 chained common table expressions and
//    one of 100 to 400 temporary tables, every kind and the XML document
//    on (their local objects show the procedure's source; the bytes
//    written must grow as N, the counter output_bytes; --write-inputs:
//    1,000, 2,000 and 20,000 CTEs).
// Bytes per second are the source bytes read.
//
// `bench_document --write-inputs FOLDER` writes the same inputs and their
// project files and exits, for runs of the console itself (peak memory:
// `/usr/bin/time -v cartalconsole /F:FOLDER/small.Cartalune`).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BenchCorpus.h"
#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "fendrake/Parser.h"
#include "platform/LargeBuffers.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using platform::T;
using platform::Text;
using platform::TextView;

constexpr int kSmallProcedures = 20000;
constexpr int kManySmallProcedures = 200000;
constexpr int kCorpusCopies = 10;
constexpr int kWideColumns = 200000;
constexpr char kSqlServer2005[] = "3";  // the project file's index of the dialect

fs::path CorpusFolder() { return BenchCorpusFolder() / "tsql2005"; }

// sp_Blitz's procedure from the line after its header through its GO.
std::string BlitzBody() {
  const auto text = platform::ReadTextFile(CorpusFolder() / "first-responder-kit" / "sp_Blitz.sql");
  if (!text) return {};
  const size_t header = text->find(U"ALTER PROCEDURE [dbo].[sp_Blitz]");
  const size_t body = header == Text::npos ? Text::npos : text->find(U'\n', header);
  return body == Text::npos ? std::string() : platform::ToUtf8(TextView(*text).substr(body + 1));
}

std::string BlitzCopies(const std::string& body, int copies) {
  std::string out;
  for (int k = 1; k <= copies; ++k) out += "CREATE PROCEDURE [dbo].[sp_Blitz_" + std::to_string(k) + "]\n" + body + "\n";
  return out;
}

std::string SmallProcedures(int count = kSmallProcedures) {
  std::string out;
  char line[128];
  for (int k = 1; k <= count; ++k) {
    std::snprintf(line, sizeof line, "CREATE PROCEDURE dbo.p%05d @a int AS SELECT aa, bb FROM t%05d WHERE cc = @a\nGO\n", k, k);
    out += line;
  }
  return out;
}

std::string WideSelect(int columns = kWideColumns) {
  std::string out = "CREATE PROCEDURE dbo.wide AS\nSELECT ";
  char column[16];
  for (int k = 1; k <= columns; ++k) {
    std::snprintf(column, sizeof column, k == 1 ? "c%06d" : ", c%06d", k);
    out += column;
  }
  return out + "\nFROM t\nGO\n";
}

// SELECT * FROM (SELECT * FROM (... SELECT * FROM dbo.T) a) a, as code
// generators write it.
std::string NestedDerivedTables(int depth) {
  std::string out = "CREATE PROCEDURE dbo.nested AS\n";
  for (int k = 0; k < depth; ++k) out += "SELECT * FROM (";
  out += "SELECT * FROM dbo.T";
  for (int k = 0; k < depth; ++k) out += ") a";
  return out + "\nGO\n";
}

// A data script written by a tool on one line: INSERT after INSERT, about
// `bytes` long, without a line break until the end.
std::string OneLineDataScript(size_t bytes) {
  std::string out;
  char row[160];
  for (int k = 0; out.size() < bytes; ++k) {
    std::snprintf(row, sizeof row,
                  "INSERT INTO dbo.Orders (OrderID, CustomerName, Amount) VALUES (%d, N'Customer %d', %d.50); ", k, k,
                  k % 1000);
    out += row;
  }
  return out + "\n";
}

// A data script: batches that define nothing, each documented as a generic batch.
std::string GenericBatches(int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += "SELECT 1\nGO\n";
  return out;
}

// A data script as a database's export writes it: one INSERT a batch, each
// documented as a generic batch that changes the one table.
std::string InsertBatches(int count) {
  std::string out;
  for (int k = 1; k <= count; ++k) {
    out += "INSERT INTO dbo.Orders (OrderID, CustomerID, OrderDate, Amount) VALUES (" + std::to_string(k) +
           ", N'C" + std::to_string(10000 + k % 5000) + "', '2006-01-" + std::to_string(10 + k % 19) + "', " +
           std::to_string(k % 900) + ".50)\nGO\n";
  }
  return out;
}

// One procedure whose body defines N common table expressions, each
// reading the one before (as generated reports chain them).
std::string ChainedCTEs(int count) {
  std::string out = "CREATE PROCEDURE dbo.chain AS\nWITH c1 AS (SELECT 1 AS v)\n";
  for (int k = 2; k <= count; ++k) {
    out += ", c" + std::to_string(k) + " AS (SELECT v + 1 AS v FROM c" + std::to_string(k - 1) + ")\n";
  }
  return out + "SELECT v FROM c" + std::to_string(count) + "\nGO\n";
}

// One maintenance procedure that fills and reads N temporary tables.
std::string TemporaryTables(int count) {
  std::string out = "CREATE PROCEDURE dbo.maintain AS\nBEGIN\n";
  for (int k = 1; k <= count; ++k) {
    const std::string table = "#t" + std::to_string(k);
    out += "CREATE TABLE " + table + " (id int, name varchar(50))\nINSERT INTO " + table +
           " SELECT id, name FROM dbo.src WHERE id > " + std::to_string(k) + "\nSELECT id, name FROM " + table + "\n";
  }
  return out + "END\nGO\n";
}

// The corpus's schemas: each copy of the corpus names them apart, so that
// its objects are new objects, not the first copy's again.
constexpr std::array<std::string_view, 6> kCorpusSchemas = {"dbo",        "HumanResources", "Person",
                                                            "Production", "Purchasing",     "Sales"};

bool IsNamePart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '@' || c == '#' || c == '$';
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
  }
  return true;
}

// SQL with each whole word that is one of the corpus's schemas (any case,
// in names and strings alike) followed by `suffix`.
std::string RenamedSchemas(const std::string& sql, const std::string& suffix) {
  std::string out;
  out.reserve(sql.size() + sql.size() / 16);
  size_t k = 0;
  while (k < sql.size()) {
    if (!IsNamePart(sql[k])) {
      out += sql[k++];
      continue;
    }
    size_t end = k;
    while (end < sql.size() && IsNamePart(sql[end])) ++end;
    const std::string_view word(sql.data() + k, end - k);
    out += word;
    for (const std::string_view schema : kCorpusSchemas) {
      if (SameLetters(word, schema)) {
        out += suffix;
        break;
      }
    }
    k = end;
  }
  return out;
}

// `copies` copies of the corpus folder under `folder`/copyK, the schemas of
// the K-th one renamed with the suffix _K.
void WriteCorpusCopies(const fs::path& folder, int copies) {
  for (int k = 1; k <= copies; ++k) {
    const fs::path copy = folder / ("copy" + std::to_string(k));
    for (const auto& entry : fs::recursive_directory_iterator(CorpusFolder())) {
      if (!entry.is_regular_file()) continue;
      const fs::path target = copy / fs::relative(entry.path(), CorpusFolder());
      fs::create_directories(target.parent_path());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const bool sql = entry.path().extension() == ".sql";
      std::ofstream(target, std::ios::binary) << (sql ? RenamedSchemas(bytes, "_" + std::to_string(k)) : bytes);
    }
  }
}

// One case: a folder of sources, its project file and its output folder.
struct Case {
  fs::path Project;
  fs::path Output;
  int64_t Bytes = 0;
};

int64_t SourceBytes(const fs::path& folder) {
  int64_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".sql") bytes += static_cast<int64_t>(entry.file_size());
  }
  return bytes;
}

// Settings a case adds to the common ones.
using ExtraSettings = std::vector<std::pair<const char*, const char*>>;

// Every kind of object and detail documented, beyond the common settings.
const ExtraSettings kEveryKind = {
    {"Generic", "1"},   {"RAISEERROR", "1"}, {"ExtendedProperties", "1"}, {"EMSource", "1"},
    {"Security", "1"},  {"Temp", "1"},       {"TempInToc", "1"},          {"DynSQL", "1"},
    {"IncludeDynSQLExec", "1"},              {"IncludeDynSQLCreate", "1"}};
const ExtraSettings kXmlDocument = {{"XML", "1"}};

ExtraSettings Joined(ExtraSettings a, const ExtraSettings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Case WriteProject(const fs::path& root, const std::string& name, const fs::path& sources, bool generic = false,
                  const ExtraSettings& extra = {}) {
  Case c{root / (name + ".Cartalune"), root / "output" / name, SourceBytes(sources)};
  fs::create_directories(c.Output);
  auto settings = fendrake::NewSettingsList();
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"AllFiles", "1"}, {"Recurse", "1"}, {"SQL", "1"}, {"Procs", "1"}, {"Tables", "1"}, {"Views", "1"},
           {"Functions", "1"}, {"Triggers", "1"}, {"Indicies", "1"}, {"UDT", "1"}, {"Source", "1"},
           {"Colorize", "1"}, {"CHM", "0"}, {"HTMLOutput", "1"}, {"Dialect", kSqlServer2005}}) {
    settings->Add(T(key), T(value));
  }
  if (generic) settings->Add(T("Generic"), T("1"));
  for (const auto& [key, value] : extra) settings->Add(T(key), T(value));
  settings->Add(T("Project"), T(name + ".chm"));
  settings->Add(T("LoadDirectory"), T(sources.string()));
  settings->Add(T("SaveDirectory"), T(c.Output.string()));
  std::string bytes;
  platform::ToWindows1252(fendrake::ProjectFileText(*settings, *fendrake::NewSelectedFilesList()), bytes);
  std::ofstream(c.Project, std::ios::binary) << bytes;
  return c;
}

Case WriteSourceCase(const fs::path& root, const std::string& name, const std::string& sql, bool generic = false,
                     const ExtraSettings& extra = {}) {
  const fs::path folder = root / "sources" / name;
  fs::create_directories(folder);
  std::ofstream(folder / (name + ".sql"), std::ios::binary) << sql;
  return WriteProject(root, name, folder, generic, extra);
}

// The corpus ten times over, every kind on, with or without the XML document
// (both projects read the same copies).
Case WriteCorpusCopiesCase(const fs::path& root, bool xml) {
  const std::string name = "corpus" + std::to_string(kCorpusCopies);
  const fs::path folder = root / "sources" / name;
  if (!fs::exists(folder)) WriteCorpusCopies(folder, kCorpusCopies);
  return WriteProject(root, xml ? name + "-xml" : name, folder, false, xml ? Joined(kEveryKind, kXmlDocument) : kEveryKind);
}

// N small procedures with the XML document on.
Case WriteSmallProceduresXmlCase(const fs::path& root, int count) {
  const std::string name = count == kSmallProcedures ? "small-xml" : "small" + std::to_string(count) + "-xml";
  return WriteSourceCase(root, name, SmallProcedures(count), false, kXmlDocument);
}

// One select of N columns with the XML document on.
Case WriteWideSelectXmlCase(const fs::path& root, int columns) {
  const std::string name = "wide" + std::to_string(columns) + "-xml";
  return WriteSourceCase(root, name, WideSelect(columns), false, kXmlDocument);
}

fs::path ScratchRoot() {
  static const fs::path root = fs::temp_directory_path() / ("cartalune-bench-document-" + std::to_string(::getpid()));
  return root;
}

// The run's settings store and state folder are the scratch folder's, so
// that no user setting changes what is measured and no log piles up.
void UseScratchSettings(const fs::path& root) {
  fs::create_directories(root);
  ::setenv("CARTALUNE_MACHINE_STORE", (root / "machine.store").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
}

void Document(benchmark::State& state, const Case& c) {
  if (c.Bytes == 0) {
    state.SkipWithError("input not found");
    return;
  }
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  for (auto _ : state) {
    std::ostringstream out;
    const int code = console::RunConsole({"/F:" + c.Project.string()}, out, factory);
    if (code != console::kExitOk) {
      state.SkipWithError(("the run failed: " + out.str()).c_str());
      break;
    }
    state.PauseTiming();
    fs::remove_all(c.Output);
    fs::create_directories(c.Output);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * c.Bytes);
}

void BM_DocumentCorpus(benchmark::State& state) {
  static const Case c = WriteProject(ScratchRoot(), "corpus", CorpusFolder());
  Document(state, c);
}
BENCHMARK(BM_DocumentCorpus)->Unit(benchmark::kMillisecond);

// The corpus ten times over, every kind on; the argument: the XML document
// off (0) or on (1). The bytes per second should be the corpus's own.
void BM_DocumentCorpusCopies(benchmark::State& state) {
  const bool xml = state.range(0) != 0;
  static const Case off = WriteCorpusCopiesCase(ScratchRoot(), false);
  static const Case on = WriteCorpusCopiesCase(ScratchRoot(), true);
  Document(state, xml ? on : off);
}
BENCHMARK(BM_DocumentCorpusCopies)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DocumentBlitzCopies(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const std::string body = BlitzBody();
  const Case c = body.empty() ? Case{}
                              : WriteSourceCase(ScratchRoot(), "blitz" + std::to_string(copies), BlitzCopies(body, copies));
  Document(state, c);
  state.SetComplexityN(copies);
}
BENCHMARK(BM_DocumentBlitzCopies)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// 2,000 to 20,000 small procedures: the work per object must not grow with
// their number (time O(N)).
void BM_DocumentSmallProcedures(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Case c = WriteSourceCase(ScratchRoot(), count == kSmallProcedures ? "small" : "small" + std::to_string(count),
                                 SmallProcedures(count));
  Document(state, c);
  state.SetComplexityN(count);
}
BENCHMARK(BM_DocumentSmallProcedures)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(kSmallProcedures)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// 5,000 to 20,000 small procedures with the XML document on: time O(N),
// about a third more than the same count without it (the document must not
// cost what the pages do); and 200,000, for peak memory.
void BM_DocumentSmallProceduresXml(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Case c = WriteSmallProceduresXmlCase(ScratchRoot(), count);
  Document(state, c);
  state.SetComplexityN(count);
}
BENCHMARK(BM_DocumentSmallProceduresXml)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(kSmallProcedures)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DocumentSmallProceduresXml)->Arg(kManySmallProcedures)->Unit(benchmark::kMillisecond);

// One select of N columns: the page's result-set table grows with N, and so
// must the time (complexity fit O(N)).
void BM_DocumentWideSelect(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const Case c = WriteSourceCase(ScratchRoot(), "wide" + std::to_string(columns), WideSelect(columns));
  Document(state, c);
  state.SetComplexityN(columns);
}
BENCHMARK(BM_DocumentWideSelect)
    ->Arg(kWideColumns / 4)
    ->Arg(kWideColumns / 2)
    ->Arg(kWideColumns)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same with the XML document on: the columns go into the object's part
// a few thousand at a time, so neither time nor memory grows faster than N.
void BM_DocumentWideSelectXml(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const Case c = WriteWideSelectXmlCase(ScratchRoot(), columns);
  Document(state, c);
  state.SetComplexityN(columns);
}
BENCHMARK(BM_DocumentWideSelectXml)
    ->Arg(kWideColumns / 4)
    ->Arg(kWideColumns / 2)
    ->Arg(kWideColumns)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Derived tables N deep: each level is read once, so the time grows as N
// (it grew as N^4); 100,000 deep is cut at the analysis's depth bound.
void BM_DocumentNestedDerivedTables(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const Case c = WriteSourceCase(ScratchRoot(), "nest" + std::to_string(depth), NestedDerivedTables(depth));
  Document(state, c);
  state.SetComplexityN(depth);
}
BENCHMARK(BM_DocumentNestedDerivedTables)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DocumentNestedDerivedTables)->Arg(100000)->Unit(benchmark::kMillisecond);

// N generic batches, each "SELECT 1" or one INSERT: time and memory O(N).
void BM_DocumentBatches(benchmark::State& state, const char* name, std::string (*script)(int)) {
  const int count = static_cast<int>(state.range(0));
  const Case c = WriteSourceCase(ScratchRoot(), name + std::to_string(count), script(count), true);
  Document(state, c);
  state.SetComplexityN(count);
}
BENCHMARK_CAPTURE(BM_DocumentBatches, GenericBatches, "batches", GenericBatches)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_DocumentBatches, InsertBatches, "inserts", InsertBatches)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A script of N bytes on one line: time and memory O(N).
void BM_DocumentOneLine(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  const Case c = WriteSourceCase(ScratchRoot(), "oneline" + std::to_string(bytes), OneLineDataScript(bytes), true);
  Document(state, c);
  state.SetComplexityN(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_DocumentOneLine)->Arg(1000000)->Arg(5000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int64_t FolderBytes(const fs::path& folder) {
  int64_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) bytes += static_cast<int64_t>(entry.file_size());
  }
  return bytes;
}

// Each local object of one procedure (CTE or temporary table) shows the
// procedure's source: the output, counted once by output_bytes (and per
// input byte), must grow as N, as must the time.
void BM_DocumentLocalObjects(benchmark::State& state, const char* name, std::string (*script)(int)) {
  const int count = static_cast<int>(state.range(0));
  const Case c = WriteSourceCase(ScratchRoot(), name + std::to_string(count), script(count), false,
                                 Joined(kEveryKind, kXmlDocument));
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  std::ostringstream out;
  if (console::RunConsole({"/F:" + c.Project.string()}, out, factory) != console::kExitOk) {
    state.SkipWithError(("the run failed: " + out.str()).c_str());
    return;
  }
  const int64_t written = FolderBytes(c.Output);
  fs::remove_all(c.Output);
  fs::create_directories(c.Output);
  state.counters["output_bytes"] = static_cast<double>(written);
  state.counters["output_per_input_byte"] = static_cast<double>(written) / static_cast<double>(c.Bytes);
  Document(state, c);
  state.SetComplexityN(count);
}
BENCHMARK_CAPTURE(BM_DocumentLocalObjects, ChainedCTEs, "ctes", ChainedCTEs)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_DocumentLocalObjects, TemporaryTables, "temps", TemporaryTables)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The inputs and projects of every case, and an idle one (a file without
// any object) to measure the process itself against.
int WriteInputs(const fs::path& root) {
  const std::string body = BlitzBody();
  if (body.empty()) {
    std::cerr << "sp_Blitz.sql not found under " << CorpusFolder() << "\n";
    return 1;
  }
  std::vector<std::pair<std::string, Case>> cases = {
      {"corpus", WriteProject(root, "corpus", CorpusFolder())},
      {"corpus10", WriteCorpusCopiesCase(root, false)},
      {"corpus10-xml", WriteCorpusCopiesCase(root, true)},
      {"idle", WriteSourceCase(root, "idle", "SELECT 1\n")},
      {"small", WriteSourceCase(root, "small", SmallProcedures())},
      {"small-xml", WriteSmallProceduresXmlCase(root, kSmallProcedures)},
      {"small200000-xml", WriteSmallProceduresXmlCase(root, kManySmallProcedures)},
      {"wide", WriteSourceCase(root, "wide", WideSelect())},
      {"wide-xml", WriteWideSelectXmlCase(root, kWideColumns)},
      {"wide2000000-xml", WriteWideSelectXmlCase(root, 10 * kWideColumns)},
      {"nest250", WriteSourceCase(root, "nest250", NestedDerivedTables(250))},
      {"nest100000", WriteSourceCase(root, "nest100000", NestedDerivedTables(100000))},
      {"batches100000", WriteSourceCase(root, "batches100000", GenericBatches(100000), true)},
      {"batches1000000", WriteSourceCase(root, "batches1000000", GenericBatches(1000000), true)},
      {"inserts100000", WriteSourceCase(root, "inserts100000", InsertBatches(100000), true)},
      {"oneline", WriteSourceCase(root, "oneline", OneLineDataScript(50000000), true)},
  };
  for (int count : {1000, 2000, 20000}) {
    const std::string name = "ctes" + std::to_string(count);
    cases.push_back({name, WriteSourceCase(root, name, ChainedCTEs(count), false, Joined(kEveryKind, kXmlDocument))});
  }
  for (int count : {100, 200, 400}) {
    const std::string name = "temps" + std::to_string(count);
    cases.push_back(
        {name, WriteSourceCase(root, name, TemporaryTables(count), false, Joined(kEveryKind, kXmlDocument))});
  }
  for (int copies : {1, 4, 16}) {
    const std::string name = "blitz" + std::to_string(copies);
    cases.push_back({name, WriteSourceCase(root, name, BlitzCopies(body, copies))});
  }
  for (const auto& [name, c] : cases) std::cout << c.Project.string() << "\t" << c.Bytes << " bytes\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write-inputs") return WriteInputs(fs::absolute(argv[2]));
  platform::KeepLargeBuffersForReuse();  // as the console does
  UseScratchSettings(ScratchRoot());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(ScratchRoot(), ec);
  return 0;
}
