// Reads arbitrary bytes as a point definition file "%d.ptt", writes the definition back
// and reads it again: what was read must survive the round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "model/series.h"
#include "model/tracks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The folder is reached through the model's store, as the open and the points window read it.
  static SeriesStore store(fuzz_support::Folder("velt_fuzz_ptdef"));
  if (!fuzz_support::WriteInput(store.PathOf("0.ptt"), data, size)) return 0;

  Point_K t;
  const PointDefResult r = ReadPointDef(t, store, 0, "ptt");
  if (r == PointDefResult::Missing) std::abort();
  if (!WritePointDef(t, store, 1, "ptt")) return 0;
  Point_K back;
  if (ReadPointDef(back, store, 1, "ptt") != PointDefResult::Read) std::abort();
  // Whole numbers come back exactly; reals as "%g" gives them (six digits).
  if (back.Vector != t.Vector || back.CoordSystem != t.CoordSystem || back.CoordType != t.CoordType ||
      back.RelatedNo != t.RelatedNo || back.ShownQuantity != t.ShownQuantity)
    std::abort();
  return 0;
}
