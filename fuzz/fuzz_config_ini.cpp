// Reads arbitrary bytes as config.ini of a model folder, writes the settings back and
// reads them again: the second reading must take every line the writer wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/config_ini.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder per process, removed at exit.
struct ScratchFolder {
  ScratchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "velt_fuzz_cfg_XXXXXX").string();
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
  const fs::path file = Folder() / "config.ini";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  SetConfigDefaults();
  const ConfigReadResult first = Config_ini_rt(Folder());
  if (first.linesRead < 0 || first.linesRead > kConfigLineCount) std::abort();
  if (CfgPointCount < 0 || CfgPointCount > kMaxConfigPoints) std::abort();
  if (!Config_ini_wt(Folder())) return 0;
  const ConfigReadResult second = Config_ini_rt(Folder());
  if (second.linesRead != kConfigLineCount || !second.error.empty()) std::abort();
  return 0;
}
