// The report reader: one generated report definition file whose data sets
// are each bound to a table and a report parameter; time per data set must
// not grow with their number (compare the two sizes).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/model/ReportDetails.h"
#include "engine/run/source/ReportFileReader.h"
#include "engine/support/EngineDialect.h"

namespace {

using namespace fendrake;
using platform::T;

// The number goes into the set's name, its query and its parameter, so no two data sets are alike:
// set 3 is Set3, filters on kind = 3 and binds @p3.
std::string DataSet(int64_t i) {
  const std::string n = std::to_string(i);
  return "<DataSet Name=\"Set" + n + "\"><Query><CommandText>SELECT id, name, total FROM dbo.orders WHERE kind = " +
         n + "</CommandText><QueryParameters><QueryParameter Name=\"@p" + n +
         "\"><doc:PD>=Kind</doc:PD></QueryParameter></QueryParameters></Query><Fields>" +
         "<Field Name=\"id\"/><Field Name=\"name\"/><Field Name=\"total\"><doc:RS>=Sum</doc:RS></Field></Fields>" +
         "</DataSet>\n";
}

// One loop grows three separate strings, because the data sets, the parameters and the body items
// belong to different sections of the report and are joined only at the end.
std::string Report(int64_t count) {
  std::string sets;
  std::string items;
  std::string parameters;
  for (int64_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    sets += DataSet(i);
    items += "<Table Name=\"Table" + n + "\"><DataSetName>Set" + n + "</DataSetName></Table>\n";
    // Every tenth data set also feeds the valid values of a report parameter, so 500 sets give 50
    // parameters and 2,000 give 200, and their share stays the same at both sizes.
    if (i % 10 == 0) {
      parameters += "<ReportParameter Name=\"P" + n + "\"><DataType>String</DataType><ValidValues><DataSetReference>" +
                    "<DataSetName>Set" + n + "</DataSetName></DataSetReference></ValidValues></ReportParameter>\n";
    }
  }
  // The doc prefix has to be declared here, since the elements made by DataSet() use it.
  return "<?xml version=\"1.0\"?>\n<Report xmlns=\"http://schemas.microsoft.com/sqlserver/reporting/2008/01/"
         "reportdefinition\" xmlns:doc=\"http://www.veltrane.com/schemas/microsoft/rdl\">\n<DataSets>\n" +
         sets + "</DataSets>\n<ReportParameters>\n" + parameters + "</ReportParameters>\n<Body><ReportItems>\n" +
         items + "</ReportItems></Body>\n</Report>\n";
}

void BM_ReportDataSets(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  // The size is part of the file name, which keeps the two runs apart. The name without its
  // extension is also the key for finding the report after the loop.
  const auto path = std::filesystem::temp_directory_path() /
                    ("cartalune-bench-report-" + std::to_string(state.range(0)) + ".rdl");
  const std::string text = Report(state.range(0));
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // first read.
  std::ofstream(path, std::ios::binary) << text;
  bench::BenchRun bench("reports");
  bench.run->Settings.ParseRDL = true;
  bench.run->InputFileName = T(path.string());
  for (auto _ : state) {
    // Empties the model left by the previous iteration, so that each read starts from no reports.
    // This clearing is timed too.
    bench.run->Model.Current.ReportDetails->RemoveAll();
    ReadReportFile(*bench.run);
  }
  const auto report = bench.run->Model.Current.ReportDetails->Item(T(path.stem().string()));
  // Checks the report left by the last iteration, so a reader that drops data sets cannot pass as
  // a fast one.
  if (!report || report->Count() != state.range(0)) state.SkipWithError("data sets lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
  std::filesystem::remove(path);
}
// Fits the times of both sizes to a straight line in N, the count given to SetComplexityN.
BENCHMARK(BM_ReportDataSets)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
