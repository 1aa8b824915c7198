#pragma once
// The fuzz target body shared by the readers of the earlier model layouts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/model_import.h"
#include "model/model_record.h"

namespace fuzz_support {

// Reads the input as an old model file whose record type is Old with `parse` (ParseOldModel in
// its mode, or ParseOldIntermediateModel) and converts it into a current record. An input of
// another size is also laid over a fresh old record, so the checks and the conversion are
// reached; an accepted model is then walked by `walk`.
template <class Old, class Parse, class Walk>
void FuzzOldModel(Parse parse, Walk walk, const uint8_t* data, std::size_t size) {
  auto model = std::make_unique<MODEL>();
  std::string why;
  if (parse(data, size, *model, &why)) walk(*model);
  if (size != sizeof(Old)) {
    auto base = std::make_unique<Old>();
    const std::vector<unsigned char> block = LaidOver(base.get(), sizeof(Old), data, size);
    if (parse(block.data(), block.size(), *model, &why)) walk(*model);
  }
}

// The walk of a working model read from an old file: its vectors in use and a free one.
inline void WalkOldModel(MODEL& model) {
  int active[kActiveVectorsSize];
  FillActiveVectors(model, active);
  FindUnusedVector(model);
}

// Reads the input as a model file of the old layout `mode` (1 or 2).
template <class Old>
void FuzzOldModel(int mode, const uint8_t* data, std::size_t size) {
  FuzzOldModel<Old>([mode](const void* bytes, std::size_t n, MODEL& out,
                           std::string* why) { return ParseOldModel(mode, bytes, n, out, 0, why); },
                    WalkOldModel, data, size);
}

}  // namespace fuzz_support
