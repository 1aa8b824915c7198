/*
 * Converts model and screen coordinates into canvas strokes, calculating in doubles and passing
 * through ToPixel where points become pixels. DirectionOf supplies angle and length to the
 * clipping, the arrowheads and the arrows. Straight lines bound to the drawing rectangle go
 * through DrawClippedLine, whose result also tells DrawPlanAxes whether to write an axis letter;
 * arcs, circles and block arrows are not clipped here. The functions share no variables, but pen,
 * brush and font settings stay on the canvas, so their order matters to whatever is drawn next.
 */
#include "plan/calc/plan_geometry.h"

#include <cmath>

#include "model/pi.h"
#include "plan/calc/symbols.h"
#include "texts/lang_text.h"

namespace {

// 167.4 degrees: the barbs of an arrowhead against the shaft.
constexpr double kBarbAngle = 2.921681167838508;

void Line(Canvas& c, double x1, double y1, double x2, double y2) {
  c.MoveTo(ToPixel(x1), ToPixel(y1));
  c.LineTo(ToPixel(x2), ToPixel(y2));
}

// Arc of radius r about (cx, cy) from the ray through `from` counter-clockwise to the ray
// through `to`; the bounding box is given corner (cx - r, cy + r) to (cx + r, cy - r).
void ArcAbout(Canvas& c, double cx, double cy, double r, CanvasPoint from, CanvasPoint to) {
  c.Arc(ToPixel(cx - r), ToPixel(cy + r), ToPixel(cx + r), ToPixel(cy - r), from.x, from.y, to.x, to.y);
}

}  // namespace

int ToPixel(double value) {
  // NaN fails both comparisons below, so it needs its own test; converting NaN or a value beyond
  // the range of int is undefined behaviour.
  if (std::isnan(value)) return 0;
  if (value > 1e9) return 1000000000;
  if (value < -1e9) return -1000000000;
  return static_cast<int>(value);
}

SegmentDirection DirectionOf(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  SegmentDirection d;
  d.length = std::sqrt(dx * dx + dy * dy);
  if (std::fabs(dx) > 1e-7 * std::fabs(dy))
    d.angle = std::atan2(dy, dx);
  else
    d.angle = dy > 0 ? kHalfPi : -kHalfPi;
  return d;
}

PlanProjection ProjectionOf(const PLAN_POL& plan, int spatial) {
  PlanProjection view;
  view.spatial = spatial;
  view.originX = plan.ViewOrigin[0];
  view.originY = plan.ViewOrigin[1];
  view.scale = plan.Scale;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) view.R[i][j] = plan.ViewRotation[i][j];
  for (int i = 0; i < 4; ++i) view.clip[i] = plan.DrawRect[i];
  return view;
}

ScreenPoint ProjectModelPoint(const PlanProjection& view, const CoordinateLegs& legs, double x, double y, double z,
                              Canvas& canvas) {
  const int spatial = view.spatial;
  const double originX = view.originX, originY = view.originY, scale = view.scale;
  const auto& R = view.R;
  const int* clip = view.clip;
  auto project = [&](double px, double py, double pz, double& sx, double& sy) {
    if (spatial == 0) {
      sx = originX + scale * px;
      sy = originY - scale * py;
    } else {
      // R[0][1] is left out, so model y moves a point only vertically on the screen. DrawPlanAxes
      // relies on the same rule when it draws the Y axis at a constant x.
      sx = originX + scale * (px * R[0][0] + pz * R[0][2]);
      sy = originY - scale * (px * R[1][0] + py * R[1][1] + pz * R[1][2]);
    }
  };
  double X = 0, Y = 0;
  project(x, y, z, X, Y);
  if (legs.gridCode == 3 || legs.gridCode == 5) {
    canvas.SetPenStyle(legs.penStyle);
    canvas.SetPenWidth(legs.penWidth);
    if (spatial == 0) {
      DrawClippedLine(0, originX, originY, X, originY, clip, canvas);
      DrawClippedLine(0, X, originY, X, Y, clip, canvas);
    } else {
      double ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
      // a, b and c are the points (x, 0, 0), (x, 0, z) and (0, 0, z) on the plane y = 0. The legs
      // run from a to b, from b to c, and from b to the point itself.
      project(x, 0, 0, ax, ay);
      project(x, 0, z, bx, by);
      project(0, 0, z, cx, cy);
      DrawClippedLine(0, ax, ay, bx, by, clip, canvas);
      DrawClippedLine(0, bx, by, cx, cy, clip, canvas);
      DrawClippedLine(0, bx, by, X, Y, clip, canvas);
    }
  }
  return {X, Y};
}

namespace {

// A segment after the two-stage clip; `outside` when nothing of it is left.
struct ClippedSegment {
  bool outside = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Cuts against left and right first, then cuts what remains against top and bottom. With clip {0,
// 100, 0, 50} the segment (-20, 10)-(80, 60) has slope 0.5, so its start moves to (0, 20); its end
// then moves back by 10 * 2 to (60, 50).
ClippedSegment ClipSegment(double x1, double y1, double x2, double y2, const int clip[4]) {
  const double left = clip[0], right = clip[1], top = clip[2], bottom = clip[3];
  const double ix1 = x1, iy1 = y1, ix2 = x2, iy2 = y2;
  const double theta = DirectionOf(ix1, iy1, ix2, iy2).angle;
  ClippedSegment out{true};

  // An exactly vertical segment gets slope 0, since tan near pi/2 is a huge number. Such a segment
  // lies between left and right or is rejected, so its m is never needed.
  const double m = std::fabs(ix2 - ix1) > 0 ? std::tan(theta) : 0.0;
  if (x1 < left) {
    if (x2 < left) return out;
    y1 += (left - x1) * m;
    x1 = left;
  }
  if (x2 > right) {
    if (x1 > right) return out;
    y2 -= (x2 - right) * m;
    x2 = right;
  }
  if (x1 > right) {
    y1 -= (x1 - right) * m;
    x1 = right;
  }
  if (x2 < left) {
    y2 += (left - x2) * m;
    x2 = left;
  }

  const double n = std::fabs(iy2 - iy1) > 0 ? 1.0 / std::tan(theta) : 0.0;
  if (y1 < top) {
    if (y2 < top) return out;
    x1 += (top - y1) * n;
    y1 = top;
  }
  if (y2 > bottom) {
    if (y1 > bottom) return out;
    x2 -= (y2 - bottom) * n;
    y2 = bottom;
  }
  if (y1 > bottom) {
    x1 -= (y1 - bottom) * n;
    y1 = bottom;
  }
  if (y2 < top) {
    x2 += (top - y2) * n;
    y2 = top;
  }
  return {false, x1, y1, x2, y2};
}

// The segment with a 3-pixel cross at its end when it is shorter than a pixel.
void SegmentWithCross(double x1, double y1, double x2, double y2, Canvas& canvas) {
  if (std::fabs(x1 - x2) < 1 && std::fabs(y1 - y2) < 1) {
    const int X = ToPixel(x2), Y = ToPixel(y2);
    canvas.MoveTo(X - 1, Y);
    canvas.LineTo(X + 1, Y);
    canvas.MoveTo(X, Y - 1);
    canvas.LineTo(X, Y + 1);
  }
  Line(canvas, x1, y1, x2, y2);
}

}  // namespace

int DrawClippedLine(int barbLength, double x1, double y1, double x2, double y2, const int clip[4], Canvas& canvas) {
  const ClippedSegment c = ClipSegment(x1, y1, x2, y2, clip);
  // One pixel of tolerance absorbs rounding in the slope arithmetic. In a square from 0 to 100,
  // (-20, 50)-(50, 50) loses only its start, so the result is 2 and the head stays; drawn the
  // other way round it loses its end, giving 1 and no head.
  const bool endKept = !c.outside && std::fabs(c.x2 - x2) < 1 && std::fabs(c.y2 - y2) < 1;
  const int result = !endKept ? 1 : (std::fabs(c.x1 - x1) < 1 && std::fabs(c.y1 - y1) < 1 ? 0 : 2);
  // A drawing measured for the fit of its view counts the whole segment with its head, so that
  // the view makes room for what the rectangle cuts off; the result is the clip's all the same.
  if (canvas.MeasuresOnly()) {
    SegmentWithCross(x1, y1, x2, y2, canvas);
    if (barbLength != 0) DrawArrowHead(barbLength, x1, y1, x2, y2, canvas);
    return result;
  }
  if (c.outside) return 1;
  SegmentWithCross(c.x1, c.y1, c.x2, c.y2, canvas);
  if (endKept && barbLength != 0) DrawArrowHead(barbLength, c.x1, c.y1, c.x2, c.y2, canvas);
  return result;
}

void DrawArrowHead(int barbLength, double x1, double y1, double x2, double y2, Canvas& canvas) {
  const SegmentDirection d = DirectionOf(x1, y1, x2, y2);
  const double a = barbLength;
  if (!(2 * a < d.length)) return;
  // Seen from the tip the barbs point back, 12.6 degrees to either side of the shaft. For (0,
  // 0)-(100, 0) and barb length 10 they end near (90.2, 2.2) and (90.2, -2.2).
  Line(canvas, x2, y2, x2 + a * std::cos(d.angle - kBarbAngle), y2 + a * std::sin(d.angle - kBarbAngle));
  Line(canvas, x2, y2, x2 + a * std::cos(d.angle + kBarbAngle), y2 + a * std::sin(d.angle + kBarbAngle));
}

int DrawBlockArrow(const BlockArrowShape& shape, double x1, double y1, double x2, double y2, const int* /*clip*/,
                   Canvas& canvas) {
  const int headLength = shape.head, width = shape.width;
  const SegmentDirection d = DirectionOf(x1, y1, x2, y2);
  const double c = std::cos(d.angle), s = std::sin(d.angle);
  const double sx = s * width / 2, cx = c * width / 2;
  const double L = d.length, h = headLength;
  // For (0, 0)-(100, 0) with head 20 and width 10 the points are (0, 0), (0, 5), (80, 5), (80,
  // 10), (100, 0), (80, -10), (80, -5), (0, -5) and the first again, which closes the outline.
  double px[9], py[9];
  px[0] = x1, py[0] = y1;
  px[1] = px[0] - sx, py[1] = py[0] + cx;
  px[2] = px[1] + (L - h) * c, py[2] = py[1] + (L - h) * s;
  px[3] = px[2] - sx, py[3] = py[2] + cx;
  px[4] = x1 + L * c, py[4] = y1 + L * s;
  px[5] = px[3] + 4 * sx, py[5] = py[3] - 4 * cx;
  px[6] = px[5] - sx, py[6] = py[5] + cx;
  px[7] = px[1] + 2 * sx, py[7] = py[1] - 2 * cx;
  px[8] = px[0], py[8] = py[0];
  canvas.MoveTo(ToPixel(px[0]), ToPixel(py[0]));
  for (int i = 1; i < 9; ++i) canvas.LineTo(ToPixel(px[i]), ToPixel(py[i]));
  return 0;
}

void DrawCircle(int drawFlag, int hollow, int cx, int cy, double radius, Canvas& canvas) {
  if (drawFlag == 0) return;
  canvas.SetBrushStyle(hollow != 0 ? BrushStyle::Clear : BrushStyle::Solid);
  canvas.Ellipse(ToPixel(cx - radius), ToPixel(cy + radius), ToPixel(cx + radius), ToPixel(cy - radius));
}

void DrawAngleArc(const AngleArc& arc, Canvas& canvas) {
  const int mode = arc.mode;
  const double startAngle = arc.start, sweep = arc.sweep, cx = arc.cx, cy = arc.cy;
  if (mode != 0 && mode != 1) return;
  const double end = mode == 0 ? startAngle + sweep : startAngle - sweep;
  // ArcAbout runs counter-clockwise from its first ray, so the smaller angle has to go first in
  // either mode. Clockwise from 90 degrees over 30 gives end = 60, and the arc is drawn from 60 to
  // 90.
  const double lo = std::min(startAngle, end), hi = std::max(startAngle, end);
  const double R = arc.radius;
  canvas.SetPenWidth(arc.penWidth);
  ArcAbout(canvas, cx, cy, R, {ToPixel(cx + R * std::cos(lo)), ToPixel(cy - R * std::sin(lo))},
           {ToPixel(cx + R * std::cos(hi)), ToPixel(cy - R * std::sin(hi))});
  canvas.SetPenWidth(3);
  // The pen turns white only after the arc, which takes the colour already on the canvas. The
  // notches run along the radius from R - 5 to R - 2.
  canvas.SetPenColor(kColorWhite);
  for (double a : {lo, hi})
    Line(canvas, cx + (R - 5) * std::cos(a), cy - (R - 5) * std::sin(a), cx + (R - 2) * std::cos(a),
         cy - (R - 2) * std::sin(a));
}

int DrawArcArrow(const ArcArrow& arrow, Canvas& canvas) {
  const ArcArrowShape& shape = arrow.shape;
  const double x1 = arrow.centre.x, y1 = arrow.centre.y, x2 = arrow.toward.x, y2 = arrow.toward.y;
  // Direction of point 2 seen from point 1 with y up, and their distance.
  const SegmentDirection dir = DirectionOf(x1, -y1, x2, -y2);
  const double phi = dir.angle;
  const double R = dir.length * shape.radius;
  // u is half the span of the arc. With sweep 0.3 it is 54 degrees, so for phi = 0 the arc runs
  // from -54 to 54; a head of 0.3 takes 32.4 degrees of that, and barbShift -0.1 makes delta -1.62
  // degrees.
  const double u = kPi * shape.sweep;
  const double a0 = phi - u, a1 = phi + u;
  const double delta = u * shape.head * shape.barbShift;
  double A = kTwoPi * R * shape.sweep;
  double H = A * shape.head;
  double W = A * shape.width;
  // The floor of one pixel keeps A and H usable as divisors below.
  if (A < 1) A = 1;
  if (H < 1) H = 1;
  if (W < 1) W = 1;
  const bool headAtA1 = arrow.value > 0;

  auto at = [&](double rho, double angle) {
    return CanvasPoint{ToPixel(x1 + rho * std::cos(angle)), ToPixel(y1 - rho * std::sin(angle))};
  };

  CanvasPoint tail[3], headEnd[3], barb[3];
  CanvasPoint tip{};
  // The middle pass draws nothing and only fixes the tip at the full end of the arc; the inner and
  // outer edges stop short by the angle of the head. In the example above, with value > 0, they
  // end at 21.6 degrees and the barbs lie at about 20, so a negative shift sweeps the barbs back
  // from the tip.
  for (int i = -1; i <= 1; ++i) {
    const double rho = R + i * W / 2;
    double lo = a0, hi = a1;
    if (i != 0) {
      if (headAtA1)
        hi = a1 - 2 * u * shape.head;
      else
        lo = a0 + 2 * u * shape.head;
    }
    const CanvasPoint eLo = at(rho, lo), eHi = at(rho, hi);
    headEnd[i + 1] = headAtA1 ? eHi : eLo;
    tail[i + 1] = headAtA1 ? eLo : eHi;
    barb[i + 1] = at(rho + 0.4 * W * i, headAtA1 ? hi + delta : lo - delta);
    if (i == 0)
      tip = headEnd[1];
    else
      ArcAbout(canvas, x1, y1, rho, eLo, eHi);
  }

  // Closes the tail of the band. This is the only stroke of the arrow that is clipped, and its
  // result is returned for the whole arrow.
  const int result = DrawClippedLine(0, tail[0].x, tail[0].y, tail[2].x, tail[2].y, arrow.clip, canvas);

  // The label and the value at the tail end.
  const int h = arrow.labelSize / 2, g = arrow.subscriptSize;
  const double rho = R + W / 2;
  // Moves the label in from the tail by half of h + g, measured along the arc: with h + g = 16 and
  // R = 40 that is 8 pixels, or 0.2 radians.
  const double labelAngle = headAtA1 ? a0 + (h + g) * kPi * shape.sweep / A : a1 - (h + g) * kPi * shape.sweep / A;
  const CanvasPoint L = at(h + rho + g, labelAngle);
  const auto label = [&](Canvas& c, CanvasPoint from) {
    const CanvasPoint end = DrawDesignation(c, from, {arrow.label, true, "", arrow.subscript, arrow.labelSize, g});
    DrawDesignation(c, {end.x, end.y}, {arrow.valueText, false, "", "", arrow.labelSize - 2, g - 2});
  };
  // Within the plan's rectangle, when the arrow has one, the label stays whole.
  if (arrow.clip)
    DrawLabelWithin(canvas, {L.x - h - 4, L.y - h - g}, RectOfClip(arrow.clip), label, arrow.labels);
  else
    label(canvas, {L.x - h - 4, L.y - h - g});

  // The head: each band edge runs into a barb, and a curved side joins the barb to the tip.
  const double tipDist = std::hypot(tip.x - x1, tip.y - y1);
  const double halfAngle = H > 0.5 ? std::atan(0.8 * W / H) : kHalfPi;
  for (int i : {-1, 1}) {
    const double s = i;
    // The centre found below lies rhoSide from the tip, so an arc of that radius passes through
    // the tip; its other end is set by the ray through the barb.
    const double rhoSide = i < 0 ? tipDist - 0.8 * W : tipDist + W;
    // The vector from the tip to point 1 at length rhoSide, turned counter-clockwise on the
    // screen by t (y down: (dx cos t + dy sin t, -dx sin t + dy cos t)).
    const double t = headAtA1 ? s * halfAngle : -s * halfAngle;
    double dx = x1 - tip.x, dy = y1 - tip.y;
    const double len = std::hypot(dx, dy);
    // If the tip coincides with point 1, dividing by len would give NaN.
    if (len > 0) {
      dx *= rhoSide / len;
      dy *= rhoSide / len;
    }
    const double cx = tip.x + dx * std::cos(t) + dy * std::sin(t);
    const double cy = tip.y - dx * std::sin(t) + dy * std::cos(t);
    const CanvasPoint edge = headEnd[i + 1], b = barb[i + 1];
    canvas.MoveTo(edge.x, edge.y);
    canvas.LineTo(b.x, b.y);
    if (headAtA1)
      ArcAbout(canvas, cx, cy, rhoSide, b, tip);
    else
      ArcAbout(canvas, cx, cy, rhoSide, tip, b);
  }
  return result;
}

void DrawParamMarker(const ParamMarker& marker, Canvas& canvas, int language) {
  const double x1 = marker.from.x, y1 = marker.from.y, x2 = marker.to.x, y2 = marker.to.y;
  const int kind = marker.kind;
  canvas.SetPenWidth(2);
  const int g = marker.fontSize, s = marker.subscriptSize;
  const double L = std::hypot(x2 - x1, y2 - y1);
  // t is a fraction of the segment, 0.5 being its middle. With g = 12, s = 8 and L = 200 one step
  // of shift is 30 pixels, so shift 1 gives 0.65. A segment of almost no length takes 1, which
  // avoids dividing by it.
  const double t = L < 1e-6 ? 1.0 : (g + s) * 1.5 / L * marker.shift + 0.5;
  const CanvasPoint at = VectorLabelPosition(1, {ToPixel(x1), ToPixel(y1)}, {ToPixel(x2), ToPixel(y2)}, g, s + 5, t);
  std::string letter = " ";
  if (kind >= 0 && kind <= 2) letter = LangText(language, 230900 + kind);
  const auto mark = [&](Canvas& c, CanvasPoint from) {
    DrawDesignation(c, from, {letter, true, "", std::to_string(marker.vector), g, s - 1});
    // Drawn after the letter, so it has to be hollow; a filled circle would cover the letter.
    DrawCircle(1, 1, g + from.x - s / 3, g + s / 3 + from.y, g, c);
  };
  if (marker.clip)
    DrawLabelWithin(canvas, at, RectOfClip(marker.clip), mark, marker.labels);
  else
    mark(canvas, at);
}

void DrawPlanAxes(const PlanProjection& view, const PlanAxes& axes, Canvas& canvas) {
  if (axes.gridCode != 4 && axes.gridCode != 5) return;
  canvas.SetPenColor(axes.color);
  canvas.SetFontColor(axes.color);
  canvas.SetPenWidth(axes.penWidth);
  canvas.SetPenStyle(PenStyle::Solid);
  const double S = view.scale, ox = view.originX, oy = view.originY;
  const auto& R = view.R;
  const int* clip = view.clip;
  const int barbLength = axes.barbLength;
  const double xMin = axes.extent[0], xMax = axes.extent[1], yMin = axes.extent[2], yMax = axes.extent[3],
               zMin = axes.extent[4], zMax = axes.extent[5];

  double e = S * xMax + 15;
  // R is used here even when spatial is 0, unlike in ProjectModelPoint. A planar view therefore
  // needs R[0][0] and R[1][1] at 1 and R[1][0] at 0 for its axes to match its points.
  double ex = ox + e * R[0][0], ey = oy - e * R[1][0];
  if (DrawClippedLine(barbLength, ox + S * xMin * R[0][0], oy - S * xMin * R[1][0], ex, ey, clip, canvas) == 0)
    canvas.TextOut(ToPixel(ex) - 15, ToPixel(ey) + 4, "X");

  e = S * yMax + 15;
  ey = oy - e * R[1][1];
  if (DrawClippedLine(barbLength, ox, oy - S * yMin * R[1][1], ox, ey, clip, canvas) == 0)
    canvas.TextOut(ToPixel(ox) - 22, ToPixel(ey) - 8, "Y");

  if (view.spatial == 0) return;
  e = S * zMax + 15;
  ex = ox + e * R[0][2];
  ey = oy - e * R[1][2];
  if (DrawClippedLine(barbLength, ox + S * zMin * R[0][2], oy - S * zMin * R[1][2], ex, ey, clip, canvas) == 0)
    canvas.TextOut(ToPixel(ex) - 10, ToPixel(ey), "Z");
}

void DrawScaleBar(int x, int y, int length, const std::string& text, Color color, Color brushColor, Canvas& canvas) {
  // The pen is set in full because the canvas keeps the last settings; DrawAngleArc, for one,
  // leaves it white.
  canvas.SetPenWidth(2);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenColor(color);
  canvas.SetFontColor(color);
  canvas.SetBrushColor(brushColor);
  canvas.SetFontStyle(kFontBold);
  canvas.SetFontSize(12);
  canvas.MoveTo(x, y - 2);
  canvas.LineTo(x, y + 2);
  canvas.MoveTo(x + length, y - 2);
  canvas.LineTo(x + length, y + 2);
  canvas.MoveTo(x, y);
  canvas.LineTo(x + length, y);
  canvas.TextOut(x + length / 5, y - 21, text);
}

// Must follow the offsets in DrawScaleBar, where the text starts at y - 21 and the ticks reach y +
// 2. The width is that of the bar alone, so the text is covered only while it fits in the last
// four fifths of the length.
CanvasRect ScaleBarBox(int x, int y, int length) { return {x, y - 23, x + length, y + 3}; }
