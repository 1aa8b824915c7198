// Reads arbitrary bytes as a series file: as a per-position series (read, fill, resample),
// as a three-column series (read, fill) and as a track file (read). No input may read or
// write outside the file's records, leave a file open or a temporary file behind, and a
// fill keeps the file's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/tracks.h"

using fuzz_support::WriteInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Track file names hold 12 characters: the files are named relative to the store's folder.
  const auto& folder = fuzz_support::Folder("velt_fuzz_series");
  SeriesStore store(folder);
  // Position counts from the size, kept small: the whole file, one more, and a resample.
  const int n = static_cast<int>(size / kSeriesRecordSize % 97);
  const int m = 1 + static_cast<int>(size % 53);

  if (!WriteInput(folder / "s.a0", data, size)) return 0;
  {
    Arg a;
    SetFixedText(a.FileName, "s.a0");
    for (int i = -1; i <= n + 1; ++i) (void)ArgRecShiftRead(store, a, i);
    // A fill fills the whole records the file holds: it never adds or cuts one.
    ArgRecFill(store, a, n);
    ArgRecFill(store, a, n + 1);
    if (std::filesystem::file_size(folder / "s.a0") != size) std::abort();
    ArgRecResample(store, a, m, n + 1);
    ArgRecResample(store, a, n, m);
    ArgRecOpen(store, a, SeriesClose);
  }
  if (!WriteInput(folder / "s.el", data, size)) return 0;
  {
    Arg2 a;
    SetFixedText(a.FileName, "s.el");
    const int n3 = static_cast<int>(size / kSeries3RecordSize % 31);
    for (int i = 0; i <= n3; ++i) ArgRec3ReadScaled(store, a, i, 2.0);
    ArgRec3Fill(store, a, n3);
    ArgRec3Open(store, a, SeriesClose);
  }
  if (!WriteInput(folder / "s.pt", data, size)) return 0;
  {
    Point_K t;
    SetFixedText(t.FileName, "s.pt");
    const int n9 = static_cast<int>(size / kTrackRecordSize % 17);
    for (int k = 0; k <= n9; ++k) (void)PointRecRead(store, t, k);
    PointRecOpen(store, t, SeriesClose);
  }
  if (store.OpenFileCount() != 0) std::abort();
  // Files rewritten whole leave no temporary file behind.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (IsTemporaryName(e.path())) std::abort();
  return 0;
}
