#include "texts/catalogue.h"
#include "texts/lang_text.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Looks up every entry of the catalogue in one language per iteration.
void BM_LangTextEveryId(benchmark::State& state) {
  const int language = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::size_t total = 0;
    for (const CatalogueEntry& e : kCatalogue) total += LangText(language, e.id).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kCatalogue)));
}
BENCHMARK(BM_LangTextEveryId)->Arg(0)->Arg(1)->ArgNames({"english"});

// Every entry in both languages per iteration, as a window that re-reads all its texts.
void BM_LangTextEveryIdBothLanguages(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t total = 0;
    for (const CatalogueEntry& e : kCatalogue) {
      total += LangText(0, e.id).size();
      total += LangText(1, e.id).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(std::size(kCatalogue)));
}
BENCHMARK(BM_LangTextEveryIdBothLanguages);

// A miss: ids without an entry cost a search and an empty string.
void BM_LangTextMissingId(benchmark::State& state) {
  int id = 395;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LangText(1, id));
    id ^= 945 ^ 395;
  }
}
BENCHMARK(BM_LangTextMissingId);

}  // namespace
