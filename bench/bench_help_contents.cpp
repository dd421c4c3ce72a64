// The help contents of a large run: the sitemap of the standard groups and
// the HTML contents page made from it.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/run/help/HTMLContentsPage.h"
#include "engine/run/help/HelpContents.h"
#include "fendrake/HTMLGenerator.h"

namespace {

using fendrake::TOCDataGroup;
using fendrake::TOCSections;
using platform::T;
using platform::Text;

// Twelve sections with eight categories each; every object is filed under
// its section and one category.
struct Contents {
  explicit Contents(int objects) {
    for (int s = 0; s < 12; ++s) {
      const Text section = T("Section ") + platform::ToText(s);
      sections.Add(section, {}, true, 0);
      for (int c = 0; c < 8; ++c) sections.Add(section + T("__Category ") + platform::ToText(c), {}, true, 0);
    }
    for (int i = 0; i < objects; ++i) {
      const Text section = T("Section ") + platform::ToText(i % 12);
      const Text name = T("dbo.object_") + platform::ToText(objects - i);
      const Text page = T("1_") + platform::ToText(i) + T(".html");
      group.AddDatumToGroup(section, name, page, 1, {}, 0, false);
      group.AddDatumToGroup(section + T("__Category ") + platform::ToText(i % 8), name, page, 1, {}, 0, false);
    }
  }
  TOCSections sections;
  TOCDataGroup group;
};

void BM_Sitemap(benchmark::State& state) {
  Contents contents(static_cast<int>(state.range(0)));
  const auto members = contents.sections.Members();
  for (auto _ : state) {
    benchmark::DoNotOptimize(fendrake::WriteHHCSection(members, contents.group, {}, {}));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sitemap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ContentsPage(benchmark::State& state) {
  Contents contents(static_cast<int>(state.range(0)));
  const std::string sitemap =
      platform::ToUtf8(fendrake::WriteHHCSection(contents.sections.Members(), contents.group, {}, {}));
  fendrake::HTMLGenerator generator;
  for (auto _ : state) {
    std::ostringstream page;
    fendrake::WriteHTMLContentsPage(generator, std::string_view(sitemap), page);
    benchmark::DoNotOptimize(page.str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContentsPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
