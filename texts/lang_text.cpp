/*
 * Looks up an interface text by numeric id with a bisection over kCatalogue, whose strictly rising
 * id order is checked while compiling.
 */
#include "texts/lang_text.h"
#include "texts/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

constexpr bool IdsStrictlyAscending() {
  for (std::size_t i = 1; i < std::size(kCatalogue); ++i)
    if (kCatalogue[i - 1].id >= kCatalogue[i].id) return false;
  return true;
}
static_assert(IdsStrictlyAscending(), "catalogue ids must be sorted and unique");

}  // namespace

std::string LangText(int language, int id) {
  const auto* end = std::end(kCatalogue);
  const auto* it =
      std::lower_bound(std::begin(kCatalogue), end, id, [](const CatalogueEntry& e, int key) { return e.id < key; });
  // lower_bound gives the first entry not below `id`, so an absent id lands on a larger one.
  if (it == end || it->id != id) return {};
  return std::string(language == 0 ? it->russian : it->english);
}
