// The linear actuator of the structural scheme: a variable-length vector drawn as a barrel
// with a piston and a rod, laid out from the vector's smallest and largest length over the
// cycle so that the barrel holds the whole stroke.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tracks.h"
#include "model/pi.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/structural_scheme.h"
#include "plan/calc/symbols.h"

namespace {

struct Vec2 {
  double x = 0, y = 0;
};
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }

// Screen direction of a model angle (y grows downwards on the screen).
Vec2 Dir(double angle) { return {std::cos(angle), -std::sin(angle)}; }
// The layout stays in doubles, and this rounds a finished point for the calls that take whole
// pixels.
CanvasPoint Px(Vec2 p) { return {ToPixel(p.x), ToPixel(p.y)}; }

// Planar length and direction of the segment from the start W to the end of the vector,
// given as start minus end.
void SpanOf(double dx, double dy, double& length, double& angle) {
  // The relative threshold keeps dy / dx away from a vanishing dx. As the differences are start
  // minus end, the signs choose the opposite quadrant: dx = 3, dy = 4 gives length 5 and angle
  // 0.927 - pi = -2.214.
  if (std::fabs(dx) > std::fabs(dy) * 1e-9) {
    length = std::sqrt(dx * dx + dy * dy);
    const double it = std::fabs(std::atan(dy / dx));
    if (dx > 0 && dy > 0)
      angle = it - kPi;
    else if (dx > 0)
      angle = kPi - it;
    else if (dy > 0)
      angle = -it;
    else
      angle = it;
  } else if (dy < 0) {
    length = -dy;
    angle = kHalfPi;
  } else {
    // Two coinciding points also end here, with length 0 and angle -pi/2.
    length = dy;
    angle = -kHalfPi;
  }
}

}  // namespace

VectorSpan ComputeVectorSpan(const MODEL& model, const PlanSources& sources, PlanDrawState& state, int position,
                             int vector, int previous) {
  VectorSpan pass[2];
  for (int k = 0; k < 2; ++k) {
    // Pass 1 is the position asked for, pass 0 its neighbour: the one before, or position 1 when
    // position 0 is asked for.
    const int q = k == 1 ? position : (position == 0 ? 1 : position - 1);
    const PlanTrackPoint w = ReadPlanTrack(sources, state, previous, q, model.PositionCount);
    const PlanTrackPoint v = ReadPlanTrack(sources, state, vector, q, model.PositionCount);
    // Where the previous vector's track point marks a change, the vector starts from brk instead
    // of end.
    const double* start = w.change != 0 ? w.brk : w.end;
    VectorSpan& s = pass[k];
    s.dx = start[0] - v.end[0];
    s.dy = start[1] - v.end[1];
    s.dz = start[2] - v.end[2];
    SpanOf(s.dx, s.dy, s.length, s.angle);
  }
  // At position 0 the neighbour comes later, so the difference is reversed to keep the sense of
  // the cycle: 1.0 at position 0 and 1.2 at position 1 give +0.2, sign 1. An unchanged length
  // gives -1.
  const double change = position == 0 ? pass[0].length - pass[1].length : pass[1].length - pass[0].length;
  VectorSpan out = pass[1];
  out.sign = change > 0 ? 1 : -1;
  return out;
}

void DrawCylinder(PlanElementContext& ctx, double startX, double startY, int& labelX, int& labelY) {
  Canvas& canvas = ctx.canvas;
  const int v = ctx.vector;
  const PLAN_POL& plan = ctx.model.PlanOptions;
  const int* clip = plan.DrawRect;
  // Kept because the highlight fills change both colours before the outline is drawn.
  const Color pen = canvas.PenColor(), brush = canvas.BrushColor();
  const Vec2 S{startX, startY}, E{ctx.endX, ctx.endY};
  auto line = [&](Vec2 a, Vec2 b) { DrawClippedLine(0, a.x, a.y, b.x, b.y, clip, canvas); };

  canvas.SetPenWidth(1);
  // This thin line is the whole drawing when there are no tracks or the length does not vary; the
  // label position is then left as it came in.
  line(S, E);
  if (!ctx.sources.vectorTracks) return;
  const Point_K& track = ctx.sources.vectorTracks[v];
  const double d = std::fabs(track.LengthRange[1] - track.LengthRange[0]);
  if (d <= 1e-10) return;

  canvas.SetPenWidth(3);
  const VectorSpan span =
      ComputeVectorSpan(ctx.model, ctx.sources, ctx.state, ctx.model.CurrentPosition, v, ctx.previousVector);
  const double L = span.length, a0 = span.angle;
  const int s = span.sign;
  const double lmin = std::min(std::fabs(track.LengthRange[0]), std::fabs(track.LengthRange[1]));
  const double lmax = std::max(std::fabs(track.LengthRange[0]), std::fabs(track.LengthRange[1]));
  const double k = plan.Scale;
  const int style = ctx.settings.CylinderStyle;
  const bool fixedStart = track.FixedEnd == kFixedStart;
  // The long layout needs the shortest length to exceed the stroke d by more than 5 percent of d:
  // 0.5 with a stroke of 0.3 qualifies, 0.3 with 0.3 does not.
  const bool longLayout = lmin - 1.05 * d > 0;

  // Layout: anchor P1, rod end P2, drawing angle a, sign g, base Q, barrel length Lb and
  // piston distance m (pixels).
  Vec2 P1, P2, Q;
  double a = a0, g = 1, Lb = 0, m = 0;
  if (style == 1) {
    // The piston keeps 10 px from both barrel ends. At 100 px/m with lengths 0.5 to 0.8 and a
    // fixed start, the barrel spans 20 to 70 px from S and the piston travels from 30 to 60.
    Lb = 20 + d * k;
    m = 20;
    if (fixedStart) {
      P1 = S, P2 = E, a = a0 + kPi, g = -1;
      Q = S + (lmin * k - 30) * Dir(a0);
    } else {
      P1 = E - (lmax * k + 40) * Dir(a0), P2 = S, a = a0, g = 1;
      Q = P1 + 10 * Dir(a0);
    }
  } else if (longLayout) {
    // The barrel lies between the vector's ends, with 0.1 c of clearance at each end of the
    // stroke. For lengths 0.5 to 0.8 at 100 px/m, c is 0.2, the barrel spans 12 to 46 px from P1
    // and the piston moves from 14 to 44.
    const double c = lmin - d;
    if (fixedStart)
      P1 = S, P2 = E, a = a0 + kPi;
    else
      P1 = E, P2 = S, a = a0;
    g = L <= 0 ? 1 : -1;
    Q = P1 + g * 0.6 * c * k * Dir(a);
    Lb = (0.2 * c + d) * k;
    m = (0.3 * c + d) * k;
  } else {
    // Too short to hold the barrel, the vector gets it behind its start, and S becomes the rod
    // end. With d = 0.3 at 100 px/m the barrel is 35.4 px long and the piston moves between 33 and
    // 3 px from Q, nearing Q as the vector grows.
    const double c = 0.9 * d;
    P1 = E - (2 * d + lmax - 0.5 * c) * k * Dir(a0), P2 = S, a = a0;
    g = L <= 0 ? -1 : 1;
    Q = P1 + g * 0.3 * c * k * Dir(a);
    Lb = (0.2 * c + d) * k;
    m = (0.2 * c + d) * k;
  }
  const Vec2 f = Dir(a), nPlus = Dir(a + kHalfPi), nMinus = Dir(a - kHalfPi);
  // The piston sits at a constant distance m from the rod end, so the changing length alone moves
  // it along the barrel.
  const Vec2 R = P2 - g * m * f;
  const Vec2 D = P2 - g * 8 * f;

  if (ctx.settings.CylinderHighlight != 0) {
    const Color red1 = MakeColor(232, 55, 51), blue1 = MakeColor(148, 207, 239);
    const Color red2 = MakeColor(237, 48, 33), blue2 = MakeColor(166, 202, 240);
    const bool growing = s == 1;
    auto polygon = [&](Color fill, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
      canvas.SetPenColor(kColorWhite);
      canvas.SetBrushColor(fill);
      canvas.SetBrushStyle(BrushStyle::Solid);
      canvas.Polygon({Px(p1), Px(p2), Px(p3), Px(p4)});
    };
    // For a nonzero length this equals g in styles 0 and 2, so the fill covers the same rectangle
    // as the outline.
    const double along = style != 1 && !longLayout ? 1.0 : -1.0;
    if (style != 1) {
      const Vec2 b1 = Q + 14 * nPlus, b2 = b1 + along * Lb * f, b3 = b2 + 28 * nMinus, b4 = b3 - along * Lb * f;
      const Color fill = longLayout ? (growing ? blue2 : red2) : (growing ? red2 : blue2);
      polygon(fill, b1, b2, b3, b4);
    }
    if (style == 0 || style == 1) {
      // T is the piston's place. In style 0 this second fill covers the part from Q to the piston
      // over the full barrel fill, so it has to come after it.
      const Vec2 T = style == 1 ? R : (longLayout ? P2 + m * f : P2 - m * f);
      Color fill;
      if (style == 1)
        fill = growing ? blue1 : red1;
      else if (longLayout)
        fill = growing ? red1 : blue1;
      else
        fill = growing ? blue2 : red2;
      polygon(fill, Q + 14 * nPlus, T + 14 * nPlus, T + 14 * nMinus, Q + 14 * nMinus);
    }
  }

  // The outline in the colours of entry.
  canvas.SetPenColor(pen);
  canvas.SetBrushColor(brush);
  canvas.SetPenWidth(3);
  const bool numbered = plan.NumberVectors != 0;
  if (numbered) DrawVectorNumber(ctx, Px(P1), Px(Q), 0.7, "", labelX, labelY);
  if (ctx.settings.CylinderFrame != 0) line(Q, P1);
  // Each wall ends in an 8 px lip turned inwards, which leaves a 12 px opening in the 28 px
  // barrel. The piston, 16 px across, is wider than that opening.
  const Vec2 B1 = Q + 14 * nPlus, B2 = B1 + g * Lb * f, B3 = B2 + 8 * nMinus;
  const Vec2 C1 = Q + 14 * nMinus, C2 = C1 + g * Lb * f, C3 = C2 + 8 * nPlus;
  line(Q, B1), line(B1, B2), line(B2, B3);
  line(Q, C1), line(C1, C2), line(C2, C3);
  if (numbered) DrawVectorNumber(ctx, Px(P2), Px(R), 0.2, ",", labelX, labelY);
  canvas.SetPenWidth(3);
  line(D, R);
  line(R, R + 8 * nPlus);
  line(R, R + 8 * nMinus);

  if (style == 2) {
    const CanvasPoint r1 = Px(R + 8 * nPlus), r2 = Px(R + 8 * nMinus);
    const Vec2 A = Q + 8 * nPlus;
    // Lb - d * k does not depend on the current position, so the zigzag keeps its number of
    // strokes and only stretches or tightens: 6 strokes below 48 px, otherwise 12. N has to be
    // even for the last stroke to end at A.
    const int N = static_cast<int>((Lb - d * k) / 4) < 12 ? 6 : 12;
    const Vec2 sigma = (1.0 / N) * (A - Vec2{double(r1.x), double(r1.y)});
    const Vec2 R1{double(r1.x), double(r1.y)}, R2{double(r2.x), double(r2.y)};
    for (int i = 0; i < N / 2; ++i) {
      const Vec2 p = R1 + (2.0 * i) * sigma, q = R2 + (2.0 * i + 1) * sigma, next = R1 + (2.0 * (i + 1)) * sigma;
      line(p, q);
      line(q, next);
    }
  }
  if (style == 0) DrawCircle(1, 0, ToPixel(P2.x), ToPixel(P2.y), kSchemeHingeRadius, canvas);
  // The same setting governs the line from Q to P1, so the barrel's mounting line and its support
  // appear or vanish together.
  if (ctx.settings.CylinderFrame != 0) {
    if (fixedStart)
      DrawSupport(ctx.sources, v, {kSchemeSupportSize, kSchemeSupportHatch}, {P1.x, P1.y}, {P2.x, P2.y}, canvas);
    else
      DrawSupport(ctx.sources, v, {kSchemeSupportSize, kSchemeSupportHatch}, {P2.x, P2.y}, {P1.x, P1.y}, canvas);
  }
}
