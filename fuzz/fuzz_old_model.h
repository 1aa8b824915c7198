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

// Reads the input as an old model file of layout `version` (record type Old) and converts it
// into a current record. An input of another size is also laid over a fresh old record, so
// the checks and the conversion are reached; an accepted model is then walked.
template <class Old>
void FuzzOldModel(int version, const uint8_t* data, std::size_t size) {
  auto model = std::make_unique<MODEL>();
  std::string why;
  ParseOldModel(version, data, size, *model, &why);
  if (size != sizeof(Old)) {
    auto base = std::make_unique<Old>();
    const std::vector<unsigned char> block = LaidOver(base.get(), sizeof(Old), data, size);
    if (ParseOldModel(version, block.data(), block.size(), *model, &why)) {
      int active[kActiveVectorsSize];
      FillActiveVectors(*model, active);
      FindUnusedVector(*model);
    }
  }
}

}  // namespace fuzz_support
