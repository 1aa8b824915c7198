/*
 * Turns the power sums of a set and the solved rates in the vector table into a current Y per
 * curve for one position. Each curve picks its formula by Y code, and a rate too near zero goes to
 * Held instead of dividing. Calls build on each other: a held value starts from the CurY of the
 * call before, and code 2 also reads the coordinate and sum kept in the memory.
 */
#include "engine/reduced_load_curves.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds a curve whose quantity cannot be computed here: its last value grows a little, or
// drops to 0 once it is below what the display shows.
double Held(double current, double threshold) { return std::fabs(current) < threshold ? 0.0 : current * 1.001; }

double Tenth(int digits) { return std::pow(10.0, -digits); }

}  // namespace

bool ComputeReducedLoadCurves(Pr_n_i& set, int index, int orientation, const ED_IZM& units, const Vector* table,
                              int tableSize, ReducedLoadMemory& memory) {
  if (set.PositionsMode == 1 && (index < 0 || index >= ZavPositionFlagCount || set.PositionSelected[index] == 0))
    return false;
  const double K = orientation;
  const int curves = std::clamp(set.CurveCount, 0, ZavCurveMax);
  for (int b = 0; b < curves; ++b) {
    Graf& g = set.Curves[b];
    g.CurX = index;
    g.Operation = 1;
    if (index == 0) g.CurY = 0;
    const int c = g.YComponent, v = g.YVector;
    // CurX, the operation code and the zero at index 0 are already set when a curve is skipped
    // here.
    if (c < 0 || c > 2 || v < 0 || v >= tableSize) continue;
    const double w = table[v].Rate[c], q = table[v].Value[c];
    const bool linear = c == 0;
    const double loadFactor = linear ? ForceUnitFactor(units) : MomentUnitFactor(units);
    const double inertiaFactor = linear ? MassUnitFactor(units) : InertiaUnitFactor(units);
    const double loadHold = 1e-6 * Tenth(linear ? units.ForceDigits : units.MomentDigits);
    const double inertiaHold = 1e-9 * Tenth(linear ? units.MassDigits : units.InertiaDigits);
    // A held value is already in display units, so the factor stays 1 unless a formula ran;
    // scaling it again would compound at each held position.
    double y = 0, factor = 1;
    switch (g.YCode) {
      case 0:
      case 3: {
        const double sum = g.YCode == 0 ? set.Sum1 : set.Sum1 + set.Sum3;
        if (std::fabs(w) > 1e-6 * Tenth(units.VelocityDigits)) {
          y = K * sum / w;
          factor = loadFactor;
        } else {
          y = Held(g.CurY, loadHold);
        }
        break;
      }
      case 1:
        // The limit applies to the square, hence the doubled digits: with VelocityDigits 2 it is
        // 1e-9 * 1e-4 = 1e-13, so w = 1e-6 (square 1e-12) still divides.
        if (std::fabs(w * w) > 1e-9 * Tenth(2 * units.VelocityDigits)) {
          y = set.Sum2 / (w * w);
          factor = inertiaFactor;
        } else {
          y = Held(g.CurY, inertiaHold);
        }
        break;
      case 2: {
        if (index == 0) {
          memory.PrevSum2 = set.Sum2;
          y = 0;
        } else {
          const double d = w * w * (q - memory.PrevCoordinate[b]);
          const double digits = units.VelocityDigits;
          if (std::fabs(d) > 1e-6 * digits * digits) {
            y = (set.Sum2 - memory.PrevSum2) / d;
            factor = inertiaFactor;
          } else {
            y = Held(g.CurY, inertiaHold);
          }
        }
        memory.PrevCoordinate[b] = q;
        memory.PrevSum2 = set.Sum2;
        break;
      }
      default:
        continue;
    }
    g.CurY = factor * y;
  }
  return true;
}
