#pragma once
// A Watt six-bar as a model folder, for the tests of what the windows and reports show of a
// pin that two vectors of one body share: the example four-bar (crank 1, coupler 2, rocker 3
// from B to its pivot O4, frame 4) with a second loop that starts at O4: an arm 5 that turns
// with the rocker (alpha5 = alpha3 + 150 degrees, one body with it), a coupler 6 from the arm's
// end C to D, an output 7 from D to its pivot O7 and a frame 8 from O7 back to O4. The moving
// links carry masses, so the force analysis gives every joint a force. The rocker's end and the
// arm's start meet at O4: the pin's shares are R4-3 and R8-5.
#include <cmath>
#include <filesystem>
#include <string>

#include "model/model_document.h"
#include "model/pi.h"
#include "tests/support/example_six_bar.h"

namespace velt_test {

// Makes the open example four-bar in `doc` the Watt six-bar, saves it and opens its folder
// again, as a user would after building it. False with `error` when a step fails.
inline bool MakeWattSixBar(ModelDocument& doc, std::string* error = nullptr) {
  MODEL& m = doc.Model;
  Vector* t = doc.VectorTable();
  const double O7[2] = {0.6, 0.15}, O4[2] = {0.3, 0.0};
  SetPlanarVector(t[5], 0.15, t[3].Value[1] + 150 * kDegree);
  SetPlanarVector(t[6], 0.3, 0.3);
  SetPlanarVector(t[7], 0.25, -1.5);
  SetPlanarVector(t[8], std::hypot(O4[0] - O7[0], O4[1] - O7[1]), std::atan2(O4[1] - O7[1], O4[0] - O7[0]));
  TurnWith(t[5], 3, 150 * kDegree);
  SetSecondLoop(m, m.Contours[2], {5, 6, 7, 8}, 6, 7, 3);
  WeighLinks(t, {{2, 2, 0.15, 0, 0.02},
                 {3, 1.5, 0.12, 0, 0.01},
                 {5, 1, 0.075, 0, 0.003},
                 {6, 1.2, 0.15, 0, 0.01},
                 {7, 1, 0.12, 0, 0.006}});
  return SaveAndOpenAgain(doc, error);
}

// Copies examples/four_bar into `parent`, opens it into `doc` and makes it the Watt six-bar.
inline bool OpenWattSixBar(ModelDocument& doc, const std::filesystem::path& parent, std::string* error = nullptr) {
  return OpenExampleAs(
      doc, parent, [](ModelDocument& d, std::string* e) { return MakeWattSixBar(d, e); }, error);
}

}  // namespace velt_test
