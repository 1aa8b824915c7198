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
#include <system_error>

#include "engine/vector_links.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "tests/support/model_state.h"

namespace velt_test {

// Makes the open example four-bar in `doc` the Watt six-bar, saves it and opens its folder
// again, as a user would after building it. False with `error` when a step fails.
inline bool MakeWattSixBar(ModelDocument& doc, std::string* error = nullptr) {
  MODEL& m = doc.Model;
  Vector* t = doc.VectorTable();
  const double O7[2] = {0.6, 0.15}, O4[2] = {0.3, 0.0};
  auto set = [&](int v, double r, double alpha) {
    t[v].Value[0] = r;
    t[v].Value[1] = alpha;
    t[v].Value[2] = 0;
  };
  set(5, 0.15, t[3].Value[1] + 150 * kDegree);
  set(6, 0.3, 0.3);
  set(7, 0.25, -1.5);
  set(8, std::hypot(O4[0] - O7[0], O4[1] - O7[1]), std::atan2(O4[1] - O7[1], O4[0] - O7[0]));
  t[5].LinkSource[1] = 3;
  t[5].LinkSourceParam[1] = 1;
  t[5].LinkType[1] = LinkPlus;
  t[5].LinkCoef[1] = 150 * kDegree;
  CONTUR& c = m.Contours[2];
  c.VectorCount = 4;
  for (int k = 0; k < 4; ++k) c.Vectors[k] = 5 + k;
  c.TypeCode = 4;
  c.VariantCode = 1;
  c.UnknownVector[0] = 6, c.UnknownKind[0] = 1;
  c.UnknownVector[1] = 7, c.UnknownKind[1] = 1;
  c.UnknownVector[2] = 0, c.UnknownKind[2] = 3;
  c.StartMode = 1;
  c.StartVector = 3;
  c.Start[0] = c.Start[1] = c.Start[2] = 0;
  m.ContourOrder[1] = 2;
  m.ContourCount = 2;
  // Mass, centre radius, centre angle and moment of inertia of each moving link.
  const double masses[][4] = {
      {2, 0.15, 0, 0.02}, {1.5, 0.12, 0, 0.01}, {1, 0.075, 0, 0.003}, {1.2, 0.15, 0, 0.01}, {1, 0.12, 0, 0.006}};
  const int links[] = {2, 3, 5, 6, 7};
  for (int k = 0; k < 5; ++k) {
    Mass& mp = t[links[k]].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = masses[k][0];
    mp.Radius[0] = masses[k][1];
    mp.Angle1[0] = masses[k][2];
    mp.Inertia[2] = masses[k][3];
  }
  const std::string folder = doc.Folder().string();
  return SaveModelFolder(doc, 0, error) && OpenModel(doc, folder, error);
}

// Copies examples/four_bar into `parent`, opens it into `doc` and makes it the Watt six-bar.
inline bool OpenWattSixBar(ModelDocument& doc, const std::filesystem::path& parent, std::string* error = nullptr) {
  const std::filesystem::path folder = parent / "four_bar";
  std::error_code ec;
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder,
                        std::filesystem::copy_options::recursive, ec);
  return !ec && OpenModel(doc, folder.string(), error) && MakeWattSixBar(doc, error);
}

}  // namespace velt_test
