#include "model/contour_record.h"

Close_Contur::Close_Contur() : Broken(0), Vector(0), LengthChange(0.0) {}

// A new contour has one vector, number 0 (the editor gives it a free number), and no
// unknowns. The unused vector entries are zeroed so a new record has defined bytes.
CONTUR::CONTUR()
    : VectorCount(1),
      Vectors{},
      TypeCode(0),
      VariantCode(1),
      VariantNow(1),
      Reserved96{1, 1},
      SwitchPos1(0),
      SwitchPos2(0),
      Reserved112{0, 0},
      UnknownVector{0, 0, 0},
      UnknownKind{kUnknownKindNone, kUnknownKindNone, kUnknownKindNone},
      StartMode(0),
      StartVector(0),
      Start{0.0, 0.0, 0.0},
      Failure() {}

int UnknownVectorAt(const CONTUR& c, int n) {
  for (int s = 0; s < kUnknownSlotCount; ++s)
    if (c.UnknownKind[s] != kUnknownKindNone && n-- == 0) return c.UnknownVector[s];
  return 0;
}

int UnknownVectorOfKind(const CONTUR& c, int kind) {
  for (int s = 0; s < kUnknownSlotCount; ++s)
    if (c.UnknownKind[s] != kUnknownKindNone && c.UnknownKind[s] == kind) return c.UnknownVector[s];
  return 0;
}
