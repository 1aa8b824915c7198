#pragma once
// The catalogue of interface texts as constant data compiled into the program, sorted by id
// so a lookup is a bisection. The entries themselves lie in catalogue.inc.
#include <cstdint>
#include <string_view>

struct CatalogueEntry {
  int32_t id;
  std::string_view russian;
  std::string_view english;
};

inline constexpr CatalogueEntry kCatalogue[] = {
#include "texts/catalogue.inc"
};
