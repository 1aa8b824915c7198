#pragma once
// Sines and cosines of the vectors' angles, kept with the angle they were taken of. Closing
// a contour, making its rates and composing its points all need them, and a vector that
// several contours share (a driving crank) or that does not turn (a frame) keeps its values
// from one contour and one position to the next, so the library routine runs once per new
// angle. The values are exactly those of SinCosOf: the cache only skips recomputing, so no
// result depends on which routine asked first.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/trig_math.h"
#include "model/vector_record.h"

class VectorTrig {
 public:
  // Sine and cosine of `angle`, angle k (1 alpha, 2 beta) of vector v. A vector number or
  // an angle kind outside the table, and an angle that is not finite (whose computation
  // must raise the invalid-operation flag every time), are computed without the cache.
  void SinCos(int v, int k, double angle, double& s, double& c) {
    if (!InVectorTable(v) || k < 1 || k > 2 || !std::isfinite(angle)) [[unlikely]] {
      SinCosOf(angle, s, c);
      return;
    }
    Slot& e = slots_[v][k - 1];
    uint64_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    if (!e.valid || e.bits != bits) {
      SinCosOf(angle, e.s, e.c);
      e.bits = bits;
      e.valid = true;
    }
    s = e.s;
    c = e.c;
  }

  // The kept sine and cosine of `angle` as angle k of vector v; false when they are not kept.
  bool Kept(int v, int k, double angle, double& s, double& c) const {
    if (!InVectorTable(v) || k < 1 || k > 2) return false;
    const Slot& e = slots_[v][k - 1];
    uint64_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    if (!e.valid || e.bits != bits) return false;
    s = e.s;
    c = e.c;
    return true;
  }

 private:
  struct Slot {
    uint64_t bits = 0;  // the angle's bits, so that -0 and +0 are told apart
    bool valid = false;
    double s = 0, c = 1;
  };
  Slot slots_[kVectorTableSize][2];
};
