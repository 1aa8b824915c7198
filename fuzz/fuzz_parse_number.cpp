// Feeds arbitrary text to the number readers of edit fields and settings lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const double v = ParseNumber(text, 0);
    if (v != v) std::abort();  // a result is a number, never NaN
  } catch (const ConversionError&) {
  }
  try {
    (void)ParseStrictInt(text, 0);
  } catch (const ConversionError&) {
  }
  std::vector<int32_t> values(8, 0);
  int32_t count = 0;
  try {
    ParseIntList(text, values, count, 8, 0, 720, 0);
    if (count < 0 || count > 8) std::abort();
    for (int32_t i = 0; i < count; ++i)
      if (values[i] < 0 || values[i] > 720) std::abort();
    (void)FormatIntList(values, 0, count);
  } catch (const ConversionError&) {
  }
  return 0;
}
