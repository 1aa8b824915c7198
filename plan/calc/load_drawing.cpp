/*
 * Turns computed loads into arrows, crosses and labels on a plan canvas. Each drawing function
 * finds the arrow's ends in screen pixels, sets the ink, draws clipped to the plan's rectangle and
 * then adds labels if the plan numbers its vectors. Arrow length follows one rule: with the fixed
 * scale it grows with the force, otherwise it comes from the reference length alone.
 * DrawReactionArrows can hand a label over through its callback, and DrawPinForce writes the
 * labels of the arrows listed in its mark. The caller keeps the hodograph tip between calls, so
 * positions have to be drawn in order for its line to join up.
 */
#include "plan/calc/load_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/dynamics.h"
#include "model/labels.h"
#include "model/model_record.h"
#include "model/pi.h"
#include "plan/calc/model_symbols.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "platform/bounds_canvas.h"

namespace {

// The order is left, right, top, bottom, as DrawRect holds it, not the x, y, x, y order of a zoom
// frame.
void Clip(const PLAN_POL& plan, int clip[4]) {
  for (int i = 0; i < 4; ++i) clip[i] = plan.DrawRect[i];
}

// Sets the font colour along with the pen so that a label matches its arrow, and puts the style
// back to solid because earlier drawing may have left dots or dashes. Callers that want another
// width or style set it after this call.
void Ink(Canvas& canvas, Color color, int width) {
  canvas.SetPenColor(color);
  canvas.SetFontColor(color);
  canvas.SetPenWidth(width);
  canvas.SetPenStyle(PenStyle::Solid);
}

// "=" and a force value in the model's force unit, written at `at`.
void ValueAfter(Canvas& canvas, CanvasPoint at, const std::string& prefix, const ED_IZM& units, int quantity,
                double newtons, int size) {
  DrawDesignation(
      canvas, at,
      {prefix + FormatByQuantity(units, quantity, newtons * ForceUnitFactor(units)), false, "", "", size, size});
}

// The edges count as inside, so a pin lying exactly on the border keeps its label.
bool Within(CanvasPoint p, const CanvasRect& r) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The label of a reaction named by its pairs ("R4-3", or "R4-3+R8-5" for a pin) with its value
// after them, or, wrapped, below them.
void DrawReactionLabel(Canvas& canvas, CanvasPoint at, const std::vector<std::string>& pairs, const std::string& prefix,
                       double newtons, const LoadStyle& style, bool wrapped) {
  // ex and ey are the running write position: each piece starts where the one before it ended.
  // Pairs "4-3" and "8-5" give R4-3, then "+", then R8-5, and the value follows at the last end
  // point.
  int ex = at.x, ey = at.y;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    if (k > 0) {
      const CanvasPoint end = DrawDesignation(canvas, {ex, ey}, {"+", false, "", "", style.labelSize, style.subSize});
      ex = end.x, ey = end.y;
    }
    SymbolDrawing s;
    s.mainSize = style.labelSize;
    s.subSize = s.superSize = style.subSize;
    s.mainBold = s.mainItalic = true;
    s.main = "R";
    s.sub = pairs[k];
    s.x = ex, s.y = ey, s.canvas = &canvas, s.endX = &ex, s.endY = &ey;
    DrawSymbol(s);
  }
  if (wrapped) {
    // Below the names and their subscripts, as the subscript lies under the main text.
    const int kept = canvas.FontSize();
    // Text height depends on the font size in force, so each size is set before its measurement
    // and the caller's size is put back afterwards.
    canvas.SetFontSize(style.labelSize);
    const int mainHeight = canvas.TextHeight("R");
    canvas.SetFontSize(style.subSize);
    // With sizes 18 and 9 the subscript starts 18 - 9 / 3 = 15 pixels down, and its own height is
    // added to that. The value goes below whichever reaches lower, the name or its subscript.
    const int subBottom = style.labelSize - style.subSize / 3 + canvas.TextHeight(pairs.empty() ? "1" : pairs[0]);
    canvas.SetFontSize(kept);
    ex = at.x, ey = at.y + std::max(mainHeight, subBottom);
  }
  ValueAfter(canvas, {ex, ey}, prefix, style.units, 6, newtons, style.labelSize);
}

// A reaction's label beside its pin `at`, on one line or, where that has no room, wrapped.
void PlaceReactionLabel(Canvas& canvas, CanvasPoint at, const CanvasRect& within, const std::vector<std::string>& pairs,
                        const std::string& prefix, double newtons, const LoadStyle& style, LabelLayout* layout) {
  // Both candidates draw the same content and differ only in the last flag, the one-line form
  // coming first.
  DrawLabelBeside(canvas, at, within,
                  {[&](Canvas& c, CanvasPoint p) { DrawReactionLabel(c, p, pairs, prefix, newtons, style, false); },
                   [&](Canvas& c, CanvasPoint p) { DrawReactionLabel(c, p, pairs, prefix, newtons, style, true); }},
                  layout);
}

void Cross(Canvas& canvas, int x, int y, int half, const int clip[4]) {
  DrawClippedLine(1, x - half, y, x + half, y, clip, canvas);
  DrawClippedLine(1, x, y - half, x, y + half, clip, canvas);
}

}  // namespace

void GravityArrowEnd(int gravityAxis, double x, double y, double length, double& gx, double& gy) {
  gx = x;
  gy = y;
  const int axis = std::abs(gravityAxis);
  const double sign = gravityAxis < 0 ? -1.0 : 1.0;
  // Screen y grows downwards, so a positive Y axis subtracts. From y = 100 with length 30, axis 2
  // ends at 70 and axis -2 at 130.
  if (axis == 1)
    gx = x + sign * length;
  else if (axis == 2)
    gy = y - sign * length;
}

void DrawForceRec(SeriesStore* store, const Force_1& force, const ForceMark& mark, const LoadStyle& style,
                  Canvas& canvas) {
  const int appl = force.ApplVector, dir = force.DirVector;
  const Vector* table = mark.table;
  // A caller may offer a force to every vector; only its application vector draws it, so it
  // appears once. The table tests must stay ahead of the indexing below. A direction number that
  // is in the table but names no model vector is dealt with at the tail.
  if (mark.vector != appl || !InVectorTable(appl) || !InVectorTable(dir) || !table) return;
  const double F = SeriesValueAt(store, force, mark.position, force.Curve.CurY);

  const PLAN_POL& plan = style.plan;
  const LoadArrowScale& scale = style.scale;
  const CoordinateLegs legs{plan.VectorsMode == 0 ? plan.GridAxes : 0};
  PlanProjection view = ProjectionOf(plan, style.spatial);

  // The point of application.
  const double ra = table[appl].Value[0];
  // A negative length means the vector points opposite to its stored angle, hence the half turn.
  // With length -2 and all angles zero, a positive PointR puts the point to the left of the start
  // along x.
  double a1 = table[appl].Value[1] + force.PointA;
  if (ra < 0) a1 += kPi;
  const double b1 = table[appl].Value[2] + force.PointB;
  const double pr = force.PointR;
  // Moving the origin to the vector's start makes the projection treat the polar offset as
  // relative to it. view is a local copy, so changing it leaves the plan alone.
  view.originX = mark.start.x;
  view.originY = mark.start.y;
  const ScreenPoint p = ProjectModelPoint(view, legs, pr * std::cos(a1) * std::cos(b1), pr * std::sin(a1),
                                          pr * std::cos(a1) * std::sin(b1), canvas);

  // The tail, against the force's direction: the direction vector's angles and the force's
  // own, or the force's alone without a direction vector (entry 0 of the table is the
  // solvers' scratch, no direction).
  double a2 = force.AngleA + kPi, b2 = force.AngleB;
  if (IsModelVector(dir)) {
    a2 += table[dir].Value[1];
    if (table[dir].Value[0] < 0) a2 += kPi;
    b2 += table[dir].Value[2];
  }
  // The scale below becomes the reference length, so L is a multiple of it. With the fixed scale,
  // F = 200 and a reference of 0.5 give 100 pixels, and F = -200 puts the tail 100 pixels on the
  // other side. Without it L is 1 and the length says nothing about the force. The point of
  // application must be projected before the scale is replaced.
  const double L = scale.fixed == 1 ? F : 1.0;
  view.originX = p.x;
  view.originY = p.y;
  view.scale = scale.reference;
  const ScreenPoint t = ProjectModelPoint(view, legs, L * std::cos(a2) * std::cos(b2), L * std::sin(a2),
                                          L * std::cos(a2) * std::sin(b2), canvas);

  Ink(canvas, style.color, 2);
  // Runs from the tail to the point of application, so the head touches the point the force acts
  // on.
  DrawBlockArrow({25, 8}, t.x, t.y, p.x, p.y, view.clip, canvas);
  canvas.SetPenWidth(1);
  canvas.SetPenStyle(PenStyle::Dot);

  if (plan.NumberVectors == 1)
    DrawLabelWithin(
        canvas, {ToPixel(t.x + 3), ToPixel(t.y + 5)}, RectOfClip(view.clip),
        [&](Canvas& c, CanvasPoint at) {
          // The index counts from 0 and the label from 1, so force 0 is written as F with
          // subscript 1.
          const CanvasPoint end = DrawDesignation(
              c, at, {"F", true, "", std::to_string(mark.index + 1), style.labelSize - 4, style.subSize - 2});
          ValueAfter(c, end, "=", style.units, 6, F, style.labelSize - 4);
        },
        style.labels);
}

void DrawGravityForces(const Vector& v, int number, CanvasPoint start, const LoadStyle& style, Canvas& canvas) {
  const int spatial = style.spatial, gravityAxis = style.gravityAxis;
  const LoadArrowScale& scale = style.scale;
  PlanProjection view = ProjectionOf(style.plan, spatial);
  view.originX = start.x;
  view.originY = start.y;
  const int* clip = view.clip;
  const Mass mass = v.MassProps;
  // The clamp keeps the loop within two entries of the mass arrays, whatever count the record
  // holds.
  const int centres = std::clamp(static_cast<int>(mass.CentreCount), 0, 2);
  const double alpha = v.Value[1], beta = v.Value[2];
  for (int i = 0; i < centres; ++i) {
    const double m = mass.Masses[i];
    // Written as a negated comparison so that a NaN mass is skipped as well as a negligible one.
    if (!(m >= 1e-6)) continue;
    const double a = alpha + mass.Angle1[i];
    // In a planar model b is zero, which makes the z term vanish and leaves x and y unshortened.
    const double b = spatial != 0 ? beta + mass.Angle2[i] : 0.0;
    const double ri = mass.Radius[i];
    const ScreenPoint centre = ProjectModelPoint(view, {}, ri * std::cos(a) * std::cos(b), ri * std::sin(a),
                                                 ri * std::cos(a) * std::sin(b), canvas);
    const double cx = centre.x, cy = centre.y;
    // Without the fixed scale a single weight gets half the reference length, so a reference of 60
    // gives 30 pixels against 60 for the total weight in DrawMassCentre.
    const double length = scale.fixed == 1 ? m * kGravityAcceleration * scale.reference : 0.5 * scale.reference;
    double gx = 0, gy = 0;
    GravityArrowEnd(gravityAxis, cx, cy, length, gx, gy);

    Ink(canvas, style.color, 1);
    const int ix = ToPixel(cx), iy = ToPixel(cy);
    Cross(canvas, ix, iy, 2, clip);
    const int cut = DrawBlockArrow({15, 2}, ix, iy, ToPixel(gx), ToPixel(gy), clip, canvas);
    // A cut arrow has no visible tip to label. The loop goes on, since the vector's other centre
    // may still fit.
    if (style.plan.NumberVectors == 0 || cut != 0) continue;
    // The label beside the arrow's tip; no place is defined for the Z axis (a zero arrow).
    int dx = 0, dy = 0;
    switch (gravityAxis) {
      case -2:
      case 2:
        dx = 2, dy = -17;
        break;
      case -1:
        dx = -27, dy = -27;
        break;
      case 1:
        dx = 7, dy = -27;
        break;
      default:
        dx = 2, dy = -17;
        break;
    }
    DrawLabelWithin(
        canvas, {ToPixel(gx) + dx, ToPixel(gy) + dy}, RectOfClip(clip),
        [&](Canvas& c, CanvasPoint at) {
          const CanvasPoint end = DrawDesignation(
              c, at, {"G", true, std::to_string(i + 1), std::to_string(number), style.labelSize, style.subSize});
          ValueAfter(c, end, "=", style.units, 4, m * kGravityAcceleration, style.labelSize);
        },
        style.labels);
  }
}

void DrawReactionArrows(const Vector& v, const ReactionView& view, const LoadStyle& style, CanvasPoint& hodograph,
                        Canvas& canvas) {
  const int number = view.number, labelSize = style.labelSize, subSize = style.subSize;
  const PLAN_POL& plan = style.plan;
  const LoadArrowScale& scale = style.scale;
  if (view.hodographVector != 0 && view.hodographVector != number) return;
  int clip[4];
  Clip(plan, clip);
  // Both entries start as hinge 0 with a count of 1, so a code other than 1 or 2 draws the start
  // hinge. Code 1 replaces it with the end, and code 2 keeps the start and adds the end.
  int hinges[2] = {0, 0};
  int count = 1;
  if (view.hodographHinge == 1)
    hinges[0] = 1;
  else if (view.hodographHinge == 2)
    hinges[1] = 1, count = 2;

  for (int h = 0; h < count; ++h) {
    const int j = hinges[h];
    if (view.weld[j]) continue;
    const int other = j == 0 ? view.previous : view.next;
    double px = j == 0 ? view.start.x : view.end.x, py = j == 0 ? view.start.y : view.end.y;
    // In this mode all arrows leave from one pole, so their tips can be compared as points of a
    // curve.
    if (view.loadMode == 21) px = ToPixel(plan.ViewOrigin[0]), py = ToPixel(plan.ViewOrigin[1]);
    const double mag = v.LoadMag[j], phi = v.LoadAlpha[j];
    double F = mag;
    // Without the fixed scale a force of practically zero gets zero length; a full-length arrow
    // would show a reaction that is not there.
    if (scale.fixed != 1) F = std::fabs(mag) > 1e-8 ? 1.0 : 0.0;
    // The sine is subtracted because screen y grows downwards: from y = 100, an angle of pi/2 and
    // a length of 40 end at 60.
    const double qx = px + F * scale.reference * std::cos(phi), qy = py - F * scale.reference * std::sin(phi);

    Ink(canvas, style.color, 3);
    const int cut = DrawClippedLine(12, px, py, qx, qy, clip, canvas);
    // Asked only after the arrow is on the canvas, so returning true gives up the label and not
    // the arrow. Welded hinges never get this far.
    if (view.leaveLabelToPin && view.leaveLabelToPin(j, {ToPixel(px), ToPixel(py)})) continue;
    const int qix = ToPixel(qx), qiy = ToPixel(qy);
    const CanvasRect within = RectOfClip(clip);
    // A hodograph's labels name its points, the arrows' tips; every other reaction's label
    // stands at its hinge, where the arrow starts, and needs only the hinge within the picture.
    const bool atTip = view.loadMode == 21 || view.hodographVector == number;
    const CanvasPoint hinge{ToPixel(px), ToPixel(py)};
    if (plan.NumberVectors == 0 || (atTip ? cut != 0 : !Within(hinge, within))) continue;
    const std::string pair = ReactionSubscript(number, other);
    SymbolDrawing label;
    label.mainSize = labelSize;
    label.subSize = subSize;
    label.superSize = subSize;
    label.mainBold = label.mainItalic = true;
    label.main = "R";
    std::string prefix = "=";
    if (view.loadMode == 2) {
      label.sub = pair;
    } else {
      canvas.SetPenWidth(1);
      canvas.SetPenStyle(PenStyle::Dash);
      prefix = "(" + std::to_string(view.position) + ")=";
      if (view.hodographVector == number) {
        // Joins the previous tip to this one. Position 0 has no predecessor, so the incoming point
        // is ignored there.
        if (view.position != 0) DrawClippedLine(0, hodograph.x, hodograph.y, qx, qy, clip, canvas);
        DrawLabelWithin(
            canvas, {ToPixel(px) + 4, ToPixel(py) + 4}, within,
            [&](Canvas& c, CanvasPoint at) {
              DrawDesignation(c, at, {std::to_string(number), true, "", "", labelSize, subSize});
            },
            style.labels);
      } else {
        label.sub = pair;
      }
    }
    if (atTip)
      DrawLabelWithin(
          canvas, {qix + 4, qiy + 4}, within,
          [&](Canvas& c, CanvasPoint at) {
            // Works on a copy and draws only through the canvas it is handed, so the label gives
            // the same result however often it is drawn.
            SymbolDrawing s = label;
            int ex = 0, ey = 0;
            s.x = at.x, s.y = at.y, s.canvas = &c, s.endX = &ex, s.endY = &ey;
            DrawSymbol(s);
            ValueAfter(c, {ex, ey}, prefix, style.units, 6, mag, labelSize);
          },
          style.labels);
    else
      PlaceReactionLabel(canvas, hinge, within, {label.sub}, prefix, mag, style, style.labels);
    // Must stay after the line that joins the tips, which still needs the previous one.
    hodograph = {qix, qiy};
  }
}

void DrawMassCentre(const Dinam& loads, int position, const LoadStyle& style, Canvas& canvas) {
  // No mass was found on any vector placed: there is no centre to draw.
  if (!(loads.TotalMass > 0)) return;
  const PLAN_POL& plan = style.plan;
  const LoadArrowScale& scale = style.scale;
  const int labelSize = style.labelSize, subSize = style.subSize;
  const PlanProjection view = ProjectionOf(plan, style.spatial);
  const int* clip = view.clip;
  const ScreenPoint centre =
      ProjectModelPoint(view, {}, loads.MassCentre[0], loads.MassCentre[1], loads.MassCentre[2], canvas);
  const int ix = ToPixel(centre.x), iy = ToPixel(centre.y);
  Ink(canvas, style.color, 3);
  Cross(canvas, ix, iy, 4, clip);

  const double weight = loads.TotalMass * kGravityAcceleration;
  const double length = scale.fixed == 1 ? weight * scale.reference : scale.reference;
  double gx = 0, gy = 0;
  GravityArrowEnd(style.gravityAxis, ix, iy, length, gx, gy);
  canvas.SetPenWidth(2);
  const int cut = DrawBlockArrow({20, 4}, ix, iy, ToPixel(gx), ToPixel(gy), clip, canvas);
  // A cut arrow drops both labels, the centre's name included, even if the cross itself is
  // visible.
  if (plan.NumberVectors == 0 || cut != 0) return;
  canvas.SetPenStyle(PenStyle::Dash);
  const CanvasRect within = RectOfClip(clip);
  DrawLabelBeside(
      canvas, {ix, iy}, within,
      [&](Canvas& c, CanvasPoint at) {
        DrawDesignation(c, at, {"цм", true, "", "", labelSize, subSize});
      },
      style.labels);
  DrawLabelWithin(
      canvas, {ToPixel(gx) + 3, ToPixel(gy) - 5}, within,
      [&](Canvas& c, CanvasPoint at) {
        const CanvasPoint end = DrawDesignation(c, at, {"G", true, "", "SUM", labelSize, subSize});
        ValueAfter(c, end, "(" + std::to_string(position) + ")=", style.units, 4, weight, labelSize);
      },
      style.labels);
}

void DrawPinForce(const PinMark& pin, const LoadStyle& style, Canvas& canvas) {
  const PLAN_POL& plan = style.plan;
  int clip[4];
  Clip(plan, clip);
  // Without a drawn share the pin's own arrow and combined label are left out, but the other
  // arrows listed at the pin still get their labels.
  const bool shares = std::any_of(pin.arrows.begin(), pin.arrows.end(), [](const PinArrow& d) { return d.share; });
  const double F = style.scale.fixed == 1 ? pin.mag : (std::fabs(pin.mag) > 1e-8 ? 1.0 : 0.0);
  const double qx = pin.at.x + F * style.scale.reference * std::cos(pin.alpha);
  const double qy = pin.at.y - F * style.scale.reference * std::sin(pin.alpha);
  Ink(canvas, style.color, 5);
  if (shares) DrawClippedLine(14, pin.at.x, pin.at.y, qx, qy, clip, canvas);
  canvas.SetPenWidth(1);
  const CanvasRect within = RectOfClip(clip);
  if (plan.NumberVectors == 0 || !Within(pin.at, within)) return;
  // The pin's label, the widest, then those of the arrows at the pin, all beside the pin (an
  // arrow's tip may reach as far as another joint), each apart from the others and from the
  // labels and lines of the drawing, where the drawing lays them out.
  LabelLayout own;
  // Without a shared layout the labels would not know of each other, so a local one keeps at least
  // this pin's labels apart. It has to outlive the calls to place.
  LabelLayout* layout = style.labels ? style.labels : &own;
  auto place = [&](const std::vector<std::string>& pairs, double newtons) {
    PlaceReactionLabel(canvas, pin.at, within, pairs, pin.prefix, newtons, style, layout);
  };
  if (shares) place(pin.pairs, pin.mag);
  // Covers arrows that are no share of the pin too. Shares 4-3 and 8-5 give three labels:
  // R4-3+R8-5 with the pin's force, then R4-3 and R8-5 with their own.
  for (const PinArrow& share : pin.arrows) place({share.pair}, share.mag);
}
