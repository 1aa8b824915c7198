#pragma once
// A Stephenson six-bar as a model folder: the example four-bar (crank 1 from O2 to A, coupler
// 2, rocker 3, frame 4) with a second loop through the coupler: an arm 5 that turns with the
// coupler (alpha5 = alpha2 + 30 degrees, one body with it) from A to C, a link 6 from C to D, an
// output rocker 7 from D to its pivot O6 and a frame 8 from O6 back to O2. An engineer lists the
// second loop from the crank's pivot, 1 5 6 7 8, as the example lists the first, or from the
// crank's end, 5 6 7 8 1; either way the crank is a vector of both loops. Every moving link
// carries a mass, so the force analysis gives every joint a force.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "tests/support/example_six_bar.h"

namespace velt_test {

// From the crank's pivot (1 5 6 7 8), from the crank's end (5 6 7 8 1), or backwards from the
// crank's pivot through the output's: O2 -> O6 -> D -> C -> A -> O2, with vectors of their own
// turned round (9 the frame, 10 the output rocker, 11 the link, 12 the coupler's arm, 13 the
// crank again, 12 and 13 turning with the coupler and the crank).
enum class StephensonListing { FromThePivot, FromTheCrankEnd, Backwards };

// Makes the open example four-bar in `doc` the Stephenson six-bar, saves it and opens its
// folder again, as a user would after building it. False with `error` when a step fails.
inline bool MakeStephensonSixBar(ModelDocument& doc, StephensonListing listing, std::string* error = nullptr) {
  MODEL& m = doc.Model;
  Vector* t = doc.VectorTable();
  const double O6[2] = {0.25, 0.35};
  SetPlanarVector(t[5], 0.15, t[2].Value[1] + 30 * kDegree);
  SetPlanarVector(t[6], 0.25, 0.5);
  SetPlanarVector(t[7], 0.2, -1.0);
  SetPlanarVector(t[8], std::hypot(O6[0], O6[1]), std::atan2(-O6[1], -O6[0]));
  TurnWith(t[5], 2, 30 * kDegree);
  CONTUR& c = m.Contours[2];
  c = m.Contours[1];
  WeighLinks(t, {{1, 0.5, 0.05, 0, 0.001}, {2, 2, 0.15, 0, 0.02}, {3, 1.5, 0.12, 0, 0.01}});
  if (listing == StephensonListing::FromThePivot)
    SetSecondLoop(m, c, {1, 5, 6, 7, 8}, 6, 7, 0);
  else if (listing == StephensonListing::FromTheCrankEnd)
    SetSecondLoop(m, c, {5, 6, 7, 8, 1}, 6, 7, 1);
  if (listing != StephensonListing::Backwards) {
    WeighLinks(t, {{5, 1, 0.075, 0, 0.003}, {6, 1.2, 0.12, 0, 0.01}, {7, 1, 0.1, 0, 0.006}});
    return SaveAndOpenAgain(doc, error);
  }
  // The output's pin D as the pivot's listing assembles it at the current position.
  SetSecondLoop(m, c, {1, 5, 6, 7, 8}, 6, 7, 0);
  double forwardD[2] = {0, 0};
  {
    SolveContext run(doc);
    if (!SolvePosition(run, m, t)) {
      if (error) *error = "the Stephenson six-bar does not assemble";
      return false;
    }
    forwardD[0] = O6[0] - t[7].Value[0] * std::cos(t[7].Value[1]);
    forwardD[1] = O6[1] - t[7].Value[0] * std::sin(t[7].Value[1]);
  }
  // Each vector turned round: its angle half a turn on, its mass centre seen from its other end.
  for (const auto& [back, v] : {std::pair{9, 8}, std::pair{10, 7}, std::pair{11, 6}, std::pair{12, 5}})
    SetPlanarVector(t[back], t[v].Value[0], t[v].Value[1] + kPi);
  SetPlanarVector(t[13], t[1].Value[0], t[1].Value[1] + kPi);
  TurnWith(t[12], 2, 30 * kDegree + kPi);
  TurnWith(t[13], 1, kPi);
  SetSecondLoop(m, c, {9, 10, 11, 12, 13}, 10, 11, 0);
  WeighLinks(t, {{12, 1, 0.075, 0, 0.003}, {11, 1.2, 0.13, 0, 0.01}, {10, 1, 0.1, 0, 0.006}});
  // The assembly that puts D where the forward listing has it.
  bool same = false;
  for (int variant = 1; variant <= 2 && !same; ++variant) {
    c.VariantCode = variant;
    SolveContext run(doc);
    same =
        SolvePosition(run, m, t) && std::hypot(O6[0] + t[10].Value[0] * std::cos(t[10].Value[1]) - forwardD[0],
                                               O6[1] + t[10].Value[0] * std::sin(t[10].Value[1]) - forwardD[1]) < 1e-9;
  }
  if (!same) {
    if (error) *error = "no assembly of the backwards listing gives the forward one's";
    return false;
  }
  return SaveAndOpenAgain(doc, error);
}

// Copies examples/four_bar into `parent`, opens it into `doc` and makes it the Stephenson
// six-bar listed as `listing` says.
inline bool OpenStephensonSixBar(ModelDocument& doc, const std::filesystem::path& parent, StephensonListing listing,
                                 std::string* error = nullptr) {
  return OpenExampleAs(
      doc, parent, [listing](ModelDocument& d, std::string* e) { return MakeStephensonSixBar(d, listing, e); }, error);
}

}  // namespace velt_test
