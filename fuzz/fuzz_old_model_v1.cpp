// Reads arbitrary bytes as a model file of the earlier layout of 30.09.07 (MODEL1) and
// converts it into a current record. An input of another size is also laid over a fresh
// old record, so the checks and the conversion are reached.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/model_import.h"
#include "model/model_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto model = std::make_unique<MODEL>();
    std::string why;
    ParseOldModel(1, data, size, *model, &why);
    using Old = MODEL1;
    if (size != sizeof(Old)) {
        auto base = std::make_unique<Old>();
        std::vector<unsigned char> block(sizeof(Old));
        std::memcpy(block.data(), static_cast<const void*>(base.get()), block.size());
        std::memcpy(block.data(), data, size < block.size() ? size : block.size());
        if (ParseOldModel(1, block.data(), block.size(), *model, &why)) {
            FillActiveVectors(*model);
            FindUnusedVector(*model);
        }
    }
    return 0;
}
