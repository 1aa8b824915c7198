// Reads arbitrary bytes as a point definition file "%d.ptt", writes the definition back
// and reads it again: what was read must survive the round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "model/tracks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_ptdef");
  if (!fuzz_support::WriteInput(folder / "0.ptt", data, size)) return 0;

  Point_K t;
  const PointDefResult r = ReadPointDef(t, folder, 0, "ptt");
  if (r == PointDefResult::Missing) std::abort();
  if (!WritePointDef(t, folder, 1, "ptt")) return 0;
  Point_K back;
  if (ReadPointDef(back, folder, 1, "ptt") != PointDefResult::Read) std::abort();
  // Whole numbers come back exactly; reals as "%g" gives them (six digits).
  if (back.Vector != t.Vector || back.CoordSystem != t.CoordSystem || back.CoordType != t.CoordType ||
      back.RelatedNo != t.RelatedNo || back.ShownQuantity != t.ShownQuantity)
    std::abort();
  return 0;
}
