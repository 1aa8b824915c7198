#pragma once
// Three-column series `Arg2`: per position a reference value x and three values y1, y2, y3
// (the tables of the elastic and damping elements). It is the three-curve twin of `Arg`
// and shares its open modes and write operations (model/series.h); the open file lives in
// the series store of its model, like every series.
#include <cstddef>
#include <cstdint>

#include "model/graph_records.h"
#include "model/series.h"

constexpr int kArg2FileNameSize = 256;
constexpr int kArg2CurveCount = 3;
constexpr int kSeries3RecordSize = 36;

// Lives only in memory.
struct Arg2 {
  int32_t FileHandle;  // always 0: the open file is kept in the series store
  int32_t VectorNo;
  int32_t ParamKind;
  int32_t SpareWord;
  int32_t PointStyle;
  int32_t TextLines;
  int32_t DisplayOption;
  int32_t GridAxes;
  int32_t SeparateRanges;  // 0: the three curves share one value range; 1: each its own
  int32_t EqualScale;
  int32_t ChartRect[4];
  char FileName[kArg2FileNameSize];         // Windows-1251, relative to the model folder
  alignas(8) Graf Curves[kArg2CurveCount];  // 0: x and y1, 1: y2, 2: y3
  // What the element windows keep with a table for the run (no file holds them).
  int32_t ForceNo;   // number 1-4 of the model force that receives the element's force
  int32_t InCalc;    // the damping element takes part in the force calculation
  int32_t MomentOn;  // the elastic element's moment box
  int32_t ForceOn;   // the elastic element takes part in the force calculation

  Arg2();
};

// Series file record: record i at byte 36*i, little-endian.
#pragma pack(push, 4)
struct SeriesRecord3 {
  int32_t KeyFlag;
  double X;
  double Y[3];
};
#pragma pack(pop)
static_assert(sizeof(SeriesRecord3) == kSeries3RecordSize);
static_assert(offsetof(SeriesRecord3, X) == 4);
static_assert(offsetof(SeriesRecord3, Y) == 12);

// Modes 0-4 as ArgRecOpen.
bool ArgRec3Open(SeriesStore& store, Arg2& series, int mode);
SeriesState ArgRec3State(const SeriesStore& store, const Arg2& series);

// Reads record i: the key flag into CurDefined of curves 0 and 1 (curve 2's flag is left),
// x into CurX of all three curves, y1..y3 into CurY of curves 0..2. Opens read-only when
// closed. False (points unchanged) when the record is missing.
[[nodiscard]] bool ArgRec3Read(SeriesStore& store, Arg2& series, int i);

// The write operations of ArgRecWrite with the record {CurDefined of curve 0, CurX of
// curve 0, CurY of curves 0, 1, 2}; op 22 writes the four values, keeping the flag.
// Returns false when nothing was written.
bool ArgRec3Write(SeriesStore& store, Arg2& series, int op, int i, int n);

// The fill of ArgRecFill applied to x, y1, y2, y3 at once, each value with its own
// accumulated step; like it, only the whole records the file holds are filled and the file
// is rewritten as a whole when a record changes. n < 1 is refused.
bool ArgRec3Fill(SeriesStore& store, Arg2& series, int n);

// ArgRec3Read(i); for each curve, CurY times factor and the curve's ranges widened with
// the point. With SeparateRanges 0, curves 1 and 2 each share the union of their range
// with curve 0 right after being widened. False when the record could not be read (the
// points are then left as they were, not scaled again).
bool ArgRec3ReadScaled(SeriesStore& store, Arg2& series, int i, double factor);
