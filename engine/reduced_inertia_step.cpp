#include "engine/reduced_inertia_step.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/apart_solve.h"
#include "engine/dynamics.h"
#include "engine/reduced_loads.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/pi.h"
#include "model/series.h"

namespace {

// Metres and radians: a last position this close to the first one is the first one again.
constexpr double kClosure = 1e-6;

// Whether the positions in a and b are one: every vector of the same length and the same
// angles but for whole turns.
bool SamePosition(const Vector* a, const Vector* b) {
  for (int v = 1; v < kVectorTableSize; ++v) {
    if (std::fabs(a[v].Value[0] - b[v].Value[0]) > kClosure * std::max(1.0, std::fabs(b[v].Value[0]))) return false;
    for (int c = 1; c <= 2; ++c)
      if (std::fabs(std::remainder(a[v].Value[c] - b[v].Value[c], kTwoPi)) > kClosure) return false;
  }
  return true;
}

// Solves step s apart and gives its end of a step; false when the position is not computed.
bool PointAt(ApartSolve& apart, int s, const Pr_n_i& set, ReducedInertiaPoint& point) {
  if (!apart.Solve(s)) return false;
  MODEL& m = apart.Model();
  ComputeReducedLoads(apart.Run(), m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours,
                      m.Units, apart.Table());
  point = ReducedInertiaPointOf(set, apart.Table(), m.Loads.ReducedSum2);
  return true;
}

// The end of the step at the walk step a document's table was solved at last, kept for the
// step after it: a pass that solves one position after another forms each step from the
// position it just left, without solving that position again apart. It holds while the table
// was solved from that step on (one run of steps of the table's mark) and the masses and the
// curves' coordinates are those it was taken with.
struct LastInertiaPoint {
  uint64_t chain = 0;
  int index = -1;
  std::vector<Mass> masses;
  Graf curves[kGraphSetCurveMax];
  ReducedInertiaPoint point;

  // The masses of the first `count` records, compared and kept in place (a pass takes them
  // at every position).
  bool SameMasses(const Vector* table, int count) const {
    if (masses.size() != std::size_t(std::max(count, 0))) return false;
    for (int v = 0; v < count; ++v)
      if (std::memcmp(&masses[std::size_t(v)], &table[v].MassProps, sizeof(Mass)) != 0) return false;
    return true;
  }
  void KeepMasses(const Vector* table, int count) {
    masses.resize(std::size_t(std::max(count, 0)));
    for (int v = 0; v < count; ++v) masses[std::size_t(v)] = table[v].MassProps;
  }
  bool SameCurves(const Pr_n_i& set) const {
    for (int b = 0; b < kGraphSetCurveMax; ++b)
      if (curves[b].YVector != set.Curves[b].YVector || curves[b].YComponent != set.Curves[b].YComponent) return false;
    return true;
  }
};

}  // namespace

bool NeedsReducedInertiaStep(const Pr_n_i& set) {
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b)
    if (set.Curves[b].YCode == ReducedInertiaDerivative && set.Curves[b].YComponent >= 0) return true;
  return false;
}

ReducedInertiaPoint ReducedInertiaPointOf(const Pr_n_i& set, const Vector* table, double s2) {
  ReducedInertiaPoint p;
  p.s2 = s2;
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    const Graf& curve = set.Curves[b];
    const int v = curve.YVector, c = curve.YComponent;
    if (table && IsModelVector(v) && c >= 0 && c <= kCurveComponentMax) {
      p.q[b] = table[v].Value[c];
      p.w[b] = table[v].Rate[c];
    }
  }
  return p;
}

ReducedInertiaStep ReducedInertiaStepAt(SolveContext& ctx, const MODEL& model, const Vector* table, const Pr_n_i& set) {
  ReducedInertiaStep step;
  if (!table || !NeedsReducedInertiaStep(set)) return step;
  const ReducedInertiaPoint here = ReducedInertiaPointOf(set, table, set.Sum2);
  // The point the pass left at the step before, in a document's table.
  ModelDocument* doc = ctx.Document();
  LastInertiaPoint* last = doc && table == doc->VectorTable() ? &doc->Attached<LastInertiaPoint>() : nullptr;
  const SolvedTableMark& mark = ctx.TableMarkOf(table);
  const bool follows = last && mark.Step().index > 0 && last->chain == mark.Chain() &&
                       last->index == mark.Step().index - 1 && last->SameMasses(table, mark.Count()) &&
                       last->SameCurves(set);
  const ReducedInertiaPoint before = follows ? last->point : ReducedInertiaPoint{};
  if (last) {
    last->chain = mark.Chain();
    last->index = mark.Step().index;
    if (!follows) last->KeepMasses(table, mark.Count());
    std::copy(set.Curves, set.Curves + kGraphSetCurveMax, last->curves);
    last->point = here;
  }
  // The solver's steps: the intermediate positions when the run steps through them.
  const MODEL* stepping = SteppingIntermediateModel(ctx, model);
  const MODEL& stepModel = stepping ? *stepping : model;
  const int n = ClampCount(stepModel.PositionCount, stepping ? kMaxIntermediatePositionCount : kMaxPositionCount);
  const int k = stepModel.CurrentPosition;
  if (n < 2 || k < 0 || k >= n) return step;
  if (k > 0 && follows) {
    step.from = before;
    step.to = here;
    step.known = true;
    return step;
  }
  ApartSolve apart(ctx, model, table);
  if (k > 0) {
    step.known = PointAt(apart, k - 1, set, step.from);
    step.to = here;
    return step;
  }
  // Position 0: the last step of a cycle that closes, else the first step (solved apart from
  // the current position again).
  if (n > 2 && PointAt(apart, n - 2, set, step.from) && PointAt(apart, n - 1, set, step.to) &&
      SamePosition(apart.Table(), table)) {
    step.known = true;
    return step;
  }
  ApartSolve first(ctx, model, table);
  step.from = here;
  step.known = PointAt(first, 1, set, step.to);
  return step;
}

bool InertiaDerivativeOverStep(const ReducedInertiaStep& step, int b, const ED_IZM& units, double& value) {
  if (!step.known || b < 0 || b >= kGraphSetCurveMax) return false;
  const double w0 = step.from.w[b], w1 = step.to.w[b];
  const double dq = step.to.q[b] - step.from.q[b];
  // The rates as the reduced inertia's own curve takes them.
  const double still = 1e-9 * std::pow(10.0, -2.0 * units.VelocityDigits);
  if (!(std::fabs(w0 * w0) > still) || !(std::fabs(w1 * w1) > still) || !(std::fabs(dq) > 1e-12)) return false;
  value = (step.to.s2 / (w1 * w1) - step.from.s2 / (w0 * w0)) / dq;
  return std::isfinite(value);
}
