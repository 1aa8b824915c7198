// Reads arbitrary bytes as config.ini of a model folder, writes the settings back and
// reads them again: the second reading must take every line the writer wrote. A line that
// cannot be read takes its default and is named in one short message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "model/config_ini.h"
#include "model/series.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_cfg");
  if (!fuzz_support::WriteInput(folder / "config.ini", data, size)) return 0;

  ModelConfig config;
  const ConfigReadResult first = Config_ini_rt(config, folder, 0);
  if (first.linesRead < 0 || first.linesRead > kConfigLineCount) std::abort();
  if (config.CfgPointCount < 0 || config.CfgPointCount > kMaxConfigPoints) std::abort();
  // Lines that could not be read are named in order, in one message of a few hundred bytes
  // however long the file's lines are.
  int previous = 0;
  for (int line : first.replacedLines) {
    if (line <= previous || line > first.linesRead) std::abort();
    previous = line;
  }
  if (first.replacedLines.empty() != first.error.empty() || first.error.size() > 600) std::abort();
  SeriesStore store(folder);
  if (!Config_ini_wt(config, store, 0)) return 0;
  ModelConfig back;
  const ConfigReadResult second = Config_ini_rt(back, folder, 0);
  if (second.linesRead != kConfigLineCount || !second.error.empty() || !second.replacedLines.empty()) std::abort();
  return 0;
}
