#include "engine/spring_forces.h"

#include <utility>
#include <vector>

#include "engine/dynamics.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/clamp_count.h"
#include "model/series.h"
#include "model/solved_table.h"

void WriteSpringForces(SolveContext& ctx, SeriesStore& store, MODEL& model, Vector* table, const Spring& spring,
                       Force_1& force, WriteLog& log) {
  const int n = ClampCount(model.PositionCount, kMaxPositionCount);
  // The cycle is solved first and the forces written after it: every write of a series moves
  // the store's generation, which a solve goes by, so a write between two solves would have
  // each solve walk the cycle again from position 0.
  std::vector<std::pair<int, double>> forces;
  forces.reserve(std::size_t(n));
  {
    const UninterruptedWalk walk;
    for (int p = 0; p < n; ++p) {
      model.CurrentPosition = p;
      if (!SolvePosition(ctx, model, table)) continue;  // a position not solved keeps its value
      ComputeSpringForce(spring, force, table);
      const double value = force.Curve.CurY;  // a copy: the record is packed
      forces.emplace_back(p, value);
    }
  }
  ArgKeySeries key(store, force);
  store.HoldWrites();  // the force's file is written once, with all its records
  for (const auto& [p, value] : forces) {
    force.Curve.CurDefined = 1;
    force.Curve.CurY = value;
    log.Check(ArgRecWrite(store, force, SeriesOpPut, p, n), key);
  }
  log.Check(store.ReleaseWrites(), key);
  log.Check(ArgRecFill(store, force, n), key);
}
