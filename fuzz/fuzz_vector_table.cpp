// Reads arbitrary bytes as a vector table file ("%s.vct"). An input of another size is also
// laid over a default table, so the checks of the link fields are reached.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/model_folder.h"
#include "model/vector_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Vector> table(kVectorTableSize);
  std::string why;
  ParseVectorTable(data, size, table.data(), 0, &why);
  if (size != kVectorTableBytes) {
    std::vector<Vector> base(kVectorTableSize);
    const std::vector<unsigned char> block = fuzz_support::LaidOver(base.data(), kVectorTableBytes, data, size);
    if (ParseVectorTable(block.data(), block.size(), table.data(), 0, &why)) {
      // An accepted table names only vectors 0-500 in its links.
      for (const Vector& v : table)
        for (int k = 0; k < 3; ++k) (void)table[v.LinkSource[k]];
    }
  }
  return 0;
}
