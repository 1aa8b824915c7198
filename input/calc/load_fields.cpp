/*
 * Turns typed text into bounded integers and builds a column heading. Both parsers read a double
 * through ParseNumber, test it as a double, and convert it to int last; a refused value leaves
 * through Refuse, which throws.
 */
#include "input/calc/load_fields.h"

#include <algorithm>
#include <cmath>

#include "model/model_record.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

[[noreturn]] void Refuse(std::string_view text, const std::string& what, int top, int language) {
  throw ConversionError(
      LangText(language, ProgramMessage::ValueOutside, {what, std::string(text), "0", std::to_string(top)}));
}

}  // namespace

int ParseVectorNumber(std::string_view text, const std::string& what, int language) {
  const double typed = ParseNumber(text, language);
  // The floor makes -0.5 count as -1, where the cast alone would turn it into 0; 12.7 passes and
  // becomes 12.
  if (!InVectorTable(std::floor(typed))) Refuse(text, what, kMaxVectorNumber, language);
  return static_cast<int>(typed);
}

int ParseRecordCount(std::string_view text, int capacity, const std::string& what, int language) {
  const double typed = ParseNumber(text, language);
  // Written as a negated comparison so that a NaN is refused too.
  if (!(typed >= 0)) Refuse(text, what, capacity, language);
  return typed >= capacity ? capacity : static_cast<int>(typed);
}

std::string ValueColumnHeader(const std::string& title, const std::string& unit) {
  const auto end = unit.find_last_not_of(' ');
  return title + ", " + (end == std::string::npos ? std::string() : unit.substr(0, end + 1));
}
