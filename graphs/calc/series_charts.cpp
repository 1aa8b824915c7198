/*
 * Turns series records into charts in two stages. The frame functions clear the chart rectangle
 * and work out scale, offset and origin of each curve they frame from its ranges; the point
 * functions then draw the current point with those stored values. The curve record is the only
 * link between the stages, so ranges come first, then the frame, then the points. Record types
 * that differ share the same helpers through a small header copied from the series.
 */
#include "graphs/calc/series_charts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphs/calc/plot_kit.h"
#include "model/series.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"

namespace {

// What a chart takes from the header of its series record.
struct ChartHeader {
  int left, right, top, bottom;
  int textLines;
  int equalScale;
  int gridAxes;
};

// ChartRect is ordered left, right, top, bottom, which is why the point functions below pass
// elements 1 and 3 as the right and bottom edges.
template <class Series>
ChartHeader HeaderOf(const Series& s) {
  return {s.ChartRect[0], s.ChartRect[1], s.ChartRect[2], s.ChartRect[3], s.TextLines, s.EqualScale, s.GridAxes};
}

// The two axis titles and where they stand relative to the axes' ends and the origin.
struct AxisTitles {
  const char* x;
  int xDx;
  const char* y;
  int yDx;
};

// The white outline merges with the white fill, so no border shows. The black pen, 2 wide, that is
// left set at the end is the one FrameCurve starts its axes with.
void ClearChart(const ChartHeader& h, Canvas& canvas) {
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(2);
  canvas.SetPenColor(kColorWhite);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColor(kColorWhite);
  canvas.Rectangle(h.left, h.top, h.right, h.bottom);
  canvas.SetPenColor(kColorBlack);
  canvas.SetPenWidth(2);
  canvas.SetFontColor(15);
}

// A scale fitting `room` pixels to the span; 1 when the span is nothing against its values.
double FitScale(double room, double span, double lo, double hi) {
  // Covers a constant range, which would divide by zero, and a reversed one, whose span is
  // negative. The test is also relative: 1000000 to 1000005 spans 5, less than 1e-5 * 1000000 =
  // 10, so the scale is 1.
  if (1e-5 * std::max(std::fabs(hi), std::fabs(lo)) > span || span < 1e-6) return 1;
  return room / span;
}

// Fits the curve's scales and origin into the chart from its ranges and draws its axes,
// titles, grid and tick labels.
void FrameCurve(const ChartHeader& h, Graf& curve, const AxisTitles& titles, Canvas& canvas) {
  curve.OriginX = 0;
  curve.OriginY = 0;
  const double xMin = curve.XMin, xMax = curve.XMax, yMin = curve.YMin, yMax = curve.YMax;
  const double sx = xMax - xMin, sy = yMax - yMin;
  // Of the 80 pixels held back, 56 lie left of the axis for the labels and 24 right of it for the
  // arrow. A chart from 0 to 480 has room 400, so a range of 0 to 10 gets scale 40 and runs from
  // pixel 56 to 456.
  const double roomX = h.right - h.left - 80;
  const double roomY = h.bottom - h.top - 10 * h.textLines - 27;
  double hs = FitScale(roomX, sx, xMin, xMax);
  double vs = FitScale(roomY, sy, yMin, yMax);
  // The smaller scale is taken for both axes, since the larger one would push the other axis out
  // of its room.
  if (h.equalScale != 0) hs = vs = std::min(hs, vs);

  const int X0 = ToPixel((roomX - sx * hs) * 0.5 + h.left + 56);
  const int X1 = X0 + ToPixel(sx * hs);
  // A value lands on pixel (x + OffsetX) * scale + OriginX. When the range lacks 0 the axes cross
  // at the end nearest to it: for 5 to 10 the offset is -5, so 5 falls on X0. For -2 to 8 at scale
  // 40 the offset is 0 and the origin lies at X1 - 320.
  if (xMax <= 0) {
    curve.OriginX = X1;
    curve.OffsetX = -xMax;
  } else if (xMin >= 0) {
    curve.OriginX = X0;
    curve.OffsetX = -xMin;
  } else {
    curve.OriginX = X1 - xMax * hs;
    curve.OffsetX = 0;
  }
  // B is the height left over, split to centre the plot. With none left, Y0 is bottom - 15 and Y1
  // is top + 10 * textLines + 12, which leaves the arrow its 10 pixels.
  const int B = h.bottom - h.top - 10 * h.textLines - ToPixel(sy * vs) - 27;
  const int Y0 = h.bottom - B / 2 - 15;
  const int Y1 = Y0 - ToPixel(sy * vs);
  if (yMax <= 0) {
    curve.OriginY = Y1;
    curve.OffsetY = -yMax;
  } else if (yMin >= 0) {
    curve.OriginY = Y0;
    curve.OffsetY = -yMin;
  } else {
    // Rows grow downward, so the zero line lies yMax * vs below the top end.
    curve.OriginY = Y1 + yMax * vs;
    curve.OffsetY = 0;
  }
  curve.ScaleX = hs;
  curve.ScaleY = vs;

  const int ox = ToPixel(curve.OriginX), oy = ToPixel(curve.OriginY);
  canvas.MoveTo(X0, oy);
  canvas.LineTo(X1 + 20, oy);
  DrawArrowHead(7, X0, oy, X1 + 20, oy, canvas);
  canvas.MoveTo(ox, Y0);
  canvas.LineTo(ox, Y1 - 10);
  DrawArrowHead(7, ox, Y0, ox, Y1 - 10, canvas);
  canvas.TextOut(X1 + titles.xDx, oy - 16, titles.x);
  canvas.TextOut(ox + titles.yDx, Y1 - 14, titles.y);

  const double offX = curve.OffsetX, offY = curve.OffsetY;
  // The pixel of value 0 differs from the origin when an offset is set: for 5 to 10 at scale 40 it
  // lies 200 pixels left of X0.
  const int zx = ToPixel(offX * hs + curve.OriginX), zy = ToPixel(curve.OriginY - offY * vs);
  DrawAxis(h.gridAxes,
           {.origin = {ox, oy},
            .zero = {zx, zy},
            .left = X0,
            .right = X1,
            .bottom = Y0,
            .top = Y1,
            .x = {xMin, xMax, sx, hs},
            .y = {yMin, yMax, sy, vs},
            .labelRight = h.right},
           canvas);
}

constexpr AxisTitles kArgTitles{"№pos", -8, "Arg", 9};

}  // namespace

void ArgRecDrawPoint(Arg& series, int i, Canvas& canvas) {
  DrawCurvePoint(series.Curve, i, series.GridAxes, series.PointStyle, series.ChartRect[1], series.ChartRect[3], canvas);
}

void ArgRecPlotPoint(SeriesStore& store, Arg& series, int i, double factor, Canvas& canvas) {
  // The read comes first because the drawing takes whatever point the curve currently holds.
  ArgRecReadScaled(store, series, i, factor);
  ArgRecDrawPoint(series, i, canvas);
}

void ArgRecDrawFrame(Arg& series, Canvas& canvas) {
  const ChartHeader h = HeaderOf(series);
  ClearChart(h, canvas);
  FrameCurve(h, series.Curve, kArgTitles, canvas);
}

void ArgRec3DrawPoint(Arg2& series, int i, Canvas& canvas) {
  // Starting from 0 at every call ties each curve to the same colour at all positions.
  int counter = 0;
  for (Graf& curve : series.Curves) {
    canvas.SetPenColor(NextPaletteColor(counter));
    DrawCurvePoint(curve, i, series.GridAxes, series.PointStyle, series.ChartRect[1], series.ChartRect[3], canvas);
  }
}

void ArgRec3PlotPoint(SeriesStore& store, Arg2& series, int i, double factor, Canvas& canvas) {
  ArgRec3ReadScaled(store, series, i, factor);
  ArgRec3DrawPoint(series, i, canvas);
}

void ArgRec3DrawFrame(Arg2& series, Canvas& canvas) {
  const ChartHeader h = HeaderOf(series);
  ClearChart(h, canvas);
  // Clearing inside this loop would wipe the frames of the curves before.
  for (Graf& curve : series.Curves) FrameCurve(h, curve, kArgTitles, canvas);
}

void PointRecDrawPosition(Point_K& track, int k, int c, int hodographStep, Canvas& canvas) {
  if (c < 0 || c >= kTrackChannelCount) return;
  Graf& ch = track.Channels[c];
  DrawCurvePoint(ch, k, track.GridAxes, track.PointStyle, track.ChartRect[1], track.ChartRect[3], canvas);
  if (c == 0 || track.GridAxes == 6 || hodographStep <= 0 || k % hodographStep != 0) return;

  const bool emphasised = track.PointStyle == 2;
  canvas.SetPenWidth(emphasised ? 3 : 1);
  const double offX = ch.OffsetX, offY = ch.OffsetY;
  // The tail is the pixel of value (0, 0), and the tip uses the same mapping with the current
  // point added, so both follow the offsets set by the frame.
  const double x0 = offX * ch.ScaleX + ch.OriginX, y0 = ch.OriginY - offY * ch.ScaleY;
  const int tipX = ToPixel((ch.CurX + offX) * ch.ScaleX + ch.OriginX);
  const int tipY = ToPixel(ch.OriginY - (ch.CurY + offY) * ch.ScaleY);
  canvas.MoveTo(ToPixel(x0), ToPixel(y0));
  canvas.LineTo(tipX, tipY);
  DrawArrowHead(15, ToPixel(x0), ToPixel(y0), tipX, tipY, canvas);
  canvas.SetBrushColor(kColorWhite);
  canvas.SetPenColor(kColorBlack);
  DrawDesignation(canvas, {tipX + 6, tipY - 6}, {std::to_string(k), true, "", "", emphasised ? 12 : 6, 6});
}

void PointRecDrawChartAxes(Point_K& track, bool againstPosition, int c, Canvas& canvas) {
  if (c < 0 || c >= kTrackChannelCount) return;
  // Has to be stored before HeaderOf copies it, or the frame would be fitted with the setting of
  // the previous chart.
  track.EqualScale = againstPosition ? 0 : 1;
  const ChartHeader h = HeaderOf(track);
  ClearChart(h, canvas);
  const AxisTitles titles = againstPosition ? AxisTitles{"№pos", -8, "Value", 8} : AxisTitles{"X", 10, "Y", 8};
  FrameCurve(h, track.Channels[c], titles, canvas);
}
