// Adds loads to a model folder for the end-to-end test of the loads plan: 2 kg at the middle
// of the coupler (vector 2) with its moment of inertia, a force of 40 N across the rocker
// (vector 3), a moment of 5 N m on the crank (vector 1) and a user point 0.1 m on past the
// end of the coupler, and switches the display of forces, weights and reactions on. Saves
// the folder.
// Usage: add_loads MODEL_FOLDER
#include <cstdio>
#include <string>

#include "model/config_ini.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/tracks.h"
#include "tests/support/model_state.h"

namespace {

// Gives `law` the value `value` at each of the n positions, every one a key position.
bool WriteConstantLaw(SeriesStore& store, Arg& law, double value, int n, const char* what) {
  if (!ArgRecOpen(store, law, SeriesReadWrite) &&
      (!ArgRecOpen(store, law, SeriesCreate) || !ArgRecWrite(store, law, SeriesOpBlank, 0, n))) {
    std::fprintf(stderr, "cannot create the %s series\n", what);
    return false;
  }
  law.Curve.CurDefined = 1;
  law.Curve.CurY = value;
  for (int i = 0; i < n; ++i)
    if (!ArgRecWrite(store, law, SeriesOpPut, i, n)) {
      std::fprintf(stderr, "cannot write the %s series\n", what);
      return false;
    }
  ArgRecOpen(store, law, SeriesClose);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: add_loads MODEL_FOLDER\n");
    return 2;
  }
  ModelDocument doc;
  std::string error;
  if (!velt_test::OpenModel(doc, argv[1], &error)) {
    std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  MODEL& m = doc.Model;
  Vector& coupler = doc.VectorTable()[2];
  Mass mass = coupler.MassProps;
  mass.CentreCount = 1;
  mass.Masses[0] = 2.0;
  mass.Radius[0] = 0.15;
  mass.Inertia[2] = 0.015;
  coupler.MassProps = mass;

  m.Loads.ForceCount = 1;
  Force_1& force = m.Loads.Forces[0];
  force.ApplVector = 3;
  force.DirVector = 3;
  force.AngleA = kHalfPi;
  force.PointR = 0.125;
  SeriesStore& store = doc.Series();
  if (!WriteConstantLaw(store, force, 40.0, m.PositionCount, "force")) return 1;

  m.Loads.MomentCount = 1;
  Moment& moment = m.Loads.Moments[0];
  moment.ApplVector = 1;
  moment.Plane = 0;
  if (!WriteConstantLaw(store, moment, 5.0, m.PositionCount, "moment")) return 1;

  Point_K& point = doc.Points[0];
  point.Vector = 2;
  point.Offset[0] = 0.1;
  if (!WritePointDef(point, store, 0, "ptt", nullptr)) {
    std::fprintf(stderr, "cannot write the point\n");
    return 1;
  }

  ModelConfig& c = doc.Config;
  c.CfgShowForces = c.CfgShowGravity = c.CfgShowReactions = 1;
  c.CfgShowHodograph = 0;
  c.CfgForceScaleOn = 0;
  c.CfgPointCount = 1;
  if (!SaveModelFolder(doc, 0, &error)) {
    std::fprintf(stderr, "cannot save: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
