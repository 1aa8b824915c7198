// Adds loads to a model folder for the end-to-end test of the loads plan: 2 kg at the middle
// of the coupler (vector 2) with its moment of inertia, and a force of 40 N across the rocker
// (vector 3), and switches the display of forces, weights and reactions on. Saves the folder.
// Usage: add_loads MODEL_FOLDER
#include <cstdio>
#include <numbers>
#include <string>

#include "model/config_ini.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: add_loads MODEL_FOLDER\n");
    return 2;
  }
  ModelDocument doc;
  std::string error;
  if (!OpenModelFolder(doc, argv[1], &error)) {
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
  force.AngleA = std::numbers::pi / 2;
  force.PointR = 0.125;
  SeriesStore& store = doc.Series();
  if (!ArgRecOpen(store, force, SeriesReadWrite)) {
    if (!ArgRecOpen(store, force, SeriesCreate) || !ArgRecWrite(store, force, SeriesOpBlank, 0, m.PositionCount)) {
      std::fprintf(stderr, "cannot create the force series\n");
      return 1;
    }
  }
  force.Curve.CurDefined = 1;
  force.Curve.CurY = 40.0;
  for (int i = 0; i < m.PositionCount; ++i)
    if (!ArgRecWrite(store, force, SeriesOpPut, i, m.PositionCount)) {
      std::fprintf(stderr, "cannot write the force series\n");
      return 1;
    }
  ArgRecOpen(store, force, SeriesClose);

  ModelConfig& c = doc.Config;
  c.CfgShowForces = c.CfgShowGravity = c.CfgShowReactions = 1;
  c.CfgShowHodograph = 0;
  c.CfgForceScaleOn = 0;
  if (!SaveModelFolder(doc, 0, &error)) {
    std::fprintf(stderr, "cannot save: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
