// Reads arbitrary bytes as config.ini of a model folder, writes the settings back and
// reads them again: the second reading must take every line the writer wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "model/config_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_cfg");
  if (!fuzz_support::WriteInput(folder / "config.ini", data, size)) return 0;

  ModelConfig config;
  const ConfigReadResult first = Config_ini_rt(config, folder);
  if (first.linesRead < 0 || first.linesRead > kConfigLineCount) std::abort();
  if (config.CfgPointCount < 0 || config.CfgPointCount > kMaxConfigPoints) std::abort();
  if (!Config_ini_wt(config, folder)) return 0;
  ModelConfig back;
  const ConfigReadResult second = Config_ini_rt(back, folder);
  if (second.linesRead != kConfigLineCount || !second.error.empty()) std::abort();
  return 0;
}
