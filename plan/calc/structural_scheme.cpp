/*
 * Draws one vector of the structural scheme per call. DrawPlanVector picks the element by the kind
 * in the vector's track: a moving link is drawn here with its support, bar, hinges, link marks and
 * number, while a varying length goes to DrawCylinder. It then updates the draft anchor and the
 * trajectories in the shared PlanDrawState, so positions have to be drawn in cycle order for the
 * trajectories to join up. Model points are read from the end-point tracks at the current
 * position, a vector's start being found through the vector before it.
 */
#include "plan/calc/structural_scheme.h"

#include <cmath>
#include <string>

#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/pi.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"

namespace {

// Direction of the support's slanted side: about 239.94 degrees.
constexpr double kSupportAngle = 4.187743007235194;

struct Point3 {
  double x = 0, y = 0, z = 0;
};

Point3 EndOf(const PlanElementContext& ctx, int v) {
  const PlanTrackPoint p = ReadPlanTrack(ctx.sources, ctx.state, v, ctx.model.CurrentPosition, ctx.model.PositionCount);
  return {p.end[0], p.end[1], p.end[2]};
}

double Distance(const Point3& a, const Point3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The screen point of a model point, without coordinate legs.
void Project(const PlanElementContext& ctx, const Point3& p, double& sx, double& sy) {
  const ScreenPoint at =
      ProjectModelPoint(ProjectionOf(ctx.model.PlanOptions, ctx.model.Tip_Mod), {}, p.x, p.y, p.z, ctx.canvas);
  sx = at.x;
  sy = at.y;
}

// The angle-link mark of parameter p (1 alpha, 2 beta) of the vector: an arc between the two
// vectors' directions where they meet, or a half circle at the free end of the shorter of
// two overlapping parallel vectors.
void DrawLinkMark(PlanElementContext& ctx, int p, double sx, double sy) {
  if (!ctx.sources.vectors) return;
  const Vector* vectors = ctx.sources.vectors;
  const int v = ctx.vector;
  const Vector& vec = vectors[v];
  const int T = vec.LinkType[p];
  if ((T != 0 && T != 1) || vec.LinkSourceParam[p] == kLinkParamNone) return;
  const int u = vec.LinkSource[p];
  if (!InVectorTable(u)) return;
  const double theta = vec.Value[p];
  const double delta = vec.LinkCoef[p];
  const double rv = vec.Value[0], ru = vectors[u].Value[0];
  // Tolerances follow the digit settings: with 3 length digits, points closer than 0.001 count as
  // meeting, and angles are compared in the same way.
  const double tL = std::pow(0.1, ctx.model.Units.LengthDigits);
  const double tA = std::pow(0.1, ctx.model.Units.AngleDigits);

  const Point3 Eu = EndOf(ctx, u), Ev = EndOf(ctx, v), Sv = EndOf(ctx, ctx.previousVector);
  Point3 Su;
  // When no contour holds u, Su stays at the origin, so each use of it is guarded by haveSu;
  // otherwise a vector at the origin would seem to meet it.
  const bool haveSu = FindVectorStart(ctx.model, ctx.sources, ctx.state, u, Su.x, Su.y, Su.z) >= 0;
  auto meet = [tL](const Point3& a, const Point3& b) { return Distance(a, b) < tL; };
  auto arc = [&](int flag, double start, double sweep, double cx, double cy) {
    DrawAngleArc({flag, 3, kSchemeLinkArcRadius, start, sweep, cx, cy}, ctx.canvas);
  };
  auto halfAt = [&](int flag, double start, const Point3& point) {
    double px = 0, py = 0;
    Project(ctx, point, px, py);
    arc(flag, start, kPi, px, py);
  };
  const double ex = ctx.endX, ey = ctx.endY;

  // The first pair of ends that meets decides the case, in the order end-end, end of u with start
  // of v, start of u with end of v, start-start. Where v's end is the meeting point the arc starts
  // at theta - pi, looking back along v; where its start is, at theta.
  if (meet(Eu, Ev)) {
    const double start = theta - kPi;
    // Vectors sharing their ends overlap when delta is near 0, and an arc would have no sweep. The
    // half circle then goes to the free start of the shorter one; with equal lengths there is no
    // shorter one and nothing is drawn.
    if (std::fabs(delta) > tA)
      arc(T == 0 ? 1 : 0, start, delta, ex, ey);
    else if (rv < ru) {
      if (std::fabs(rv) > tL) arc(T, start, kPi, sx, sy);
    } else if (haveSu && std::fabs(rv - ru) > tL) {
      halfAt(T, start, Su);
    }
  } else if (meet(Eu, Sv)) {
    const double start = theta;
    // In a chain the overlap comes at delta near pi, where v folds back over u, so the arc sweeps
    // the remaining angle: a delta of pi/3 leaves 2 pi/3.
    if (std::fabs(delta - kPi) > tA)
      arc(T, start, kPi - delta, sx, sy);
    else if (rv < ru)
      arc(T, start, kPi, ex, ey);
    else if (haveSu && std::fabs(rv - ru) > tL)
      halfAt(T, start, Su);
  } else if (haveSu && meet(Su, Ev)) {
    const double start = theta - kPi;
    if (std::fabs(delta - kPi) > tA)
      arc(T, start, kPi - delta, ex, ey);
    else if (rv < ru)
      arc(T, start, kPi, sx, sy);
    else
      halfAt(T, start, Eu);
  } else if (haveSu && meet(Su, Sv)) {
    // With both starts shared the free ends are the vectors' ends: v's when it is the shorter,
    // else u's.
    const double start = theta;
    if (std::fabs(delta) > tA)
      arc(T, start, -delta, sx, sy);
    else if (rv < ru)
      arc(T, start, kPi, ex, ey);
    else
      halfAt(T, start, Eu);
  }
}

}  // namespace

void DrawVectorNumber(PlanElementContext& ctx, CanvasPoint from, CanvasPoint to, double t, const std::string& super,
                      int& labelX, int& labelY) {
  const int size = ctx.state.PlanFontSize, small = ctx.state.PlanSubFontSize;
  const CanvasPoint label = VectorLabelPosition(-1, from, to, size, small, t);
  labelX = label.x;
  labelY = label.y;
  SymbolDrawing symbol;
  symbol.mainSize = size - 4;
  symbol.superSize = small;
  symbol.subSize = small;
  symbol.mainItalic = true;
  symbol.main = std::to_string(ctx.vector);
  symbol.super = super;
  symbol.endX = &labelX;
  symbol.endY = &labelY;
  // Placed as the plan's other labels, clear of them and of the scheme's lines, within its
  // drawing rectangle; the end written is that of the label where it went.
  PlaceLabel(
      ctx.canvas, label, RectOfClip(ctx.model.PlanOptions.DrawRect),
      [&](Canvas& c, CanvasPoint at) {
        // PlaceLabel may run this more than once, on a measuring canvas and then on the real one,
        // so place and canvas are set anew each time. The last run is the real drawing, which
        // leaves its own end in labelX and labelY.
        symbol.x = at.x, symbol.y = at.y, symbol.canvas = &c;
        DrawSymbol(symbol);
      },
      &ctx.state.Labels);
}

void DrawSupport(const PlanSources& sources, int vector, const SupportShape& shape, ScreenPoint a, ScreenPoint b,
                 Canvas& canvas) {
  const int size = shape.size, hatch = shape.hatch;
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  if (!sources.vectorTracks || !InVectorTable(vector)) return;
  const int f = sources.vectorTracks[vector].FixedEnd;
  if (f == kFixedNone) return;
  // The fixed end is the triangle's top corner, where the hinge sits.
  const double hx = f == kFixedStart ? ax : bx, hy = f == kFixedStart ? ay : by;
  const Color brush = canvas.BrushColor();
  const int x1 = ToPixel(hx), y1 = ToPixel(hy);
  // Screen y grows downwards, hence the minus before the sine. With size 28 the lower left corner
  // falls about 14 px left of the hinge and 24 px below it, and the base runs 28 px to the right,
  // which makes the triangle nearly equilateral.
  const double cx = hx + size * std::cos(kSupportAngle), cy = hy - size * std::sin(kSupportAngle);
  const int u = ToPixel(cx), Y = ToPixel(cy);
  canvas.SetPenWidth(3);
  canvas.SetBrushColor(kColorWhite);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.Polygon({{x1, y1}, {u, Y}, {ToPixel(cx + size), Y}});
  DrawCircle(1, 0, x1, y1, kSchemeHingeRadius, canvas);
  canvas.SetPenWidth(1);
  // Three strokes start 8, 14 and 20 px along the base, each slanting 6 px to the left on its way
  // down. These offsets are fixed and do not scale with the size.
  for (int k = 0; k < 3; ++k) {
    canvas.MoveTo(u + 8 + 6 * k, Y);
    canvas.LineTo(u + 2 + 6 * k, Y + hatch);
  }
  // The pen is left at width 1 and the brush solid, so a caller needing another width must set it
  // again.
  canvas.SetBrushColor(brush);
}

int FindVectorStart(const MODEL& model, const PlanSources& sources, PlanDrawState& state, int vector, double& x,
                    double& y, double& z) {
  const int P = model.CurrentPosition, n = model.PositionCount;
  const int contours = ClampCount(model.ContourCount, kModelContourCount);
  for (int j = 0; j < contours; ++j) {
    const int c = model.ContourOrder[j];
    // Entries outside the contour table are skipped before they are used as an index.
    if (c < 1 || c > kMaxContourNumber) continue;
    const CONTUR& C = model.Contours[c];
    const int count = std::min(std::max(C.VectorCount, 0), kContourVectorMax);
    for (int k = 0; k < count; ++k) {
      if (C.Vectors[k] != vector) continue;
      if (k == 0) {
        double p[3] = {C.Start[0], C.Start[1], C.Start[2]};
        // The first vector has none before it, so it starts at the contour's own start point. With
        // a non-zero StartMode that point is an offset from the end of StartVector: (0.1, 0, 0) on
        // an end at (0.5, 0.2, 0) gives (0.6, 0.2, 0).
        if (C.StartMode != 0) {
          const PlanTrackPoint s = ReadPlanTrack(sources, state, C.StartVector, P, n);
          for (int i = 0; i < 3; ++i) p[i] += s.end[i];
        }
        x = p[0], y = p[1], z = p[2];
        return 0;
      }
      const int before = C.Vectors[k - 1];
      const PlanTrackPoint e = ReadPlanTrack(sources, state, before, P, n);
      x = e.end[0], y = e.end[1], z = e.end[2];
      return before;
    }
  }
  return -1;
}

void DrawPlanVector(PlanElementContext& ctx, double& startX, double& startY, int& labelX, int& labelY) {
  Canvas& canvas = ctx.canvas;
  const Color pen = canvas.PenColor(), brush = canvas.BrushColor();
  const int v = ctx.vector;
  // Without tracks, or for a number outside the table, no element is drawn, but the anchor and
  // trajectories below are still updated.
  const int kind =
      ctx.sources.vectorTracks && InVectorTable(v) ? ctx.sources.vectorTracks[v].RelatedNo : kMotionNotSeen;
  const int* clip = ctx.model.PlanOptions.DrawRect;
  const double sx = startX, sy = startY, ex = ctx.endX, ey = ctx.endY;

  if (kind == kMotionMoving) {
    // The support goes first because its triangle is filled white and would cover the bar; it also
    // leaves the pen at width 1, so the bar's width is set after it.
    DrawSupport(ctx.sources, v, {kSchemeSupportSize, kSchemeSupportHatch}, {sx, sy}, {ex, ey}, canvas);
    canvas.SetPenWidth(3);
    DrawClippedLine(0, sx, sy, ex, ey, clip, canvas);
    DrawCircle(1, 0, ToPixel(sx), ToPixel(sy), kSchemeHingeRadius, canvas);
    DrawCircle(1, 0, ToPixel(ex), ToPixel(ey), kSchemeHingeRadius, canvas);
    DrawLinkMark(ctx, 1, sx, sy);
    DrawLinkMark(ctx, 2, sx, sy);
    canvas.SetPenColor(pen);
    if (ctx.model.PlanOptions.NumberVectors != 0)
      DrawVectorNumber(ctx, {ToPixel(sx), ToPixel(sy)}, {ToPixel(ex), ToPixel(ey)}, 0.5, "", labelX, labelY);
  } else if (kind == kMotionLength) {
    DrawCylinder(ctx, sx, sy, labelX, labelY);
  }

  PlanDrawState& state = ctx.state;
  if (v == state.DraftAnchorVector) {
    state.DraftAnchorX = ToPixel(ex);
    state.DraftAnchorY = ToPixel(ey);
  }
  // A missing list counts as empty, and the count is held to the size of the per-track arrays in
  // the state.
  const int tracks =
      ctx.sources.trackVectors ? std::min(std::max(ctx.sources.trackVectorCount, 0), kPlanTrackListSize) : 0;
  for (int e = 0; e < tracks; ++e) {
    // Vector 0 gets no trajectory, so zero entries in the list match nothing.
    if (ctx.sources.trackVectors[e] != v || v == 0) continue;
    // Position 0 just records the point, which keeps a new cycle from being joined to the last
    // point of the one before. Positions 0, 1 and 2 thus give two segments, drawn on the second
    // canvas.
    if (ctx.model.CurrentPosition != 0 && state.TrackStarted[e])
      DrawClippedLine(0, state.TrackLastX[e], state.TrackLastY[e], ex, ey, clip, ctx.second);
    state.TrackLastX[e] = ToPixel(ex);
    state.TrackLastY[e] = ToPixel(ey);
    state.TrackStarted[e] = true;
  }
  canvas.SetPenColor(pen);
  canvas.SetBrushColor(brush);
}
