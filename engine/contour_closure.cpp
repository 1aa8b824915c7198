/*
 * Sums a contour's vectors from their lengths and angles and marks the contour broken when the sum
 * misses the start. CheckContourClosed picks the records, and CheckRecord tests each through
 * ContourCloses. The table must already hold the solved values, as nothing is solved here.
 */
#include "engine/contour_closure.h"

#include <algorithm>
#include <cmath>

#include "engine/planar_solvers.h"
#include "engine/vector_trig.h"
#include "model/clamp_count.h"

namespace {

void CheckRecord(int spatial, CONTUR& contour, const Vector* table, const VectorTrig* trig) {
  // A failure the solver has already recorded is kept, not overwritten by this more general one.
  if (contour.Failure.Broken) return;
  if (ContourCloses(spatial, contour.VectorCount, contour.Vectors, table, trig)) return;
  SetContourBroken(contour.Failure, UnknownVectorAt(contour, 0), 0.0);
}

}  // namespace

bool ContourCloses(int spatial, int count, const int32_t* vectors, const Vector* table, const VectorTrig* trig) {
  // Double precision is ample against the tolerance, and cheap enough for every solve.
  double sum[3] = {0, 0, 0}, size = 0;
  const int n = ClampCount(count, kContourVectorMax);
  // Sine and cosine of angle k of vector v: the kept ones are those SinCosOf gives.
  auto sinCos = [trig](int v, int k, double angle, double& s, double& c) {
    if (trig && trig->Kept(v, k, angle, s, c)) return;
    SinCosOf(angle, s, c);
  };
  for (int i = 0; i < n; ++i) {
    const int v = vectors[i];
    if (!InVectorTable(v)) continue;
    const double r = table[v].Value[0];
    double sa, ca;
    sinCos(v, 1, table[v].Value[1], sa, ca);
    const double h = r * ca;
    sum[1] += r * sa;
    if (spatial) {
      double sb, cb;
      sinCos(v, 2, table[v].Value[2], sb, cb);
      sum[0] += h * cb;
      sum[2] += h * sb;
    } else {
      sum[0] += h;
    }
    // Absolute lengths, so that a negative one cannot cancel others and shrink the tolerance.
    size += std::fabs(r);
  }
  const double gap = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  // Lengths 1, 3.5, 3 and 4 give size 11.5, so a gap up to 1.15e-6 passes; a NaN gap compares
  // false.
  return gap <= kContourClosureTolerance * std::max(size, 1e-6);
}

void CheckContourClosed(MODEL& model, int c, const Vector* table, const VectorTrig* trig) {
  if (c < 1 || c > kMaxContourNumber) return;
  const int spatial = model.Tip_Mod ? 1 : 0;
  CONTUR& contour = model.Contours[c];
  CheckRecord(spatial, contour, table, trig);
  // The second record is tested even if the first failed; the last contour has none after it.
  if (contour.TypeCode == 5 && c + 1 <= kMaxContourNumber) CheckRecord(spatial, model.Contours[c + 1], table, trig);
}
