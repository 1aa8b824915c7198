#include "model/param_codes.h"

#include "model/cp1251.h"
#include "texts/program_text.h"

#include <algorithm>
#include <string_view>

namespace {

// Letter tables; a title takes letters from the 1-based position code + 1.
constexpr std::u32string_view kKinematicLetters = U"№Tr α V ω W Ɛ     r α β V ωαωβW ƐαƐβ    ";
constexpr std::u32string_view kLoadLetters = U"N FnMnm J dmdJFyMy ";
constexpr std::u32string_view kDependencyLetters = U"nT№rαβVωωWƐƐXYZL                        ";
constexpr std::u32string_view kReactionLetters = U" T№Rαβxyzs                              ";
static_assert(kKinematicLetters.size() == 40 && kLoadLetters.size() == 19 && kDependencyLetters.size() == 40 &&
              kReactionLetters.size() == 40);

// count letters from the 1-based position; a position before the first counts from the
// first, letters past the end are not there.
std::string Letters(std::u32string_view table, int64_t position, int64_t count) {
  std::string out;
  const int64_t start = std::max<int64_t>(position - 1, 0);
  const int64_t size = static_cast<int64_t>(table.size());
  if (start >= size || count <= 0) return out;
  const int64_t end = std::min(size, start + count);
  for (int64_t i = start; i < end; ++i) AppendUtf8(out, table[static_cast<std::size_t>(i)]);
  return out;
}

}  // namespace

int32_t PlotParamCode(int32_t spatial, int32_t kind, int32_t component) {
  if (kind == -1) return 0;
  if (kind == -2) return 1;
  // Wide arithmetic: kinds and components from a damaged file must not overflow.
  const int64_t k = kind, c = component;
  return static_cast<int32_t>(spatial != 0 ? 18 + 6 * k + 2 * c : 2 + 4 * k + 2 * c);
}

void PlotParamOfCode(int32_t spatial, int32_t& code, int32_t& kind, int32_t& component) {
  if (code == 0) {
    kind = -1;
    return;
  }
  if (code == 1) {
    kind = -2;
    return;
  }
  // A negative code from a damaged settings file is treated like one above the range.
  if (code < 0 || code > (spatial != 0 ? 36 : 16)) {
    code = 0;
    return;
  }
  kind = 0;
  component = 0;
  if (spatial != 0) {
    if (code < 18) code = 18;
    kind = (code - 18) / 6;
    component = (code - 18 - 6 * kind) / 2;
  } else {
    kind = (code - 2) / 4;
    component = (code - 2 - 4 * kind) / 2;
  }
}

std::string PlotParamTitle(int32_t table, int32_t kind, int32_t component, int language) {
  const bool loads = table >= 4 && table <= 9;
  const int32_t spatial = loads ? table - 4 : table;
  const int64_t taken = loads ? 2 : int64_t{table} + 1;
  const int32_t code = PlotParamCode(spatial, kind, component);
  if (code == 0) return LangText(language, ProgramMessage::PositionNumberTitle);
  if (code == 1) return " T ";
  return " " + Letters(loads ? kLoadLetters : kKinematicLetters, int64_t{code} + 1, taken);
}

std::string ReducedLoadLetters(int32_t type, int32_t component) {
  if (type < 0 || type > 3 || component < 0) return std::string();
  // A rotational coordinate (either angle) takes the moment and inertia letters.
  std::string letters = Letters(kLoadLetters, int64_t{PlotParamCode(0, type, component > 0 ? 1 : 0)} + 1, 2);
  while (!letters.empty() && letters.back() == ' ') letters.pop_back();
  return letters;
}

int32_t DepParamCode(int32_t kind, int32_t component) {
  switch (kind) {
    case -3:
      return 0;
    case -2:
      return 1;
    case -1:
      return 2;
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      return static_cast<int32_t>(3 + 3 * int64_t{kind} + component);
    default:
      return -1;
  }
}

void DepParamOfCode(int32_t spatial, int32_t& code, int32_t& kind, int32_t& component) {
  if (code < 0 || code > 15) return;
  if (code <= 2) {
    kind = code - 3;
    component = 0;
    return;
  }
  kind = (code - 3) / 3;
  component = (code - 3) % 3;
  if (component == 2 && spatial == 0) {
    // Planar lists have no third component: move on to the next kind.
    ++code;
    ++kind;
    component = 0;
  }
}

std::string DepParamTitle(int32_t table, int32_t kind, int32_t component, int language) {
  const int32_t code = DepParamCode(kind, component);
  if (code < 0) return std::string();
  if (table < 0) {
    if (code <= 2) return "    ";
    if (code <= 5) return " " + Letters(kReactionLetters, int64_t{code} + 1, 1);
    return " R" + Letters(kReactionLetters, int64_t{code} + 1, 1);
  }
  if (code == 0) return " n  ";
  if (code == 1) return " T  ";
  if (code == 2) return LangText(language, ProgramMessage::PositionNumberTitle);
  const bool loads = table >= 4 && table <= 9;
  std::string title = " " + Letters(loads ? kLoadLetters : kDependencyLetters, int64_t{code} + 1, 1);
  if (table != 0) {
    if (code == 7 || code == 10) title += "α";
    if (code == 8 || code == 11) title += "β";
  }
  return title;
}
