// Reads arbitrary bytes as ColorVC.ini of a model folder into the colour table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/color_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_color");
  if (!fuzz_support::WriteInput(folder / "ColorVC.ini", data, size)) return 0;

  static ColorTableData table;
  std::string error;
  const int32_t rows = ReadColorTable(folder, 1, kColorTableCapacity, table, 0, &error);
  if (rows < 0 || rows > kColorTableCapacity) std::abort();
  // What was read writes and reads back as the same rows.
  if (!WriteColorTable(folder, 1, rows, table, 0)) return 0;
  static ColorTableData back;
  back = table;
  if (ReadColorTable(folder, 1, kColorTableCapacity, back, 0) != rows) std::abort();
  for (int32_t r = 0; r < rows; ++r)
    if (back[r] != table[r]) std::abort();
  return 0;
}
