#pragma once
// The step of the cycle across which the derivative of the reduced mass or inertia (the
// curves "dm" and "dJ" of the reduced loads) is taken at a position. The derivative at
// position k is the difference of the reduced inertia J = S2 / w^2 between position k - 1
// and position k over the step of the curve's coordinate; position 0 takes the cycle's last
// step when the cycle closes (its last position is its first again), else the step to
// position 1. The position before is the one a pass over a document's table just left when it
// did (its end of the step kept from that call); otherwise it is solved apart, into a copy of
// the model and of its vector table, from the state the walk of the table carried into it, so
// that the value belongs to the position alone: the same whether the positions are drawn
// forward, backward or by jumps, and the same in every window and report.
#include "model/graph_records.h"
#include "model/model_record.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

// One end of the step: twice the kinetic energy of the mechanism (S2) and each curve's
// coordinate q and its rate w there.
struct ReducedInertiaPoint {
  double s2 = 0;
  double q[kGraphSetCurveMax] = {};
  double w[kGraphSetCurveMax] = {};
};

// The step from `from` to `to`; known is false where no step could be formed (a cycle of
// one position, a neighbour whose series could not be read).
struct ReducedInertiaStep {
  bool known = false;
  ReducedInertiaPoint from, to;
};

// Whether a curve of the set plots a derivative of the reduced inertia (the step is needed).
bool NeedsReducedInertiaStep(const Pr_n_i& set);

// The end of a step at the position `table` holds, whose twice kinetic energy is s2.
ReducedInertiaPoint ReducedInertiaPointOf(const Pr_n_i& set, const Vector* table, double s2);

// The step for the current position of `model` (the solver's step: the intermediate
// position when the run steps through the intermediate positions, else the position of the
// cycle). `table` holds the solution of that position and set.Sum2 its S2, as
// ComputeReducedLoads left them. Nothing of the model, the table or the run changes. An
// empty step when no curve of the set needs it.
ReducedInertiaStep ReducedInertiaStepAt(SolveContext& ctx, const MODEL& model, const Vector* table, const Pr_n_i& set);

// The derivative of the reduced inertia of curve b along its coordinate over the step, in
// base units (kg or kg*m^2 per unit of the coordinate); false where it cannot be formed (no
// step, a coordinate standing still at either end or not moving over the step).
bool InertiaDerivativeOverStep(const ReducedInertiaStep& step, int b, const ED_IZM& units, double& value);
