/*
 * Moves the points of a three-curve table between the curves in memory and 36-byte records in its
 * series file. Reads unpack a record into a local copy before touching the curves; writes gather
 * the record from the curves' current points and hand it to the generic record layer. The address
 * of the Arg2 is the key of its open file in the store, so calls on one table must pass the same
 * object, not a copy. Scaled reads also widen the curve ranges, which builds on position 0 being
 * read first.
 */
#include "model/series3.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Working copy of a record. Its layout in memory may hold padding after the flag, so it never goes
// to the file directly.
struct Rec3 {
  int32_t flag = 0;
  double v[4] = {0, 0, 0, 0};  // x, y1, y2, y3
};

// Copies the flag and the values separately to leave no gap between them: 4 + 4 * 8 = 36 bytes,
// with x at byte 4 and y1 at byte 12.
void PackSeries3Record(unsigned char (&buf)[kSeries3RecordSize], const Rec3& r) {
  std::memcpy(buf, &r.flag, 4);
  std::memcpy(buf + 4, r.v, 32);
}

void UnpackSeries3Record(const unsigned char (&buf)[kSeries3RecordSize], Rec3& r) {
  std::memcpy(&r.flag, buf, 4);
  std::memcpy(r.v, buf + 4, 32);
}

// Flag and x come from curve 0 alone; changing them on curves 1 or 2 has no effect on what is
// written.
Rec3 CurrentSeries3Record(const Arg2& s) {
  Rec3 r;
  r.flag = s.Curves[0].CurDefined;
  r.v[0] = s.Curves[0].CurX;
  for (int k = 0; k < 3; ++k) r.v[1 + k] = s.Curves[k].CurY;
  return r;
}

bool WriteSeries3Record(SeriesStore& store, Arg2& s, int i, const Rec3& r, bool flush) {
  unsigned char buf[kSeries3RecordSize];
  PackSeries3Record(buf, r);
  return SeriesRecordWrite(store, &s, i, buf, sizeof buf, flush);
}

// Reads record i without touching the curves.
bool ReadSeries3Record(SeriesStore& store, Arg2& s, const std::string& path, int i, Rec3& r) {
  unsigned char buf[kSeries3RecordSize];
  if (!SeriesRecordRead(store, &s, path, i, buf, sizeof buf)) return false;
  UnpackSeries3Record(buf, r);
  return true;
}

}  // namespace

// With CurDefined of curve 0 at 1, a point written before any read or fill is stored as a key
// record.
Arg2::Arg2()
    : FileHandle(0),
      VectorNo(1),
      ParamKind(1),
      SpareWord(0),
      PointStyle(1),
      TextLines(1),
      DisplayOption(1),
      GridAxes(1),
      SeparateRanges(0),
      EqualScale(0),
      ForceNo(1),
      InCalc(1),
      MomentOn(1),
      ForceOn(1) {
  std::fill(std::begin(ChartRect), std::end(ChartRect), 0);
  std::memset(FileName, 0, sizeof FileName);
  // Each curve gets the defaults of the Arg curve: both point flags set.
  for (Graf& c : Curves) {
    c.PrevDefined = 1;
    c.CurDefined = 1;
  }
}

bool ArgRec3Open(SeriesStore& store, Arg2& series, int mode) {
  return SeriesFileOpen(store, &series, SeriesPathOf(series), mode);
}

SeriesState ArgRec3State(const SeriesStore& store, const Arg2& series) { return SeriesFileState(store, &series); }

bool ArgRec3Read(SeriesStore& store, Arg2& series, int i) {
  Rec3 r;
  if (!ReadSeries3Record(store, series, SeriesPathOf(series), i, r)) return false;
  series.Curves[0].CurDefined = r.flag;
  series.Curves[1].CurDefined = r.flag;
  for (int k = 0; k < 3; ++k) {
    series.Curves[k].CurX = r.v[0];
    series.Curves[k].CurY = r.v[1 + k];
  }
  return true;
}

bool ArgRec3Write(SeriesStore& store, Arg2& series, int op, int i, int n) {
  if (!SeriesWriteOpAccepted(op, i, n)) return false;
  // Comes after the operation check, so a refused operation neither opens the file nor moves the
  // store's generation.
  if (!SeriesFileMakeWritable(store, &series, SeriesPathOf(series))) return false;
  store.SeriesFilesChanged();

  const Rec3 cur = CurrentSeries3Record(series);
  switch (op) {
    case SeriesOpBlank:
      return SeriesRecordWriteBlank(store, &series, n, kSeries3RecordSize);
    case SeriesOpAppend: {
      unsigned char buf[kSeries3RecordSize];
      PackSeries3Record(buf, cur);
      return SeriesRecordAppendAndClose(store, &series, buf, sizeof buf);
    }
    case SeriesOpPut:
      return WriteSeries3Record(store, series, i, cur, true);
    case SeriesOpPutFlag:
      // Touches the flag alone: for record 2 that is bytes 72 to 75, and the values from byte 76
      // on stay.
      return SeriesFileWrite(store, &series, int64_t{i} * kSeries3RecordSize, &cur.flag, 4);
    case SeriesOpPutValue:
      return SeriesFileWrite(store, &series, int64_t{i} * kSeries3RecordSize + 4, cur.v, 32);
    case SeriesOpPutFlags:
      return SeriesRecordWriteFlags(store, &series, i, n, kSeries3RecordSize, cur.flag);
  }
  return false;
}

bool ArgRec3Fill(SeriesStore& store, Arg2& series, int n) {
  if (n < 1) return false;
  const std::string path = SeriesPathOf(series);
  std::string bytes;
  if (!SeriesFileReadWhole(store, &series, path, bytes)) return false;
  bool filled = false;
  const bool changed = SeriesFillRecordBytes(bytes, n, 4, &filled);
  // When the fill changes no byte the file is not replaced, yet `filled` may still be true and the
  // flags below are then cleared.
  if (changed && !SeriesFileReplace(store, &series, path, bytes)) return false;
  // Records are filled through the current point, whose key flag (curves 0 and 1) is
  // left at 0 like the filled records.
  if (filled) series.Curves[0].CurDefined = series.Curves[1].CurDefined = 0;
  return true;
}

bool ArgRec3ReadScaled(SeriesStore& store, Arg2& series, int i, double factor) {
  if (!ArgRec3Read(store, series, i)) return false;
  Graf& c0 = series.Curves[0];
  for (int k = 0; k < 3; ++k) {
    Graf& c = series.Curves[k];
    c.CurY *= factor;
    // Curve 0 is widened first, so at position 0 its range has already restarted when curves 1 and
    // 2 merge with it.
    SeriesWidenCurveRange(c, i);
    if (series.SeparateRanges == 0 && k > 0) {
      // Packed members are copied, never bound to references.
      const double cx0 = c.XMin, cx1 = c.XMax, cy0 = c.YMin, cy1 = c.YMax;
      const double zx0 = c0.XMin, zx1 = c0.XMax, zy0 = c0.YMin, zy1 = c0.YMax;
      const double xmin = std::min(cx0, zx0), xmax = std::max(cx1, zx1);
      const double ymin = std::min(cy0, zy0), ymax = std::max(cy1, zy1);
      // The union goes to curve 0 and this curve only. If the y maxima are 1, 5 and 9, curve 0
      // ends at 9, curve 1 at 5 and curve 2 at 9; curve 1 picks up the 9 at the next position
      // after 0.
      c.XMin = c0.XMin = xmin;
      c.XMax = c0.XMax = xmax;
      c.YMin = c0.YMin = ymin;
      c.YMax = c0.YMax = ymax;
    }
  }
  return true;
}
