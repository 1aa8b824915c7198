// Reads arbitrary bytes as the record files of the calculation modules: the engine-chamber
// diagrams (".dvs"), the refined engine diagrams (".dv1"), the compressor diagrams (".cmp")
// and the piston law (".l14"). The input is laid over a default file of the right size, so
// every field can hold anything; what is read is then printed and computed. No input may
// index past the four diagrams or the hundred positions of a diagram.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/series.h"
#include "model/units.h"
#include "modules/calc/chamber_file.h"
#include "modules/calc/compressor.h"
#include "modules/calc/engine_cycle.h"
#include "modules/calc/law14.h"
#include "modules/calc/module_io.h"

namespace {

// Writes the input over `base` as a file of base's size and returns its path, the name the
// readers take from a store without a folder of its own.
template <class Record>
std::string FileOver(const Record& base, const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz_support::Folder("velt_fuzz_modules") / name;
  const std::vector<unsigned char> block = fuzz_support::LaidOver(&base, sizeof base, data, size);
  fuzz_support::WriteInput(file, block.data(), block.size());
  return file.string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  ED_IZM units;
  const SeriesStore store;
  {
    const ChamberFileImage base{};
    int32_t count = 0;
    DVS d[kChamberCapacity];
    if (ReadChamberFile(store, FileOver(base, "f.dvs", data, size), count, d, error) == RecordFileRead::Ok)
      ChamberPrintoutText(count, d, units);
  }
  {
    static const EngineCycleFileImage base{};  // 32 KB each: kept off the stack
    static DVS1 diagrams[kChamberCapacity];
    int32_t count = 0;
    if (ReadEngineCycleFile(store, FileOver(base, "f.dv1", data, size), count, diagrams, error) == RecordFileRead::Ok) {
      std::string text;
      EngineCyclePrintoutText(count, diagrams, text);
    }
  }
  {
    const CompressorSet base;
    CompressorSet set;
    if (ReadCompressorFile(store, FileOver(base, "f.cmp", data, size), set, error) == RecordFileRead::Ok)
      CompressorPrintoutText(set, units);
  }
  {
    const Law_14 base{};
    Law_14 law{};
    if (ReadLaw14File(store, FileOver(base, "f.l14", data, size), law, error) == RecordFileRead::Ok)
      Law14PrintoutText(law, units);
  }
  ChosenFileBaseName(std::string(reinterpret_cast<const char*>(data), size), 255);
  return 0;
}
