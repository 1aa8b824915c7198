// Reads arbitrary bytes as a model record file ("%s.vlt", "%s.dop"). An input of another
// size is also laid over a default record, so the checks of every count and index are
// reached; an accepted record is then walked the way the program walks a model.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/model_folder.h"
#include "model/model_record.h"

namespace {

void Walk(MODEL& model) {
  int active[kActiveVectorsSize];
  FillActiveVectors(model, active);
  int positions[kPositionListSize];
  int count = 0;
  FillPositionList(model, positions, count);
  FindUnusedVector(model);
  SetSeriesFileNames(0, model, model);
  SetSeriesFileNames(1, model, model);
  (void)ModelFileName(model, ".vlt");
}

void Try(const unsigned char* bytes, std::size_t size) {
  auto model = std::make_unique<MODEL>();
  std::string why;
  if (ParseModelRecord(bytes, size, ModelRecordKind::Model, *model, 0, &why)) Walk(*model);
  auto intermediateModel = std::make_unique<MODEL>();
  // The intermediate model may have no positions.
  if (ParseModelRecord(bytes, size, ModelRecordKind::Intermediate, *intermediateModel, 0, &why))
    Walk(*intermediateModel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Try(data, size);
  if (size != sizeof(MODEL)) {
    auto base = std::make_unique<MODEL>();
    const std::vector<unsigned char> block = fuzz_support::LaidOver(base.get(), sizeof(MODEL), data, size);
    Try(block.data(), block.size());
  }
  return 0;
}
