/*
 * Walks the model through its positions, solves each one and collects a user point's track values
 * into rows. The solver and track functions work on shared document state, so the solution found
 * at the start is kept aside and put back after the walk.
 */
#include "input/calc/point_table.h"

#include <algorithm>
#include <cmath>

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/solution_as_found.h"

int PointShownChannel(const Point_K& point) {
  const int c = point.ShownQuantity;
  return c == 3 || c == 6 ? c : 0;
}

std::array<double, 3> PolarOf(double x, double y, double z, bool spatial) {
  if (!spatial) return {std::hypot(x, y), std::atan2(y, x), 0.0};
  const double r = std::sqrt(x * x + y * y + z * z);
  // For (1, 1.414, 1) this gives r = 2 and both angles 45 degrees, in radians.
  return {r, std::atan2(y, std::hypot(x, z)), std::atan2(z, x)};
}

std::vector<PointTableRow> ComputePointTable(ModelDocument& doc, int index, RunProblems* problems) {
  MODEL& m = doc.Model;
  const int n = ClampCount(m.PositionCount, kMaxPositionCount);
  std::vector<PointTableRow> rows(static_cast<std::size_t>(n));
  // An index outside the user points still returns n rows, with computed false in them.
  if (index < 0 || index >= kUserPointCount) return rows;
  Point_K& P = doc.Points[index];
  const bool spatial = m.Tip_Mod != 0;
  // Has to be taken before the loop, which overwrites the vector table at each solved position.
  const SolutionAsFound found(doc);
  SolveContext run(doc);
  for (int p = 0; p < n; ++p) {
    m.CurrentPosition = p;
    // An unsolved position keeps its zeroed row with computed false, so rows stay aligned with
    // position numbers.
    if (!SolvePosition(run, m, doc.VectorTable())) continue;
    (void)ComputeVectorTracks(doc, run, 0);
    (void)ComputePointTracks(doc, run, 1);
    PointTableRow& row = rows[static_cast<std::size_t>(p)];
    row.computed = true;
    for (int c = 0; c < kTrackChannelCount; ++c) row.absolute[static_cast<std::size_t>(c)] = P.Channels[c].CurY;
    const int c = PointShownChannel(P);
    // Three consecutive channels from c: 3 selects channels 3, 4 and 5.
    std::array<double, 3> v = {row.absolute[c], row.absolute[c + 1], row.absolute[c + 2]};
    // Relative coordinates start at the end of the related vector; rates stay absolute.
    if (P.CoordType == 1 && c == 0 && InVectorTable(P.RelatedNo)) {
      const Point_K& end = doc.VectorTracks[P.RelatedNo];
      for (int j = 0; j < 3; ++j) v[static_cast<std::size_t>(j)] -= end.Channels[j].CurY;
    }
    row.shown = P.CoordSystem == 1 ? PolarOf(v[0], v[1], v[2], spatial) : v;
  }
  // The walk left the solution of its last position in the vector table; the other windows
  // and a save read the table as the current position's.
  found.PutBack(doc);
  if (problems) *problems = run.Problems;
  return rows;
}
