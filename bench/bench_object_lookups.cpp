// The look-ups every page makes for each name it shows: a run with many
// tables and views, names resolved from the page of an owned object, and
// the validation that links every data source of every procedure.
#include <benchmark/benchmark.h>

#include "engine/model/ProcDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/EngineContext.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/linking/ReferenceValidation.h"
#include "engine/run/RunContext.h"
#include "fendrake/HTMLGenerator.h"

namespace {

using namespace fendrake;
using platform::T;
using platform::Text;

Text TableName(int i) { return T("sales.Table") + platform::ToText(i); }

void FillTables(HTMLGenerator& generator, int count) {
  ObjectCollections& model = generator.Context().Model.Current;
  if (!model.DocumentedTables) model.DocumentedTables = std::make_shared<TableDetails>();
  for (int i = 0; i < count; ++i) model.DocumentedTables->Add(TableName(i), T("a table"), true, 0);
}

void BM_TableHyperLinks(benchmark::State& state) {
  EngineContext::ResetForTests();
  HTMLGenerator generator;
  const int count = static_cast<int>(state.range(0));
  FillTables(generator, count);
  int i = 0;
  for (auto _ : state) {
    // Bare names on a page owned by sales: the qualified candidate is tried first.
    const Text bare = T("Table") + platform::ToText(i++ % (count * 2));
    benchmark::DoNotOptimize(GetTableViewHyperLink(generator, bare, T("sales"), nullptr, nullptr));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableHyperLinks)->Arg(1000)->Arg(100000);

void BM_ValidateDataSources(benchmark::State& state) {
  EngineContext::ResetForTests();
  HTMLGenerator generator;
  const int tables = 20000;
  FillTables(generator, tables);
  ProcDetails& procs = *generator.Context().Model.Current.DocumentedProcedures;
  const int procCount = static_cast<int>(state.range(0));
  for (int p = 0; p < procCount; ++p) {
    auto proc = procs.Add(T("sales.Proc") + platform::ToText(p), T(""));
    for (int s = 0; s < 10; ++s) proc->DataSources()->Add(T("Table") + platform::ToText((p * 10 + s) % tables), T(""));
  }
  for (auto _ : state) ValidateDataSource(generator, procs, true);
  state.SetItemsProcessed(state.iterations() * procCount * 10);
}
BENCHMARK(BM_ValidateDataSources)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
