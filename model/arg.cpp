#include "model/arg.h"

#include <algorithm>
#include <cstring>
#include <iterator>

Arg::Arg()
    : FileHandle(0),
      VectorNo(1),
      ParamKind(1),
      SpareWord(0),
      PointStyle(1),
      TextLines(1),
      DisplayOption(1),
      GridAxes(1),
      SeparateRanges(0),
      EqualScale(0) {
  std::fill(std::begin(ChartRect), std::end(ChartRect), 0);
  std::memset(FileName, 0, sizeof FileName);
  // The curve carries the series' point: both point flags start set.
  Curve.PrevDefined = 1;
  Curve.CurDefined = 1;
}
