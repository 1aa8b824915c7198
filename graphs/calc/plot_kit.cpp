#include "graphs/calc/plot_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "model/c_format.h"
#include "model/clamp_count.h"
#include "model/param_codes.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "platform/bounds_canvas.h"

const std::array<Color, kPaletteSize> kCurvePalette = {
    0x000000, 0x008000, 0xFF0000, 0x000080, 0xFFFF00, 0x0000FF, 0x808080, 0x00FFFF, 0x800080,
    0xC0C0C0, 0x00FF00, 0x808000, 0x800000, 0xFF00FF, 0xC0C0C0, 0x008080, 0x808080,
};

Color NextPaletteColor(int& counter) {
  if (counter < 0 || counter >= kPaletteSize) counter = 0;
  const Color c = kCurvePalette[static_cast<std::size_t>(counter)];
  if (++counter >= kPaletteSize) counter = 0;
  return c;
}

double NiceTickStep(double span) {
  if (!(span > 1e-7)) return -1;
  double step = 0;
  if (span < 1) {
    double p = 1;
    do p /= 10;
    while (p > span);
    step = 0.2 * p;
  } else {
    double p = 1;
    do p *= 10;
    while (p < span);
    step = p / 10;
  }
  if (step >= 0.1 && step <= 1.1) return step;
  for (int i = 1; i <= 9; ++i)
    if (i * step > span) return i * step / 10;
  return step;
}

std::string FormatTickLabel(double value, int width, int precision, bool leftAlign) {
  // A zero reached through a sign change (the negative zero) reads 0, not "-0".
  if (value == 0) value = 0;
  return CFormat(leftAlign ? "%-*.*g" : "%*.*g", width, precision, value);
}

namespace {

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// First k >= 1 worth visiting when the ticks from `zero` in steps of `pixelStep` only start to
// matter at `edge`: the ones before it are neither drawn nor needed, and skipping them keeps a
// far-off zero from costing a loop per pixel.
int FirstTick(double zero, double edge, double pixelStep) {
  const double k = std::floor(std::fabs(edge - zero) / pixelStep) - 1;
  return k > 1 ? static_cast<int>(std::min(k, 1e8)) : 1;
}

constexpr int kMaxTicks = 10000;

// The labels of an axis pair already on the canvas, as the boxes their texts cover: a tick
// label that would lie over one of them, or come closer to it than the gaps below, is left out
// (its grid line is still drawn), so that close ticks, the other axis's labels and the range's
// end labels stay readable. Labels side by side keep a digit's width between them, so that two
// numbers never read as one; labels one above the other kGap pixels.
class AxisLabels {
 public:
  explicit AxisLabels(int apart) : apart_(std::max(kGap, apart)) {}
  void Reserve(const CanvasRect& box) { boxes_.push_back(box); }
  // The first label box that `box` would come too close to; null when it lies clear of them all.
  const CanvasRect* Hit(const CanvasRect& box) const {
    for (const CanvasRect& b : boxes_)
      if (box.left < b.right + apart_ && b.left < box.right + apart_ && box.top < b.bottom + kGap &&
          b.top < box.bottom + kGap)
        return &b;
    return nullptr;
  }
  // True (and the box reserved) when the box lies clear of the others.
  bool Place(const CanvasRect& box) {
    if (Hit(box)) return false;
    Reserve(box);
    return true;
  }
  // The least room between two labels side by side.
  int Apart() const { return apart_; }

  static constexpr int kGap = 2;

 private:
  int apart_;
  std::vector<CanvasRect> boxes_;
};

// The box a label written at (x, y) covers: its text without the blanks that pad it.
CanvasRect LabelBox(Canvas& canvas, int x, int y, const std::string& label, int height) {
  const auto first = label.find_first_not_of(' ');
  if (first == std::string::npos) return {x, y, x, y + height};
  const auto last = label.find_last_not_of(' ');
  return {x + canvas.TextWidth(label.substr(0, first)), y, x + canvas.TextWidth(label.substr(0, last + 1)), y + height};
}

}  // namespace

void DrawAxis(int gridCode, const AxisLayout& axes, Canvas& canvas) {
  const int ox = axes.origin.x, oy = axes.origin.y, zx = axes.zero.x, zy = axes.zero.y;
  const int xL = axes.left, xR = axes.right, yB = axes.bottom, yT = axes.top;
  const double xMin = axes.x.min, xMax = axes.x.max, xSpan = axes.x.span, xScale = axes.x.scale;
  const double yMin = axes.y.min, yMax = axes.y.max, ySpan = axes.y.span, yScale = axes.y.scale;
  if (gridCode == 0) return;
  canvas.SetPenStyle(PenStyle::Dash);
  canvas.SetPenWidth(1);
  if (gridCode != 3 && gridCode != 5) return;

  // The range's end labels come last but keep their places: the tick labels of both axes give
  // way to them. An X end label that would lie over a Y end label (both ranges start at the
  // corner of the axes) moves right, past it.
  const bool xMinLabel = std::fabs(xMin) > 0.001;
  const std::string xMinText = FormatTickLabel(xMin, 10, 5, true), xMaxText = FormatTickLabel(xMax, 10, 5, true);
  const std::string yMinText = FormatTickLabel(yMin, 10, 5, false), yMaxText = FormatTickLabel(yMax, 10, 5, false);
  const int lineHeight = canvas.TextHeight("0");
  const int xRow = oy + 6, yColumn = ox - 54;
  AxisLabels labels(canvas.TextWidth("0"));
  labels.Reserve(LabelBox(canvas, yColumn, yB + 2, yMinText, lineHeight));
  labels.Reserve(LabelBox(canvas, yColumn, yT + 2, yMaxText, lineHeight));
  const auto clearOfEnds = [&](int x, const std::string& text) {
    for (const CanvasRect* hit = labels.Hit(LabelBox(canvas, x, xRow, text, lineHeight)); hit;
         hit = labels.Hit(LabelBox(canvas, x, xRow, text, lineHeight)))
      x = hit->right + labels.Apart();
    return x;
  };
  const int xMinAt = clearOfEnds(xL - 4, xMinText);
  if (xMinLabel) labels.Reserve(LabelBox(canvas, xMinAt, xRow, xMinText, lineHeight));
  // The X maximum's label ends inside the plot, moved left where it would run off it.
  const int xMaxWidth = LabelBox(canvas, 0, 0, xMaxText, lineHeight).right;
  const int labelRight = axes.labelRight > 0 ? axes.labelRight : canvas.Width();
  const int xMaxAt = std::max(xL, std::min(clearOfEnds(xR - 4, xMaxText), labelRight - 2 - xMaxWidth));
  labels.Reserve(LabelBox(canvas, xMaxAt, xRow, xMaxText, lineHeight));
  // A label written, its box kept for the caller.
  const auto write = [&](int x, int y, const std::string& text) {
    canvas.TextOut(x, y, text);
    if (axes.written) axes.written->push_back(LabelBox(canvas, x, y, text, lineHeight));
  };
  const auto xTick = [&](int x, double value) {
    Line(canvas, x, yB, x, yT);
    const std::string label = FormatTickLabel(value, 10, 5, true);
    if (labels.Place(LabelBox(canvas, x - 4, xRow, label, lineHeight))) write(x - 4, xRow, label);
  };
  const auto yTick = [&](int y, double value) {
    Line(canvas, xL, y, xR, y);
    const std::string label = FormatTickLabel(value, 10, 5, false);
    if (labels.Place(LabelBox(canvas, yColumn, y + 2, label, lineHeight))) write(yColumn, y + 2, label);
  };

  const double xStep = NiceTickStep(xSpan);
  if (xStep * xScale > 1 && xStep > 0) {
    const double px = xStep * xScale;
    for (int k = zx < xL ? FirstTick(zx, xL, px) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = k * xStep;
      const int x = zx + ToPixel(value * xScale);
      if (x >= xR - 1) break;
      if (x > xL) xTick(x, value);
    }
    for (int k = zx > xR ? FirstTick(zx, xR, px) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = -k * xStep;
      const int x = zx + ToPixel(value * xScale);
      if (x <= xL + 1) break;
      if (x < xR) xTick(x, value);
    }
  }

  const double yStep = NiceTickStep(ySpan);
  if (yStep * yScale > 1 && yStep > 0) {
    const double py = yStep * yScale;
    for (int k = zy > yB ? FirstTick(zy, yB, py) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = k * yStep;
      const int y = zy - ToPixel(value * yScale);
      if (y <= yT + 1) break;
      if (y < yB) yTick(y, value);
    }
    for (int k = zy < yT ? FirstTick(zy, yT, py) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = -k * yStep;
      const int y = zy - ToPixel(value * yScale);
      if (y >= yB - 1) break;
      if (y > yT) yTick(y, value);
    }
  }

  if (xMinLabel) write(xMinAt, xRow, xMinText);
  Line(canvas, xL, oy + 3, xL, oy - 3);
  write(xMaxAt, xRow, xMaxText);
  Line(canvas, xR, oy + 3, xR, oy - 3);
  write(yColumn, yB + 2, yMinText);
  Line(canvas, ox + 3, yB, ox - 3, yB);
  write(yColumn, yT + 2, yMaxText);
  Line(canvas, ox + 3, yT, ox - 3, yT);
}

void DrawLevelLabel(Canvas& canvas, int left, int row, const std::string& text, std::vector<CanvasRect>& taken) {
  const int width = canvas.TextWidth(text), height = canvas.TextHeight(text), step = height + 1;
  const auto box = [&](int top) { return CanvasRect{left, top, left + width, top + height}; };
  const auto clear = [&](const CanvasRect& r) {
    return std::none_of(taken.begin(), taken.end(), [&](const CanvasRect& t) {
      return r.left < t.right && t.left < r.right && r.top < t.bottom && t.top < r.bottom;
    });
  };
  // The nearest free row, above before below at the same distance, within a few lines.
  int top = row - 8;
  for (int k = 1; k <= 16 && !clear(box(top)); ++k) {
    const int candidate = row - 8 + (k % 2 == 1 ? -1 : 1) * ((k + 1) / 2) * step;
    if (clear(box(candidate))) top = candidate;
  }
  canvas.TextOut(left, top, text);
  taken.push_back(box(top));
}

void DrawMarkerBox(const MarkerBox& box, Canvas& canvas) {
  // The square is filled where it goes; nothing else of the canvas changes.
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetPenColor(box.color);
  canvas.SetBrushColor(box.color);
  canvas.FillRect({box.x, box.y, box.x + box.w, box.y + box.h});
}

void DrawCurvePoint(Graf& curve, int index, int gridCode, int viewStyle, int /*rightEdge*/, int /*bottomEdge*/,
                    Canvas& canvas) {
  if (index == 0) {
    curve.PrevX = curve.CurX;
    curve.PrevY = curve.CurY;
  }
  const double sx = curve.ScaleX, sy = curve.ScaleY, ox = curve.OriginX, oy = curve.OriginY;
  const double offX = curve.OffsetX, offY = curve.OffsetY;
  const int xc = ToPixel((curve.CurX + offX) * sx + ox), yc = ToPixel(oy - (curve.CurY + offY) * sy);
  const int xp = ToPixel((curve.PrevX + offX) * sx + ox), yp = ToPixel(oy - (curve.PrevY + offY) * sy);
  const bool moved = std::abs(xc - xp) > 1 || std::abs(yc - yp) > 1;

  if (gridCode == 0) {
    canvas.SetPenStyle(PenStyle::Dash);
    canvas.SetPenWidth(1);
    Line(canvas, xc, ToPixel(oy), xc, yc);
    Line(canvas, ToPixel(ox), yc, xc, yc);
  }
  auto cross = [&](int d) {
    Line(canvas, xc - d, yc, xc + d, yc);
    Line(canvas, xc, yc - d, xc, yc + d);
  };
  switch (viewStyle) {
    case 0:
      canvas.SetPenStyle(PenStyle::Solid);
      canvas.SetPenWidth(3);
      cross(2);
      break;
    case 1:
      canvas.SetPenStyle(PenStyle::Solid);
      canvas.SetPenWidth(2);
      if (moved)
        Line(canvas, xp, yp, xc, yc);
      else
        cross(1);
      break;
    case 2: {
      const Color color = canvas.PenColor();
      canvas.SetPenWidth(3);
      DrawMarkerBox({kColorWhite, xp - 3, yp - 3, 6, 6}, canvas);
      canvas.SetPenStyle(PenStyle::Solid);
      canvas.SetPenWidth(3);
      canvas.SetPenColor(color);
      if (moved)
        Line(canvas, xp, yp, xc, yc);
      else
        cross(2);
      DrawMarkerBox({color, xc - 3, yc - 3, 6, 6}, canvas);
      break;
    }
    default:
      break;
  }
  curve.PrevX = curve.CurX;
  curve.PrevY = curve.CurY;
}

void DrawPointStretches(Canvas& canvas, std::vector<DrawingCache>& stretches, int count, int live,
                        const std::function<void(Canvas&, int, int)>& drawPoints) {
  const int n = std::max(0, count);
  const std::size_t needed = static_cast<std::size_t>((n + kPointStretch - 1) / kPointStretch);
  if (stretches.size() != needed) stretches.resize(needed);
  for (std::size_t k = 0; k < needed; ++k) {
    const int first = static_cast<int>(k) * kPointStretch, last = std::min(n, first + kPointStretch);
    if (live >= first && live < last)
      drawPoints(canvas, first, last);
    else
      canvas.DrawCached(stretches[k], [&](Canvas& on) { drawPoints(on, first, last); });
  }
}

double RoundAxisRange(double& min, double& max) {
  const double a = NiceTickStep(max - min);
  // Both ends move to whole tick steps, in doubles so that no range can overflow an integer.
  const double hiSteps = std::trunc(max / a);
  if (std::fabs(max - hiSteps * a) > 1e-5 * a) {
    const double f = max / a - hiSteps;
    const double add = f > 0.5 ? 1 : (f > 1e-6 ? 0.5 : 0);
    max = (hiSteps + add) * a;
  }
  const double loSteps = std::trunc(min / a);
  if (std::fabs(min - loSteps * a) > 1e-5 * a) {
    const double f = min / a - loSteps;
    const double add = f < -0.5 ? -1 : (f < -1e-6 ? -0.5 : 0);
    min = (loSteps + add) * a;
  }
  return max - min;
}

namespace {

// One side of a curve in the legend: its letters, with the superscript and the subscript
// after them.
struct LegendSide {
  std::string main;
  std::string super;
  std::string sub;
};

// A quantity of the table's letters (DepParamTitle). Only a quantity of a vector carries the
// vector's number: the position number and the time belong to no vector.
LegendSide QuantitySide(int flag, int code, int component, int vector, int language) {
  return {DepParamTitle(flag, code, component, language),
          {},
          DepParamCode(code, component) >= DepParamCode(0, 0) ? std::to_string(vector) : std::string()};
}

// The two sides of curve g in the legend of the given style; `pair` is the pair of a
// reaction curve's force.
std::pair<LegendSide, LegendSide> LegendSides(const Graf& g, int flag, LegendStyle style, const std::string& pair,
                                              int language) {
  switch (style) {
    case LegendStyle::Reactions:
      // The reactions letters; the Y side carries the pair of the reaction ("4-3": on vector 3
      // from vector 4), as the reaction tables name the force.
      return {{DepParamTitle(g.XCode < 0 ? 0 : -2, g.XCode, g.XComponent, language), {}, {}},
              {DepParamTitle(g.YCode < 0 ? 0 : -2, g.YCode, g.YComponent, language), {}, pair}};
    case LegendStyle::ReducedLoads:
      // The loads' own letters of the curve's type, reduced to its vector's coordinate.
      return {QuantitySide(flag, g.XCode, g.XComponent, g.XVector, language),
              {" " + ReducedLoadLetters(g.YCode, g.YComponent), {}, std::to_string(g.YVector)}};
    case LegendStyle::DynParams:
      // The work below the abscissa, reduced to the coordinate of the curve's vector whose speed
      // the window's table names: V of its length, ω of an angle.
      return {QuantitySide(flag, g.XCode, g.XComponent, g.XVector, language),
              {std::string(" A(-), ") + (g.YComponent == 0 ? "V" : "ω"), {}, std::to_string(g.YVector)}};
    case LegendStyle::Plain:
      break;
  }
  return {QuantitySide(flag, g.XCode, g.XComponent, g.XVector, language),
          QuantitySide(flag, g.YCode, g.YComponent, g.YVector, language)};
}

CanvasPoint DrawLegendSide(Canvas& canvas, CanvasPoint at, const LegendSide& side) {
  return DrawDesignation(canvas, at, {side.main, true, side.super, side.sub, 10, 6});
}

void LegendEntry(const ZAV& set, const Graf& g, int x, int y, int flag, LegendStyle style, const std::string& pair,
                 int language, Canvas& canvas) {
  // A set of the loads letters (flags 4-9) names its curves as the reduced loads do.
  if (style == LegendStyle::Plain && flag >= 4 && flag <= 9) style = LegendStyle::ReducedLoads;
  const auto [xSide, ySide] = LegendSides(g, flag, style, pair, language);
  CanvasPoint end = DrawLegendSide(canvas, {x, y}, xSide);
  static const char kOps[] = "+-*/^";
  if (g.Operation >= 0 && g.Operation < 5)
    end = DrawDesignation(canvas, {end.x + 4, y}, {std::string(1, kOps[g.Operation]), true, {}, {}, 10, 6});
  end = DrawLegendSide(canvas, {end.x, y}, ySide);
  const int ex = end.x, ey = end.y;
  if (set.ViewMode != 0) {
    canvas.SetPenWidth(4);
    Line(canvas, ex + 10, ey + 4, ex + 40, ey + 4);
  } else {
    canvas.SetPenWidth(5);
    Line(canvas, ex + 10, ey + 4, ex + 14, ey + 4);
    Line(canvas, ex + 12, ey + 2, ex + 12, ey + 6);
    canvas.SetPenWidth(2);
  }
}

// Scale of one axis: 1 for a span too small to show against its values, else the pixels of
// the room per unit of the span.
double AxisScale(double min, double max, double span, double room) {
  if (1e-5 * std::max(std::fabs(min), std::fabs(max)) > span || span < 1e-6) return 1;
  return room / span;
}

// Rounds the curve's ranges in place (RoundAxisRange) and gives their spans.
std::pair<double, double> RoundCurveRanges(Graf& g) {
  double xMin = g.XMin, xMax = g.XMax, yMin = g.YMin, yMax = g.YMax;
  const double xSpan = RoundAxisRange(xMin, xMax);
  const double ySpan = RoundAxisRange(yMin, yMax);
  g.XMin = xMin, g.XMax = xMax, g.YMin = yMin, g.YMax = yMax;
  return {xSpan, ySpan};
}

// Curve `number` (from 1) of the set's n curves, the spans of its rounded ranges and the
// pixels kept at the top of the plot for the lines of figures beyond one per curve.
struct CurveFrame {
  int number = 0;
  int n = 0;
  double xSpan = 0;
  double ySpan = 0;
  int figures = 0;
  std::vector<CanvasRect>* axisLabels = nullptr;  // takes the boxes of the axis numbers
};

// Fits a curve whose ranges are rounded into the plot rectangle below the figures.
void FitAndDrawCurve(const ZAV& set, Graf& g, const CurveFrame& frame, Canvas& canvas) {
  const int curveNumber = frame.number, n = frame.n, figures = frame.figures;
  const double xSpan = frame.xSpan, ySpan = frame.ySpan;
  const int L = set.PlotRect[0], R = set.PlotRect[1], T = set.PlotRect[2] + figures, B = set.PlotRect[3];
  g.OriginX = 0;
  g.OriginY = 0;
  const double xMin = g.XMin, xMax = g.XMax, yMin = g.YMin, yMax = g.YMax;
  double sx = AxisScale(xMin, xMax, xSpan, R - L - 80);
  double sy = AxisScale(yMin, yMax, ySpan, B - T - 27 - 20 * n);
  if (set.EqualScale == 1) sx = sy = std::min(sx, sy);
  g.ScaleX = sx;
  g.ScaleY = sy;

  const int xL = ToPixel(L + 56 + 0.5 * ((R - L - 80) - xSpan * sx));
  const int xR = xL + ToPixel(xSpan * sx);
  const int h = ToPixel(ySpan * sy);
  const int yB = B - ((B - T - 27 - 15 * n - h) / 2 + 15);
  const int yT = yB - h;
  double originX, offsetX, originY, offsetY;
  if (xMax <= 0)
    originX = xR, offsetX = -xMax;
  else if (xMin >= 0)
    originX = xL, offsetX = -xMin;
  else
    originX = xR - xMax * sx, offsetX = 0;
  if (yMax <= 0)
    originY = yT, offsetY = -yMax;
  else if (yMin >= 0)
    originY = yB, offsetY = -yMin;
  else
    originY = yT + yMax * sy, offsetY = 0;
  g.OriginX = originX, g.OffsetX = offsetX, g.OriginY = originY, g.OffsetY = offsetY;

  const int ox = ToPixel(originX), oy = ToPixel(originY);
  if (set.GridAxes == 4 || set.GridAxes == 5) {
    canvas.SetPenWidth(2);
    Line(canvas, xL, oy, xR, oy);
    Line(canvas, ox, yT, ox, yB);
    canvas.SetPenWidth(1);
    Line(canvas, xL, yB, xR, yB);
    Line(canvas, xR, yB, xR, yT);
    Line(canvas, xR, yT, xL, yT);
    Line(canvas, xL, yT, xL, yB);
    const std::string number = set.ScaleMode == 1 ? std::to_string(curveNumber) : std::string();
    canvas.TextOut(xR + 4, oy - 16, "X" + number);
    canvas.TextOut(ox + 4, yT - 14, "Y" + number);
  }
  const int zx = ToPixel(offsetX * sx + originX), zy = ToPixel(originY - offsetY * sy);
  DrawAxis(set.GridAxes,
           {.origin = {ox, oy},
            .zero = {zx, zy},
            .left = xL,
            .right = xR,
            .bottom = yB,
            .top = yT,
            .x = {xMin, xMax, xSpan, sx},
            .y = {yMin, yMax, ySpan, sy},
            .labelRight = R,
            .written = frame.axisLabels},
           canvas);
}

// A figure of the info box: fixed notation, 14 significant digits, 6 after the point.
std::string Figure(double value) { return FormatFixedFloat(value, 14, 6, kDisplayDecimalSeparator); }

// The figures start at least this far right of the plot's left edge, past the legend, and
// this far right of the legend's widest entry.
constexpr int kFigureIndent = 160;
constexpr int kLegendGap = 8;

// The fields of a curve's figures: the current point (x, y), the ranges and their spans.
std::vector<std::string> FigureFields(const Graf& g, const ED_IZM& units, double x, double y) {
  return {"X= " + Figure(x),
          "Y= " + Figure(y),
          "Xmin= " + Figure(g.XMin),
          "Xmax= " + Figure(g.XMax),
          "dx= " + FormatByQuantity(units, 14, g.XMax - g.XMin),
          "Ymin= " + Figure(g.YMin),
          "Ymax= " + Figure(g.YMax),
          "dy= " + Figure(g.YMax - g.YMin)};
}

// The separator of the figures' fields.
constexpr const char* kFigureSeparator = ";  ";

// Where a curve's figures break into lines within the room right of the indent: the first
// field of every line. The current point is measured as wide as the wider end of its range
// (it lies between them), so the lines stay as they are while the point moves over the cycle
// and the frame can keep room for them.
std::vector<std::size_t> FigureLineStarts(const Graf& g, const ED_IZM& units, int room, Canvas& canvas) {
  std::vector<std::string> widest = FigureFields(g, units, g.XMin, g.YMin);
  const std::vector<std::string> other = FigureFields(g, units, g.XMax, g.YMax);
  for (std::size_t i = 0; i < 2; ++i)
    if (canvas.TextWidth(other[i]) > canvas.TextWidth(widest[i])) widest[i] = other[i];
  return GraphFieldLineStarts(widest, kFigureSeparator, room, canvas);
}

int FigureRoom(const ZAV& set, int indent) { return set.PlotRect[1] - set.PlotRect[0] - indent - 2; }

// The legend entry of curve i at its place: its designations and the sample of its pen;
// `pairs` names the reactions of a reactions legend.
void DrawLegendEntry(const ZAV& set, int i, int flag, LegendStyle style, const std::vector<std::string>& pairs,
                     int language, Canvas& canvas) {
  const Graf& g = set.Curves[i];
  const std::string pair =
      static_cast<std::size_t>(i) < pairs.size() ? pairs[static_cast<std::size_t>(i)] : std::to_string(g.YVector);
  LegendEntry(set, g, set.PlotRect[0] + 20, set.PlotRect[2] + 16 * i - 5, flag, style, pair, language, canvas);
}

// How far right of the plot's left edge the figures start: past the widest legend entry (a
// long designation, such as the position number's, with its sample), at least kFigureIndent.
int FigureIndent(const ZAV& set, int flag, LegendStyle style, const std::vector<std::string>& pairs, int language,
                 Canvas& canvas) {
  BoundsCanvas legend(canvas, kColorWhite, canvas.Width(), canvas.Height());
  legend.SetFontName(canvas.FontName());
  legend.SetFontSize(canvas.FontSize());
  legend.SetFontStyle(canvas.FontStyle());
  legend.SetFontColor(kGraphTextColor);
  legend.SetPenColor(kColorBlack);
  legend.SetPenStyle(PenStyle::Solid);
  legend.SetPenWidth(1);
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int i = 0; i < n; ++i) DrawLegendEntry(set, i, flag, style, pairs, language, legend);
  if (legend.Empty()) return kFigureIndent;
  return std::max(kFigureIndent, legend.Bounds().right - set.PlotRect[0] + kLegendGap);
}

}  // namespace

std::string GraphFieldLine(const std::vector<std::string>& fields, const std::string& separator, std::size_t first,
                           std::size_t end) {
  std::string text;
  for (std::size_t i = first; i < end; ++i) text += (i == first ? std::string() : separator) + fields[i];
  return end < fields.size() ? text + separator.substr(0, 1) : text;
}

std::vector<std::size_t> GraphFieldLineStarts(const std::vector<std::string>& fields, const std::string& separator,
                                              int room, Canvas& canvas) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 1; i < fields.size(); ++i)
    if (canvas.TextWidth(GraphFieldLine(fields, separator, starts.back(), i + 1)) > room) starts.push_back(i);
  return starts;
}

int GraphFigureLineCount(const ZAV& set, const ED_IZM& units, Canvas& canvas, int indent) {
  int lines = 0;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int i = 0; i < n; ++i) {
    const Graf& g = set.Curves[i];
    lines += g.Hidden != 0 ? 1 : static_cast<int>(FigureLineStarts(g, units, FigureRoom(set, indent), canvas).size());
  }
  return lines;
}

int GraphFigureShift(const ZAV& set, const ED_IZM& units, Canvas& canvas, int indent) {
  return kGraphFigureLine *
         std::max(0, GraphFigureLineCount(set, units, canvas, indent) - ClampCount(set.CurveCount, kGraphSetCurveMax));
}

CanvasRect GraphFigureBand(const ZAV& set, const GraphFigurePlace& place, int rows) {
  const int x = set.PlotRect[0] + place.indent, top = set.PlotRect[2] - 3;
  return {x, top, std::max(x, set.PlotRect[1]), top + kGraphFigureLine * std::max(rows, place.rows)};
}

GraphFigurePlace DrawGraphFrame(ZAV& set, int tableFlag, Canvas& canvas, int language) {
  return DrawGraphFrame(set, tableFlag, LegendStyle::Plain, canvas, nullptr, {}, language);
}

GraphFigurePlace DrawGraphFrame(ZAV& set, int tableFlag, LegendStyle style, Canvas& canvas, const ED_IZM* figureUnits,
                                const std::vector<std::string>& reactionPairs, int language) {
  const int L = set.PlotRect[0], R = set.PlotRect[1], T = set.PlotRect[2], B = set.PlotRect[3];
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  std::vector<std::pair<double, double>> spans(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (set.Curves[i].Hidden == 0) spans[static_cast<std::size_t>(i)] = RoundCurveRanges(set.Curves[i]);
  GraphFigurePlace place;
  place.indent = FigureIndent(set, tableFlag, style, reactionPairs, language, canvas);
  // The lines of figures that wrap push the plot down by as many lines.
  if (figureUnits) place.rows = GraphFigureLineCount(set, *figureUnits, canvas, place.indent);
  const int figures = kGraphFigureLine * std::max(0, place.rows - n);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(2);
  canvas.SetPenColor(kColorWhite);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColor(kColorWhite);
  canvas.Rectangle(L, T, R, B);
  canvas.SetPenColor(kColorBlack);
  canvas.SetPenWidth(1);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetFontColor(kGraphTextColor);
  int counter = 0;
  for (int i = 0; i < n; ++i) {
    canvas.SetPenColor(NextPaletteColor(counter));
    Graf& g = set.Curves[i];
    if (g.Hidden == 0) {
      const auto [xSpan, ySpan] = spans[static_cast<std::size_t>(i)];
      FitAndDrawCurve(set, g, {i + 1, n, xSpan, ySpan, figures, &place.axisLabels}, canvas);
    }
    DrawLegendEntry(set, i, tableFlag, style, reactionPairs, language, canvas);
  }
  return place;
}

void DrawGraphInfoBox(const ZAV& set, const ED_IZM& units, Canvas& canvas, const GraphFigurePlace& place,
                      unsigned withoutValue) {
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColor(kColorWhite);
  canvas.SetPenWidth(1);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetFontColor(kGraphTextColor);
  // The lines of every curve, a hidden curve keeping its row empty.
  struct Row {
    Color color;
    std::string text;
  };
  std::vector<Row> rows;
  int counter = 0;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int i = 0; i < n; ++i) {
    const Color color = NextPaletteColor(counter);
    const Graf& g = set.Curves[i];
    if (g.Hidden != 0) {
      rows.push_back({color, {}});
      continue;
    }
    // The figures wrap at field boundaries so that every figure stays within the plot.
    std::vector<std::string> fields = FigureFields(g, units, g.CurX, g.CurY);
    if ((withoutValue >> i) & 1u) fields[0] = "X= -", fields[1] = "Y= -";
    const std::vector<std::size_t> starts = FigureLineStarts(g, units, FigureRoom(set, place.indent), canvas);
    for (std::size_t k = 0; k < starts.size(); ++k)
      rows.push_back({color, GraphFieldLine(fields, kFigureSeparator, starts[k],
                                            k + 1 < starts.size() ? starts[k + 1] : fields.size())});
  }
  // The rows are wiped across the plot first, with every row the frame kept: a line leaves
  // nothing of a longer one written there before, nor a layout with more lines a row of its own.
  const CanvasRect band = GraphFigureBand(set, place, static_cast<int>(rows.size()));
  canvas.FillRect(band);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    canvas.SetPenColor(rows[k].color);  // the curve's colour, as every routine of the set takes it
    if (!rows[k].text.empty())
      canvas.TextOut(band.left, band.top + kGraphFigureLine * static_cast<int>(k), rows[k].text);
  }
}

void DrawCurvePoints(ZAV& set, int index, Canvas& canvas) {
  int counter = 0;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int i = 0; i < n; ++i) {
    canvas.SetPenColor(NextPaletteColor(counter));
    Graf& g = set.Curves[i];
    if (g.Hidden == 0) DrawCurvePoint(g, index, set.GridAxes, set.ViewMode, set.PlotRect[1], set.PlotRect[3], canvas);
  }
}

void PlotGraphSetPosition(ZAV& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                          GraphPassState& pass, Canvas& canvas) {
  const int i = at.index;
  if (i == 0 && at.passStart) pass.drawnPoints = 0;
  if (!GraphPositionSelected(set, i)) return;
  if (ComputeGraphSetCurves(set, i, at.time, units, sources, pass)) {
    if (pass.figures) DrawGraphInfoBox(set, units, canvas, pass.figurePlace);
    DrawCurvePoints(set, pass.drawnPoints, canvas);
  }
  ++pass.drawnPoints;
}
