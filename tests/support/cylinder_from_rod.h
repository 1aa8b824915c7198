#pragma once
// A cylinder written from its rod, on the example four-bar: the crank 1 (O2 -> A), the rod 2
// (A -> G, its length fixed, its angle unknown), the barrel's vector 3 (G -> O4, its length
// unknown, turning with the rod) and the frame 4 (O4 -> O2). The rod and vector 3 are one body,
// which slides through the barrel's pivot O4: they meet at G with no joint between them.
#include <string>

#include "model/model_document.h"
#include "model/pi.h"
#include "tests/support/example_six_bar.h"

namespace velt_test {

// Makes the open example four-bar in `doc` the cylinder written from its rod, with the masses
// of the crank and the rod, saves it and opens its folder again. False with `error` when a
// step fails.
inline bool MakeCylinderFromTheRod(ModelDocument& doc, std::string* error = nullptr) {
  MODEL& m = doc.Model;
  Vector* t = doc.VectorTable();
  SetPlanarVector(t[1], 0.1, t[1].Value[1]);
  SetPlanarVector(t[2], 0.15, 0.1);
  SetPlanarVector(t[3], 0.2, 0.1);
  SetPlanarVector(t[4], 0.45, kPi);
  TurnWith(t[3], 2, 0);
  CONTUR& c = m.Contours[m.ContourOrder[0]];
  c.TypeCode = 3;
  c.VariantCode = 1;
  c.UnknownVector[0] = 2, c.UnknownKind[0] = 1;
  c.UnknownVector[1] = 3, c.UnknownKind[1] = 0;
  c.UnknownVector[2] = 0, c.UnknownKind[2] = 3;
  WeighLinks(t, {{1, 1.0, 0.04, 0, 0.001}, {2, 1.5, 0.07, 0, 0.002}});
  return SaveAndOpenAgain(doc, error);
}

}  // namespace velt_test
