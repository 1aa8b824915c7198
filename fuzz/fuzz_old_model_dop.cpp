// Reads arbitrary bytes as the intermediate model file of the layout before 12.12.08 ("%s.dop"
// beside a model being imported; MODEL2 with 0 to 200 positions) and converts it into a
// current record. An input of another size is also laid over a fresh old record, so the checks
// and the conversion are reached. An accepted model is walked the way the import and the
// intermediate-positions windows walk it: its vectors in use, its positions, and the series of
// its arguments named after the working model, made blank over its positions (in memory),
// filled and read back at each position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_old_model.h"
#include "model/model_folder.h"
#include "model/series.h"

namespace {

void WalkIntermediateModel(MODEL& model) {
  if (model.PositionCount < 0 || model.PositionCount > kMaxIntermediatePositionCount) std::abort();
  fuzz_support::WalkOldModel(model);
  int positions[kPositionListSize];
  int count = 0;
  FillPositionList(model, positions, count);
  // The series take the names of the working model being imported, as the import gives them.
  static const auto working = std::make_unique<MODEL>();
  SetSeriesFileNames(1, *working, model);
  const auto& folder = fuzz_support::Folder("velt_fuzz_old_dop");
  SeriesStore store(folder);
  store.HoldInMemory(folder);
  const int n = model.PositionCount;
  for (int i = 0; i < model.ArgCount && i < kModelArgCount; ++i) {
    Arg& arg = model.Args[i];
    if (n < 1 || !ArgRecOpen(store, arg, SeriesCreate)) continue;
    if (!ArgRecWrite(store, arg, SeriesOpBlank, 0, n) || !ArgRecFill(store, arg, n)) std::abort();
    for (int p = 0; p < n; ++p)
      if (!ArgRecRead(store, arg, p)) std::abort();
    (void)ArgRecOpen(store, arg, SeriesClose);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::FuzzOldModel<MODEL2>([](const void* bytes, std::size_t n, MODEL& out,
                                        std::string* why) { return ParseOldIntermediateModel(bytes, n, out, 0, why); },
                                     WalkIntermediateModel, data, size);
  return 0;
}
