// Reading a large attribute text: the shape of a project's file list or a
// parser's working list at its biggest.
#include <benchmark/benchmark.h>

#include "fendrake/Attributes.h"

namespace {

platform::Text RecordText(int count) {
  platform::Text text;
  for (int i = 0; i < count; ++i) {
    text += platform::T("dbo.Object") + platform::ToText(i) + platform::T("=value of record ") +
            platform::ToText(i) + platform::T("\r\n");
  }
  return text;
}

void BM_ReadAttributeString(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const platform::Text text = RecordText(count);
  for (auto _ : state) {
    fendrake::Attributes list;
    list.SetAttributeString(text);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadAttributeString)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
