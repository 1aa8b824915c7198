// Reads arbitrary bytes as a model file of the earlier layout before 12.12.08 (MODEL2) and
// converts it into a current record. An input of another size is also laid over a fresh
// old record, so the checks and the conversion are reached.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_old_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::FuzzOldModel<MODEL2>(2, data, size);
  return 0;
}
