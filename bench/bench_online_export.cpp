// Scripting a database of 5,000 objects (1,000 tables with columns and keys,
// 1,000 views, 2,000 procedures (half encrypted, with dependencies), 500
// functions, 500 encrypted triggers) from the in-memory catalogue into a private
// folder: the exporter's own cost, without a server's.
#include <benchmark/benchmark.h>

#include "engine/run/online/TSQLExport.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "tests/engine/run/online/FakeCatalogue.h"

namespace {

using fendrake::CatalogueKind;
using platform::T;

// The lambda fills the static catalogue on the first call, and later calls return the same object.
// The benchmark calls this before its timed loop, so building the 5,000 objects is not measured.
fendrake::testing::FakeCatalogue& Database() {
  static fendrake::testing::FakeCatalogue db = [] {
    fendrake::testing::FakeCatalogue made;
    for (int i = 0; i < 1000; ++i) {
      const std::string n = std::to_string(i);
      auto& table = made.Add(CatalogueKind::Table, "dbo", ("t" + n).c_str());
      for (int c = 0; c < 8; ++c) {
        fendrake::CatalogueColumn column;
        column.Name = T("col" + std::to_string(c));
        // Columns alternate, so col0, col2, col4 and col6 are int and the odd ones varchar. The
        // key below is on col0, an int.
        column.Type = c % 2 ? U"varchar" : U"int";
        column.Length = U"40";
        table.Columns.push_back(column);
      }
      table.Keys = {{T("PK_t" + n), true, false, true, {U"col0"}}};
      table.Permissions = {{U"GRANT", U"SELECT", U"public"}};
      made.Add(CatalogueKind::View, "dbo", ("v" + n).c_str(), T("create view dbo.v" + n + " as select * from dbo.t" + n));
      for (int k = 0; k < 2; ++k) {
        const std::string p = n + "_" + std::to_string(k);
        // The first of each pair is encrypted: for i = 7, p7_0 is and p7_1 is not. Both get a
        // source text all the same.
        const bool encrypted = k == 0;
        auto& proc = made.Add(CatalogueKind::Procedure, "dbo", ("p" + p).c_str(),
                              T("create procedure dbo.p" + p + " @a int as select col0 from dbo.t" + n), encrypted);
        proc.Parameters = {{U"@a", U"int", U"10", false}, {U"@s", U"varchar", U"50", true}};
        proc.Dependencies = {{U"U", T("t" + n), U"dbo"}, {U"P", T("p" + n + "_1"), U"dbo"}};
      }
      if (i % 2 == 0) {
        // Even numbers give a trigger with an empty text on their own table (tr8 on t8), odd ones
        // a function, so 1,000 rounds make 500 of each.
        auto& trigger = made.Add(CatalogueKind::Trigger, "dbo", ("tr" + n).c_str(), {}, true);
        trigger.Object.ParentOwner = U"dbo";
        trigger.Object.ParentName = T("t" + n);
        trigger.Object.OnInsert = true;
      } else {
        made.Add(CatalogueKind::Function, "dbo", ("f" + n).c_str(),
                 T("create function dbo.f" + n + "() returns int as begin return 1 end"));
      }
    }
    return made;
  }();
  return db;
}

void BM_ScriptDatabase5000(benchmark::State& state) {
  auto& db = Database();
  for (auto _ : state) {
    // Each iteration writes into a folder object of its own, and making it is part of the measured
    // time.
    platform::PrivateFolder folder("cartalune-bench-");
    fendrake::TSQLExport().ScriptDatabase(platform::PathText(folder.Path()), U"bench", db);
  }
  // The 5000 is written by hand and must match what Database() adds: 1,000 + 1,000 + 2,000 + 500 +
  // 500.
  state.counters["objects/s"] = benchmark::Counter(5000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptDatabase5000)->Unit(benchmark::kMillisecond);

}  // namespace
