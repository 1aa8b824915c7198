#pragma once
// Solving the working cycle for a module computation: every position of the document's
// model in order, within the run, noting the positions that could not be computed. A module
// never builds a result from a cycle with holes in it: such a run changes nothing and says
// which positions were missing (the run's problems say why).
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_document.h"
#include "modules/calc/module_io.h"

// Solves positions 0 .. PositionCount - 1 of doc.Model on doc.VectorTable() within `ctx`,
// calling `take(i)` right after position i was computed. Returns the positions that were
// not computed, ascending. CurrentPosition comes back as it was. The walk is uninterrupted
// (model/solved_table.h): `take` reads the table and writes nothing into it.
template <class Take>
std::vector<int> SolveCycle(ModelDocument& doc, SolveContext& ctx, Take take) {
  MODEL& model = doc.Model;
  const int saved = model.CurrentPosition;
  const int count = model.PositionCount;
  std::vector<int> missed;
  const UninterruptedWalk walk;
  for (int i = 0; i < count; ++i) {
    model.CurrentPosition = i;
    if (SolvePosition(ctx, model, doc.VectorTable()))
      take(i);
    else
      missed.push_back(i);
  }
  model.CurrentPosition = saved;
  return missed;
}

// The outcome of a computation that met positions not computed: Failed, naming them.
ModuleOutcome NotComputedOutcome(const std::vector<int>& positions);
