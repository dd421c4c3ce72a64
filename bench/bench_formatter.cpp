// The page writers call the formatter once per column, parameter and link of
// every object; these measure the fragments they call most.
#include <benchmark/benchmark.h>

#include "formatter/General.h"

namespace {

using platform::T;
using platform::Text;

void BM_ColumnRows(benchmark::State& state) {
  vossary::General general(std::make_shared<vossary::SharedCaptions>());
  const Text name = T("CustomerAddressLine1");
  const Text type = T("nvarchar(120)");
  const Text defaultValue = T("''");
  const Text description = T("First line of the customer's postal address.");
  // The page buffer is reused so that the figure is the formatter's, not the
  // allocator's cost of growing a fresh 130 KB text every time.
  Text page;
  for (auto _ : state) {
    page.clear();
    for (int i = 0; i < 100; ++i) {
      general.Column().TSQLRow(name, type, i % 2 == 0, defaultValue, description, i == 0, 1, 1,
                               page);
    }
    benchmark::DoNotOptimize(page);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ColumnRows);

void BM_LinkList(benchmark::State& state) {
  vossary::General general(std::make_shared<vossary::SharedCaptions>());
  const Text href = T("<a href='1_42.html'>dbo.usp_GetCustomerOrders</a>");
  const Text description = T("Returns the orders of one customer.");
  for (auto _ : state) {
    Text page = general.Link().Title(T("Called procedures"), T(""));
    page += general.Link().Header(T("Name"), false);
    for (int i = 0; i < 50; ++i) general.Link().Row(href, description, page);
    page += general.Link().Footer();
    benchmark::DoNotOptimize(page);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_LinkList);

void BM_PropertySheet(benchmark::State& state) {
  vossary::General general(std::make_shared<vossary::SharedCaptions>());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        general.Properties().TSQLProcedure(true, false, true, false, true, false, true));
  }
}
BENCHMARK(BM_PropertySheet);

void BM_LoadGeneralSection(benchmark::State& state) {
  vossary::CaptionList section;
  for (int i = 0; i < 60; ++i) section.Add(T("Key ") + platform::ToText(i), T("Value"));
  section.Add(T("Yes"), T("Ja"));
  section.Add(T("Description"), T("Beschreibung"));
  vossary::General general(std::make_shared<vossary::SharedCaptions>());
  for (auto _ : state) general.Load(section, T("general"));
}
BENCHMARK(BM_LoadGeneralSection);

}  // namespace
