/*
 * Integrates swept areas over the intermediate steps of each cycle position and turns them into
 * CSV text. For each step Gear_calc solves the mechanism, lets Gear_points refresh the followed
 * end points, then compares lengths and points with those kept in one GearStep from the step
 * before. Order matters: the areas must be taken before the previous values are overwritten at the
 * end of the step. The current positions of both models serve as loop counters, so they are put
 * back before the outcome is decided, and files are written only when every position was solved.
 */
#include "modules/calc/gear_connection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/units.h"
#include "modules/calc/cycle_solve.h"

namespace {

// Gives the slot of a vector in GearReferencePoints, or -1 when it is not followed; Gear_points
// relies on the -1 to pass such vectors by.
int TrackedIndex(int vector) {
  for (int k = 0; k < 5; ++k)
    if (kGearTrackedVectors[k] == vector) return k;
  return -1;
}

double Distance(const GearPoint& a, const GearPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Area swept between two steps by a segment whose length went from `before` to `now` while
// its end moved by `d`.
double Swept(double now, double before, double d) { return (now + before) * d * 0.5; }

// The state of a position's intermediate steps.
struct GearStep {
  // Not cleared between steps, so a followed vector that no contour meets keeps its last point and
  // shows zero travel.
  GearReferencePoints points;
  GearPoint prev3, prev31, prev40;
  double prevR3 = 0, prevR6 = 0, prevR10 = 0, prevR31 = 0, prevR40 = 0;
  double si3 = 0, si6 = 0, si10 = 0;
  // `pending` gathers the area of vector 3 while `engaged` is still false; it joins `sum` only if
  // engagement comes later in the same position.
  double sum3 = 0, sum = 0, down = 0, up = 0, pending = 0;
  int state6 = 12, state10 = 12;
  bool engaged = false;
};

// Classifies a length against r3: 1 below zero, 23 beyond r3, 12 from 0 to r3 with both ends
// included. With r3 = 5, a length of 5 gives 12 and 6 gives 23.
int LengthState(double r, double r3) { return r < 0 ? 1 : (r > r3 ? 23 : 12); }

}  // namespace

// The fallback to slot 0 keeps the index in bounds, but writing through it for an unfollowed
// vector would overwrite the point of vector 3, so Gear_points checks TrackedIndex first.
GearPoint& GearReferencePoints::Of(int vector) { return point[std::max(TrackedIndex(vector), 0)]; }

void Gear_points(bool spatial, const CONTUR& contour, double x, double y, double z, const Vector* table,
                 bool takePoints, GearReferencePoints& points) {
  (void)z;  // the Z sum takes no part in the reference points
  const double x0 = contour.Start[0] + x;
  const double y0 = contour.Start[1] + y;
  double sx = 0, sy = 0;
  const int count = ClampCount(contour.VectorCount, kContourVectorMax);
  for (int k = 0; k < count; ++k) {
    const int v = contour.Vectors[k];
    if (!InVectorTable(v)) continue;
    const double r = table[v].Value[0], a = table[v].Value[1], b = table[v].Value[2];
    sx += spatial ? r * std::cos(a) * std::cos(b) : r * std::cos(a);
    sy += r * std::sin(a);
    // The sums already include this vector, so the point stored is its end and not its start. A
    // vector met again, here or in a later contour, replaces the earlier point.
    if (takePoints && TrackedIndex(v) >= 0) points.Of(v) = {x0 + sx, y0 + sy};
  }
}

ModuleOutcome Gear_calc(ModelDocument& doc, SolveContext& ctx, std::string_view title) {
  MODEL& model = doc.Model;
  Vector* table = doc.VectorTable();
  if (ctx.Settings.UseIntermediateArgs != 1)
    return ModuleOutcome::Refuse(ModuleText(ModuleMessage::GearNeedsIntermediateArgs));
  // Must come before the reference below is bound, since the pointer may be null.
  if (ctx.IntermediateModel == nullptr || ctx.IntermediateModel->PositionCount < 1)
    return ModuleOutcome::Refuse(ModuleText(ModuleMessage::GearNoIntermediatePositions));
  MODEL& intermediateModel = *ctx.IntermediateModel;
  const std::string refusal = CheckPositionCount(model.PositionCount, 1);
  if (!refusal.empty()) return ModuleOutcome::Refuse(refusal);
  if (doc.Folder().empty()) return ModuleOutcome::Refuse(ModuleText(ModuleMessage::GearNoFolder));
  const int steps = std::min<int>(intermediateModel.PositionCount, kMaxIntermediatePositionCount);

  const bool spatial = model.Tip_Mod != 0;
  const ED_IZM units = model.Units;
  const double lf = LengthUnitFactor(units);
  auto length = [&](double v) { return FormatByQuantity(units, 0, v * lf, '.'); };
  // Areas need the length factor twice: with a factor of 1000, 0.002 becomes 2000.
  auto area = [&](double v) { return FormatByQuantity(units, 0, v * lf * lf, '.'); };
  auto pointRow = [&](const GearPoint& p) {
    const std::string x = length(p.x), y = length(p.y);
    return CFormat("%24s;%24s;%24s;%24s\n", x, y, x, y);
  };

  const int savedPosition = model.CurrentPosition;
  const int savedStep = intermediateModel.CurrentPosition;
  std::string gearTable = CFormat("\n %s ", title);
  gearTable += "\n №; ";
  gearTable += " Si3; Ssum3; Si6; Si10; Ssum; State6; State10; S_Down; S_Up";
  std::string outer, down, up;  // the step rows of the position in hand
  // Lives across positions; step 0 of each position resets the sums and states, and no earlier
  // point is used until step 1.
  GearStep g;
  std::vector<int> missed;  // positions with a step not computed
  const int contourCount = ClampCount(model.ContourCount, kModelContourCount);
  for (int p = 0; p < model.PositionCount; ++p) {
    model.CurrentPosition = p;
    g.sum3 = g.sum = 0;
    gearTable += CFormat("\n %3d ; ", p);
    outer.clear();
    down.clear();
    up.clear();
    g.down = g.up = 0;
    for (int s = 0; s < steps; ++s) {
      intermediateModel.CurrentPosition = s;
      // Positions come in rising order, so comparing with the last entry is enough to list each
      // one once however many of its steps fail. The walk goes on to collect all failed positions.
      if (!SolvePosition(ctx, model, table) && (missed.empty() || missed.back() != p)) missed.push_back(p);
      double x = 0, y = 0, z = 0;
      for (int i = 0; i < contourCount; ++i) {
        const int c = model.ContourOrder[i];
        // The order list holds contour numbers counted from 1; entries outside the range are
        // skipped before they can index Contours.
        if (c < 1 || c > kMaxContourNumber) continue;
        ComputeContourVectorEnd(model, table, c, x, y, z);
        Gear_points(spatial, model.Contours[c], x, y, z, table, true, g.points);
      }
      const double r3 = table[3].Value[0], r6 = table[6].Value[0], r10 = table[10].Value[0];
      const double r31 = table[31].Value[0], r40 = table[40].Value[0];
      // The first step has nothing to compare with, so it only fixes the starting states, which
      // stay unchanged for the rest of the position.
      if (s == 0) {
        g.state6 = LengthState(r6, r3);
        g.state10 = LengthState(r10, r3);
        g.pending = g.sum3 = g.sum = 0;
        g.engaged = false;
      } else {
        const double d3 = Distance(g.points.Of(3), g.prev3);
        g.si3 = Swept(r3, g.prevR3, d3);
        g.sum3 += g.si3;
        g.down += Swept(r31, g.prevR31, Distance(g.points.Of(31), g.prev31));
        g.up += Swept(r40, g.prevR40, Distance(g.points.Of(40), g.prev40));
        // Vectors 6 and 10 sweep an area only when their length lies above 0 and up to r3 at both
        // ends of the step; a step that enters or leaves this range counts as 0. Both use the
        // travel of vector 3's end point.
        auto inside = [r3](double r) { return 0 < r && r <= r3; };
        g.si6 = inside(r6) && inside(g.prevR6) ? Swept(r6, g.prevR6, d3) : 0;
        g.si10 = inside(r10) && inside(g.prevR10) ? Swept(r10, g.prevR10, d3) : 0;
        const bool flag10 = g.si10 > 1e-10, flag6 = g.si6 > 1e-10;
        // An area already present in the first interval means there was no waiting phase, so
        // nothing pending is added later.
        if (s == 1 && (flag10 || flag6)) g.engaged = true;
        bool added = false;
        if (flag10) {
          // Vector 10 began longer than r3 and has now come within it: the area of vector 3
          // gathered while waiting is added once, and setting `engaged` prevents a second
          // addition.
          if (g.state10 == 23 && !g.engaged) {
            g.sum += g.pending;
            g.engaged = true;
          }
          if (g.state10 == 1 || g.state10 == 12 || g.state10 == 23) {
            g.sum += g.si10;
            added = true;
          }
        }
        if (flag6) {
          if (g.state6 == 1 && !g.engaged) {
            g.sum += g.pending;
            g.engaged = true;
          }
          // Vector 6 cuts its area off the step. Alone it leaves si3 - si6; when si10 was already
          // added it is taken from that. With si3 = 5, si10 = 4 and si6 = 1 the step gives 4
          // without vector 10's area and 3 with it.
          if (!added) {
            g.sum += g.si3 - g.si6;
            added = true;
          } else {
            g.sum -= g.si6;
          }
        }
        // Tested after both branches, so the step that brings engagement does not also go into
        // `pending`.
        if (!g.engaged) g.pending += g.si3;
      }
      g.prev3 = g.points.Of(3);
      g.prevR3 = r3, g.prevR6 = r6, g.prevR10 = r10;
      for (int v : {3, 13, 17}) outer += pointRow(g.points.Of(v));
      down += pointRow(g.points.Of(31));
      up += pointRow(g.points.Of(40));
      g.prev31 = g.points.Of(31), g.prev40 = g.points.Of(40);
      g.prevR31 = r31, g.prevR40 = r40;
    }
    // Si3, Si6 and Si10 are the areas of the last step only, while the sums cover the whole
    // position and the states are those of step 0.
    gearTable += CFormat(" %24s; %24s; %24s; %24s; %24s; %2d; %2d; %24s; %24s", area(g.si3), area(g.sum3), area(g.si6),
                         area(g.si10), area(g.sum), g.state6, g.state10, area(g.down), area(g.up));
  }
  model.CurrentPosition = savedPosition;
  intermediateModel.CurrentPosition = savedStep;
  if (!missed.empty()) return NotComputedOutcome(missed);

  std::string failed;
  const std::pair<const char*, const std::string*> files[] = {{"zub.csv", &gearTable},
                                                              {"zub_o.csv", &outer},
                                                              {"zub_p.csv", &outer},
                                                              {"DifDown.csv", &down},
                                                              {"DifUp.csv", &up}};
  // A failed write does not stop the others; the messages are joined with "; ", so a Failed
  // outcome can still leave some files newly written.
  for (const auto& [name, text] : files) {
    std::string error;
    if (!WriteModuleTextFile(doc.PathOf(name), *text, error)) failed += (failed.empty() ? "" : "; ") + error;
  }
  if (!failed.empty()) return ModuleOutcome::Fail(failed);
  return ModuleOutcome::Success();
}
