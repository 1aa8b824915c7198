// Reads arbitrary bytes as one of the records an open of a model folder reads beside the model,
// as the open stages them: the power units "<model>.eie" or a spring "force<d>.spr". The first
// byte of the input picks the file (its value modulo 5: the units, then springs 0-3) and
// whether the rest goes in as it is (high bit set, so files of every size are tried) or laid
// over the document's record (so every field can hold anything); the other files hold the
// document's records. A refused file gives a short reason; an accepted one is staged as it
// stood. The staged records are then used as the program uses them once the open commits
// them: the power units' names, factors and numbers shown in them, and each spring's force on
// the model and its fields shown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "fuzz/fuzz_support.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/text_utils.h"
#include "model/units.h"

namespace {

using model_folder_detail::StagedModel;

constexpr int kFiles = 1 + kSpringCount;

const void* Record(const ModelDocument& doc, int which) {
  return which == 0 ? static_cast<const void*>(&doc.PowerUnits) : static_cast<const void*>(&doc.Springs[which - 1]);
}
std::size_t RecordSize(int which) { return which == 0 ? sizeof(ED_IZM_E) : sizeof(Spring); }
std::string FileName(int which) { return which == 0 ? "m.eie" : "force" + std::to_string(which - 1) + ".spr"; }

// The power units and the springs in the program's uses.
void Use(ModelDocument& doc) {
  const ED_IZM_E& power = doc.PowerUnits;
  (void)PowerUnitText(power);
  (void)EfficiencyUnitText(power);
  (void)SpecificPowerUnitText(power);
  (void)PowerUnitName(power, 0);
  (void)SpecificPowerUnitName(power, 0);
  (void)PowerUnitFactor(power);
  (void)EfficiencyUnitFactor(power);
  for (int t = -1; t < 10; ++t)
    if (FormatByPowerQuantity(power, t, -1234.5678).size() > 64) std::abort();
  for (const Spring& spring : doc.Springs) {
    Force_1 force;
    ComputeSpringForce(spring, force, doc.VectorTable());
    (void)FormatG(spring.Stiffness);
    (void)FormatByQuantity(doc.Model.Units, 0, spring.FreeLength);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ModelDocument doc;
  static const std::filesystem::path folder = fuzz_support::Folder("velt_fuzz_units_springs");
  if (size == 0) return 0;
  const int which = data[0] % kFiles;
  const bool raw = (data[0] & 0x80) != 0;
  static const ModelDocument fresh;
  const std::vector<unsigned char> bytes =
      raw ? std::vector<unsigned char>(data + 1, data + size)
          : fuzz_support::LaidOver(Record(fresh, which), RecordSize(which), data + 1, size - 1);
  for (int i = 0; i < kFiles; ++i) {
    const void* content = i == which ? bytes.data() : Record(fresh, i);
    const std::size_t n = i == which ? bytes.size() : RecordSize(i);
    if (!fuzz_support::WriteInput(folder / FileName(i), static_cast<const uint8_t*>(content), n)) return 0;
  }

  StagedModel staged;
  staged.folder = folder;
  std::string why;
  if (!StagePowerUnitsAndSprings(fresh, "m", staged, 0, &why)) {
    if (why.empty() || why.size() > 600) std::abort();
    return 0;
  }
  if (bytes.size() != RecordSize(which)) std::abort();
  if (!staged.powerUnits || staged.powerUnitsMissing) std::abort();
  for (int d = 0; d < kSpringCount; ++d)
    if (!staged.springs[d] || staged.springsMissing[d]) std::abort();
  const void* read = which == 0 ? static_cast<const void*>(&*staged.powerUnits)
                                : static_cast<const void*>(&*staged.springs[which - 1]);
  if (std::memcmp(read, bytes.data(), bytes.size()) != 0) std::abort();

  // Committed, as the open commits them.
  doc.PowerUnits = *staged.powerUnits;
  for (int d = 0; d < kSpringCount; ++d) doc.Springs[d] = *staged.springs[d];
  Use(doc);
  return 0;
}
