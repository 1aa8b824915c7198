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

#include "model/model_document.h"
#include "model/pi.h"
#include "tests/support/example_six_bar.h"

namespace velt_test {

enum class StephensonListing { FromThePivot, FromTheCrankEnd };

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
  const bool fromPivot = listing == StephensonListing::FromThePivot;
  CONTUR& c = m.Contours[2];
  c = m.Contours[1];
  if (fromPivot)
    SetSecondLoop(m, c, {1, 5, 6, 7, 8}, 6, 7, 0);
  else
    SetSecondLoop(m, c, {5, 6, 7, 8, 1}, 6, 7, 1);
  WeighLinks(t, {{1, 0.5, 0.05, 0, 0.001},
                 {2, 2, 0.15, 0, 0.02},
                 {3, 1.5, 0.12, 0, 0.01},
                 {5, 1, 0.075, 0, 0.003},
                 {6, 1.2, 0.12, 0, 0.01},
                 {7, 1, 0.1, 0, 0.006}});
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
