#include "model/labels.h"

#include <array>
#include <string_view>

std::string LinkOpName(int32_t code) {
  static constexpr std::array<std::string_view, 9> kNames = {"+", "-", "*", "/", "^", "i=", "add ", "rem ", "sim "};
  if (code < 0 || code >= static_cast<int32_t>(kNames.size())) return std::string();
  return std::string(kNames[static_cast<std::size_t>(code)]);
}

std::string VectorParamName(int32_t code) {
  static constexpr std::array<std::string_view, 9> kNames = {"r", "α", "β", "V", "ωα", "ωβ", "W", "Ɛα", "Ɛβ"};
  if (code < 0 || code >= static_cast<int32_t>(kNames.size())) return std::string();
  return std::string(kNames[static_cast<std::size_t>(code)]);
}
