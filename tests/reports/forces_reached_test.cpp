// The forces of a position are the same however the position was reached: in order, backward,
// by jumps, after a whole report walked the cycle, or in the model saved and opened again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/reactions.h"
#include "engine/reduced_loads.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_document.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/example_six_bar.h"
#include "tests/support/stephenson_six_bar.h"

namespace {

using report_test::OpenExample;

constexpr int kReachedPositions = 13;

// Every entry of both methods at one position: the x and y of the force on each end of each
// vector, by the group method and by the second method.
using ForceEntries = std::vector<double>;

ForceEntries EntriesAt(ModelDocument& doc, SolveContext& ctx, int p) {
  MODEL& m = doc.Model;
  Vector* table = doc.VectorTable();
  m.CurrentPosition = p;
  EXPECT_TRUE(SolvePosition(ctx, m, table)) << "position " << p;
  ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
  ComputeReactions(ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
  ComputeReactionsAlt(ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
  const EngineState& st = ctx.State();
  ForceEntries out;
  for (int v = 1; v <= 13; ++v)
    for (int end = 0; end < 2; ++end) {
      out.push_back(table[v].LoadMag[end] * std::cos(table[v].LoadAlpha[end]));
      out.push_back(table[v].LoadMag[end] * std::sin(table[v].LoadAlpha[end]));
      out.push_back(st.AltReactions[v].Mag[end] * std::cos(st.AltReactions[v].Alpha[end]));
      out.push_back(st.AltReactions[v].Mag[end] * std::sin(st.AltReactions[v].Alpha[end]));
    }
  return out;
}

void ExpectSameForces(const std::vector<ForceEntries>& got, const std::vector<ForceEntries>& want,
                      const std::string& what) {
  double scale = 1;
  for (const ForceEntries& e : want)
    for (double x : e) scale = std::max(scale, std::fabs(x));
  for (std::size_t p = 0; p < want.size(); ++p)
    for (std::size_t k = 0; k < want[p].size(); ++k)
      EXPECT_NEAR(got[p][k], want[p][k], 1e-9 * scale)
          << what << ", position " << p << ", entry " << k / 4 << (k % 4 < 2 ? " group method" : " second method");
}

}  // namespace

// The Stephenson six-bar with its second loop written both ways, with exact rates and with finite differences
// (whose rates a position takes from its neighbours): every force of both methods at every
// position equals what a walk in order gives, when the positions are reached backward, by jumps,
// by jumps after a whole report with the reactions walked the cycle, and by jumps in the folder
// saved and opened again. A force that kept something of the position or the model before would
// differ.
TEST(ForcesOfAPosition, AreTheSameHoweverThePositionWasReached) {
  const std::vector<int> jumps = {7, 2, 12, 0, 9, 4, 11, 1, 6, 10, 3, 8, 5};
  std::vector<int> backward;
  for (int p = kReachedPositions - 1; p >= 0; --p) backward.push_back(p);
  for (const auto listing : {velt_test::StephensonListing::FromThePivot, velt_test::StephensonListing::Backwards})
    for (const int method : {1, 0}) {
      const std::string what =
          "listing " + std::to_string(static_cast<int>(listing)) + (method ? ", exact rates" : ", finite differences");
      OpenExample ex;
      std::string error;
      ASSERT_TRUE(velt_test::MakeStephensonSixBar(ex.Doc(), listing, &error)) << error;
      ex.Resample(kReachedPositions);
      ex.Doc().Model.DerivMethod = method;
      const auto walk = [&](const std::vector<int>& order) {
        SolveContext ctx(ex.Doc());
        std::vector<ForceEntries> at(kReachedPositions);
        for (int p : order) at[std::size_t(p)] = EntriesAt(ex.Doc(), ctx, p);
        return at;
      };
      std::vector<int> inOrder(kReachedPositions);
      for (int p = 0; p < kReachedPositions; ++p) inOrder[std::size_t(p)] = p;
      const std::vector<ForceEntries> want = walk(inOrder);
      ExpectSameForces(walk(backward), want, what + ", backward");
      ExpectSameForces(walk(jumps), want, what + ", by jumps");
      ex.Doc().Model.PrintOptions.SecReactions = 1;
      EXPECT_FALSE(ex.FileReport().empty());
      ExpectSameForces(walk(jumps), want, what + ", after a report");
      ASSERT_TRUE(velt_test::SaveAndOpenAgain(ex.Doc(), &error)) << error;
      ExpectSameForces(walk(jumps), want, what + ", opened again");
    }
}
