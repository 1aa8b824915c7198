#pragma once
// The walk over the positions of the cycle and, with the intermediate positions on, the
// intermediate positions within each of them: the one order in which the tracks, the graph
// passes and the reports visit a cycle.
#include <algorithm>

#include "model/clamp_count.h"
#include "model/model_record.h"
#include "model/solved_table.h"

// Calls visit(p, s) for every position p of the model's cycle, with model.CurrentPosition set
// to p. With an intermediate model (null when the intermediate positions are off), it does so
// for every intermediate position s of each p, with intermediate->CurrentPosition set to s,
// and leaves the intermediate model one past its last position after those of each p, as a
// pass over the cycle leaves it; without one, s is 0. Nothing is solved: the visitor solves
// the pair when it needs it. The counts are clamped to the records' capacities. The walk is
// uninterrupted (model/solved_table.h): the visitor writes nothing into the table's solved
// part or the model's inputs but through SolvePosition, and runs no event loop.
template <class Visit>
void WalkPositions(MODEL& model, MODEL* intermediate, Visit visit) {
  const UninterruptedWalk walk;
  const int positions = ClampCount(model.PositionCount, kMaxPositionCount);
  for (int p = 0; p < positions; ++p) {
    model.CurrentPosition = p;
    if (!intermediate) {
      visit(p, 0);
      continue;
    }
    const int steps = ClampCount(intermediate->PositionCount, kMaxIntermediatePositionCount);
    for (int s = 0; s < steps; ++s) {
      intermediate->CurrentPosition = s;
      visit(p, s);
    }
    intermediate->CurrentPosition = intermediate->PositionCount;
  }
}

// The walk of a drawing pass: like WalkPositions over `intermediateModel` when
// `withIntermediate`, over the main positions alone otherwise, but it leaves the intermediate
// model at the last step drawn (0 when the main positions are drawn alone), not one past it,
// since the windows read it after the pass. visit(p, s) returns whether it drew the step; when
// it drew none, the intermediate model keeps its position.
template <class Visit>
void WalkDrawnPositions(MODEL& model, MODEL& intermediateModel, bool withIntermediate, Visit visit) {
  int step = intermediateModel.CurrentPosition;
  WalkPositions(model, withIntermediate ? &intermediateModel : nullptr, [&](int p, int s) {
    if (visit(p, s)) step = s;
  });
  intermediateModel.CurrentPosition = step;
}
