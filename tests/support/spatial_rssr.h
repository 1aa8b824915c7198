#pragma once
// The example four-bar turned into a spatial RSSR linkage, and into a planar model one of
// whose contours is no structural group: models whose reactions the force analysis does not
// (or not wholly) compute, for the tests of the windows, plans and reports that show them.
#include <cmath>

#include "model/model_document.h"

namespace velt_test {

// Turns the open examples/four_bar into a spatial RSSR: the crank (1, 0.1 m, its drive as
// shipped) turns in the XY plane about the origin, the coupler (2, 0.3 m) joins it to the
// output crank (3, 0.15 m) turning about the Y axis through O2 = (0.25, 0.05, 0.15), and
// vector 4 closes the contour from O2 back to the origin. The unknowns are the coupler's
// two angles and the output's beta (spatial code 20). The three links carry masses, so a
// reaction printed as 0 could only be one that was never computed.
inline void MakeSpatialRssr(ModelDocument& doc) {
  MODEL& m = doc.Model;
  Vector* t = doc.VectorTable();
  m.Tip_Mod = 1;
  auto set = [&](int v, double r, double a, double b) {
    t[v].Value[0] = r;
    t[v].Value[1] = a;
    t[v].Value[2] = b;
  };
  set(2, 0.3, 0.1, 0.2);
  set(3, 0.15, 0.0, 1.0);
  const double fx = -0.25, fy = -0.05, fz = -0.15, frame = std::sqrt(fx * fx + fy * fy + fz * fz);
  set(4, frame, std::asin(fy / frame), std::atan2(fz, fx));
  CONTUR& c = m.Contours[m.ContourOrder[0]];
  c.VectorCount = 4;
  for (int j = 0; j < 4; ++j) c.Vectors[j] = j + 1;
  const int unknowns[3][2] = {{2, 1}, {2, 2}, {3, 2}};
  for (int s = 0; s < 3; ++s) {
    c.UnknownVector[s] = unknowns[s][0];
    c.UnknownKind[s] = unknowns[s][1];
  }
  c.TypeCode = 20;
  c.VariantCode = 2;
  for (int v = 1; v <= 3; ++v) {
    Mass& mass = t[v].MassProps;
    mass.CentreCount = 1;
    mass.Masses[0] = 1.0 + v;
    mass.Radius[0] = 0.5 * t[v].Value[0];
    mass.Inertia[2] = 0.01 * v;
  }
}

// Adds to the open examples/four_bar a second contour over its own four vectors, without
// unknowns (no type code, so no structural group): its reactions are not computed, those
// of the four-bar are. Returns the new contour's number.
inline int AddContourWithoutGroup(ModelDocument& doc) {
  MODEL& m = doc.Model;
  const int first = m.ContourOrder[0];
  CONTUR& again = m.Contours[first + 1];
  again = m.Contours[first];
  for (int j = 0; j < 4; ++j) again.Vectors[j] = m.Contours[first].Vectors[(j + 1) % 4];
  for (int s = 0; s < kUnknownSlotCount; ++s) {
    again.UnknownVector[s] = 0;
    again.UnknownKind[s] = kUnknownKindNone;
  }
  again.TypeCode = 0;
  again.StartMode = 1;
  again.StartVector = m.Contours[first].Vectors[0];
  m.ContourOrder[m.ContourCount++] = first + 1;
  return first + 1;
}

}  // namespace velt_test
