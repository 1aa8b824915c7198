// Reads arbitrary bytes as ColorVC.ini of a model folder into the colour table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/color_table.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder per process, removed at exit.
struct ScratchFolder {
  ScratchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "velt_fuzz_color_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

const fs::path& Folder() {
  static const ScratchFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = Folder() / "ColorVC.ini";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  static ColorTableData table;
  std::string error;
  const int32_t rows = ReadColorTable(Folder(), 1, kColorTableCapacity, table, &error);
  if (rows < 0 || rows > kColorTableCapacity) std::abort();
  // What was read writes and reads back as the same rows.
  if (!WriteColorTable(Folder(), 1, rows, table)) return 0;
  static ColorTableData back;
  back = table;
  if (ReadColorTable(Folder(), 1, kColorTableCapacity, back) != rows) std::abort();
  for (int32_t r = 0; r < rows; ++r)
    if (back[r] != table[r]) std::abort();
  return 0;
}
