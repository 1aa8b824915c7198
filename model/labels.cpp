/*
 * Turns numeric codes into short texts by range-checked lookup, where a code is the index into its
 * table, and joins vector numbers into reaction names. A link term starts from the operation
 * table, then has a negative value's sign folded into the operator.
 */
#include "model/labels.h"

#include <array>
#include <string_view>

std::string LinkOpName(int32_t code) {
  static constexpr std::array<std::string_view, 9> kNames = {"+", "-", "*", "/", "^", "i=", "add ", "rem ", "sim "};
  if (code < 0 || code >= static_cast<int32_t>(kNames.size())) return std::string();
  return std::string(kNames[static_cast<std::size_t>(code)]);
}

LinkTerm LinkTermOf(int32_t type, const std::string& value, const std::string& minus) {
  LinkTerm term{LinkOpName(type), value};
  if (type == 1) term.op = minus;
  if (type != 0 && type != 1) return term;
  // The empty test comes first because front() on an empty string is undefined.
  if (value.empty() || value.front() != '-') return term;
  term.value = value.substr(1);
  // A value shown as zero has no sign to turn.
  if (term.value.find_first_not_of("0.,") == std::string::npos) return term;
  // Type 1 with "-3.50" becomes "+" and "3.50".
  term.op = type == 0 ? minus : "+";
  return term;
}

std::string VectorParamName(int32_t code) {
  static constexpr std::array<std::string_view, 9> kNames = {"r", "α", "β", "V", "ωα", "ωβ", "W", "Ɛα", "Ɛβ"};
  if (code < 0 || code >= static_cast<int32_t>(kNames.size())) return std::string();
  return std::string(kNames[static_cast<std::size_t>(code)]);
}

// The output reverses the argument order: vector 5 with neighbour 4 gives "4-5".
std::string ReactionSubscript(int vector, int neighbour) {
  return std::to_string(neighbour) + "-" + std::to_string(vector);
}

std::string ReactionName(int vector, int neighbour) { return "R" + ReactionSubscript(vector, neighbour); }
