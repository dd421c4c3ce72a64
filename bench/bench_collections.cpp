// Adding and looking up 200,000 members of a keyed collection, with plain
// and with hexadecimal (case-sensitive) keys.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/model/DocumentedObject.h"
#include "engine/model/KeyedCollection.h"

namespace {

using fendrake::Text;

// Times adding to and querying a keyed collection through two shared routines, whose flags tell
// the five registered cases apart. Add builds a new collection in each iteration, so its
// construction and destruction are timed too; LookUp fills one beforehand and times the queries
// alone. Both take their names from the same generator, called before timing starts.
struct BenchObject : fendrake::DocumentedObject {};
struct BenchPolicy : fendrake::KeyedDefaults<BenchObject> {
  static constexpr bool kOwnerRetry = true;
};
using BenchCollection = fendrake::KeyedCollection<BenchObject, BenchPolicy>;

constexpr int kMembers = 200000;

std::vector<Text> Names() {
  std::vector<Text> names;
  names.reserve(kMembers);
  // The numbers make the names distinct, [dbo].[Object_0] to [dbo].[Object_199999], so no Add
  // meets a duplicate.
  for (int i = 0; i < kMembers; ++i) names.push_back(platform::T("[dbo].[Object_") + platform::ToText(i) + U"]");
  return names;
}

void Add(benchmark::State& state, bool caseSensitive) {
  const auto names = Names();
  for (auto _ : state) {
    BenchCollection collection;
    // Set while the collection is still empty, so that one setting holds for all its keys.
    collection.SetCaseSensitive(caseSensitive);
    for (const auto& name : names) collection.Add(name, {});
    benchmark::DoNotOptimize(collection.Count());
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}

// Hits by the stored name, then misses that go through the owner retry
// (two look-ups each).
void LookUp(benchmark::State& state, bool caseSensitive, bool hits) {
  const auto names = Names();
  BenchCollection collection;
  collection.SetCaseSensitive(caseSensitive);
  for (const auto& name : names) collection.Add(name, {});
  const Text missing = platform::T("Object_missing");
  for (auto _ : state) {
    int found = 0;
    // When hits is false, the names only set the number of calls; the text asked for stays the
    // same.
    for (const auto& name : names) found += collection.Exists(hits ? platform::TextView(name) : missing, true) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  // Calls are counted, so a miss and its retry make one item.
  state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_Add200k(benchmark::State& state) { Add(state, false); }
void BM_Add200kHexKeys(benchmark::State& state) { Add(state, true); }
void BM_LookUp200k(benchmark::State& state) { LookUp(state, false, true); }
void BM_LookUp200kHexKeys(benchmark::State& state) { LookUp(state, true, true); }
void BM_Miss200kWithOwnerRetry(benchmark::State& state) { LookUp(state, false, false); }

BENCHMARK(BM_Add200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add200kHexKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUp200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUp200kHexKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Miss200kWithOwnerRetry)->Unit(benchmark::kMillisecond);

}  // namespace
