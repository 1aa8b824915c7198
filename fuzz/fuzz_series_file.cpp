// Reads arbitrary bytes as a series file: as a per-position series (read, fill, resample),
// as a three-column series (read, fill) and as a track file (read). No input may read or
// write outside the file's records or leave a file open.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "model/cp1251.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/tracks.h"

using fuzz_support::WriteInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Track file names hold 12 characters, so the target works inside its own folder.
  fuzz_support::EnterFolder("velt_fuzz_series");
  // Position counts from the size, kept small: the whole file, one more, and a resample.
  const int n = static_cast<int>(size / SeriesRecordSize % 97);
  const int m = 1 + static_cast<int>(size % 53);

  if (!WriteInput("s.a0", data, size)) return 0;
  {
    Arg a;
    SetFixedText(a.FileName, "s.a0");
    for (int i = -1; i <= n + 1; ++i) ArgRecShiftRead(a, i);
    ArgRecFill(a, n);
    ArgRecFill(a, n + 1);
    ArgRecResample(a, m, n + 1);
    ArgRecResample(a, n, m);
    ArgRecOpen(a, SeriesClose);
  }
  if (!WriteInput("s.el", data, size)) return 0;
  {
    Arg2 a;
    SetFixedText(a.FileName, "s.el");
    const int n3 = static_cast<int>(size / Series3RecordSize % 31);
    for (int i = 0; i <= n3; ++i) ArgRec3ReadScaled(a, i, 2.0);
    ArgRec3Fill(a, n3);
    ArgRec3Open(a, SeriesClose);
  }
  if (!WriteInput("s.pt", data, size)) return 0;
  {
    Point_K t;
    SetFixedText(t.FileName, "s.pt");
    const int n9 = static_cast<int>(size / TrackRecordSize % 17);
    for (int k = 0; k <= n9; ++k) PointRecChartPoint(t, k, k % 2 == 0, k % 8, 1.0, 1.0);
    PointRecOpen(t, SeriesClose);
  }
  return 0;
}
