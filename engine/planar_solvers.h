#pragma once
// Closed-form solvers of a planar vector contour (one per planar type code) and the
// finite-difference rates. Every solver works on a vector table indexed by vector number
// and a list of vector numbers; it reads and writes only Value[0] (r) and Value[1] (alpha)
// of the table entries and the failure record it is given. Sums run over the list, so a
// vector listed twice counts twice; list entries equal to an unknown vector are skipped.
// Arithmetic runs in extended precision, sines, cosines and arc tangents in double; the
// results are stored as double.
#include <cmath>
#include <cstdint>

#include "engine/trig_math.h"
#include "model/contour_record.h"
#include "model/units.h"
#include "model/vector_record.h"

class VectorTrig;

// Evaluates the link of parameter `param` of vector `vector` (with rates when withRates is
// 1). The angle sweep needs it for the follower vector of the next contour.
using VectorLinkEvaluator = void (*)(int withRates, int vector, int param, Vector* table);

// Type 1: vector u closes the contour (its r and alpha). The sines and cosines of the other
// vectors' angles come from `trig` when given (the run's cache).
void SolveContourOneVector(int count, const int32_t* vectors, int u, Vector* table, VectorTrig* trig = nullptr);

// Type 2: lengths of i and j, their angles known. Parallel (or opposite) vectors cannot
// fix both lengths: the failure record is set (vector j, change 0) and r_i = -P, r_j = 0
// are left as the best effort.
void SolveContourTwoLengths(int count, const int32_t* vectors, int i, int j, Vector* table, Close_Contur& failure);

// Type 3: one unknown length and one unknown angle. The length vector is `first` when
// kind0 is 0, else `second`; the other one is the angle vector. Branch 1 or 2 (any other
// value acts as 2). When the angle vector is too short the failure record names it with the
// length it lacks, and the best-effort position (angle vector perpendicular to the length
// vector) is written.
void SolveContourLengthAngle(int count, const int32_t* vectors, int kind0, int first, int kind1, int second, int branch,
                             Vector* table, Close_Contur& failure);

// Angles between the sides ra, rb of a triangle and its chord c (the half-angle formula
// with the semi-perimeter p and k = 1 - c / p). The triangle inequalities must hold up to
// rounding. At the folded limit (c = |ra - rb|) the shorter side turns back along the chord
// (its angle is pi, the other's 0); at the stretched limit (c = ra + rb) both are 0.
void TriangleChordAngles(long double ra, long double rb, long double c, long double& phiA, long double& phiB);

// Type 4: angles of a and b, lengths known (a triangle on the chord of the other vectors).
// Uses vector 0 of the table as scratch: it is left holding the chord a + b. Writes a.r and
// b.r back as non-negative values. `trig` as for type 1. A triangle that cannot close is
// reported in `failure` with the side whose length needs the least change, and that change
// (positive: lengthen); the sides are then laid stretched or folded along the chord, so that
// the side named, so changed, closes the contour.
void SolveContourTwoAngles(int count, const int32_t* vectors, int a, int b, int branch, Vector* table,
                           Close_Contur& failure, VectorTrig* trig = nullptr);

// Type 5: three unknown angles A1, A2, A3 of this contour coupled to the next contour
// (its vectors and unknown vectors B1, B2, B3). A1 is swept in one-degree steps from its
// angle, the triangle A2-A3 is closed at each step, the follower of the next contour (the
// one of B2, B3 whose alpha is linked to A2 or A3) is evaluated through `linkEval`, and the
// other one (K) closes the next contour. The step whose K length matches K's given length
// best (within the length display's precision) picks the branch; between it and a
// neighbouring step where the mismatch changes sign, A1 is then refined until K has its
// given length. Without such a step, the sign change nearest the start angle is refined.
// A1 is left within half a turn of its start angle and K keeps its given length; when the
// next contour does not close with it, the next failure names K with the length change it
// needs. Without a follower or without `linkEval` the contour is reported as not closed.
void SolveContourAngleSweep(int count, const int32_t* vectors, int nextCount, const int32_t* nextVectors, int a1,
                            int a2, int a3, int b1, int b2, int b3, int branch, Vector* table, const ED_IZM& units,
                            Close_Contur& failure, Close_Contur& nextFailure, VectorLinkEvaluator linkEval);

// The follower F of the angle sweep (the one of b2, b3 whose alpha is linked to a2 or a3;
// b3 is tested last) and the closing vector K (the other one). False without a follower.
bool AngleSweepFollower(const Vector* table, int a2, int a3, int b2, int b3, int& follower, int& closing);

// Number of one-degree steps of the sweep: the whole part of 2*pi / step taken in extended
// precision (359, since the quotient of the two double constants falls just below 360).
int AngleSweepStepCount();

// Rate and acceleration of a parameter from its new and old value over the step dt (the
// backward difference; the acceleration is the change of the rate over dt). A step below
// 1e-8 in magnitude changes nothing; a rate of 1e7 or more in magnitude is not taken (the
// rate keeps its value) and an acceleration of 1e8 or more becomes 0. False when the step
// was too small to take.
// Inline: the walk calls it for every driven and solved parameter of every step.
inline bool FiniteDifference(double newValue, double oldValue, double& rate, double& accel, double dt) {
  const Real h = dt;
  if (std::fabs(h) < 1e-8L) return false;
  const Real previous = rate;
  const Real change = Real(newValue) - Real(oldValue);
  Real r = previous;
  if (std::fabs(h) > 1e-7L * std::fabs(change)) r = change / h;
  rate = double(r);
  const Real dr = Real(rate) - previous;
  accel = std::fabs(h) > 1e-8L * std::fabs(dr) ? double(dr / h) : 0.0;
  return true;
}

// FiniteDifference on parameter k of a vector record (the packed record's doubles are
// copied, never bound to a reference).
inline void FiniteDifferenceParam(Vector& v, int k, double newValue, double oldValue, double dt) {
  double rate = v.Rate[k];
  double accel = v.Accel[k];
  FiniteDifference(newValue, oldValue, rate, accel, dt);
  v.Rate[k] = rate;
  v.Accel[k] = accel;
}

// Marks a contour as not closed: vector `vector` would have to change its length by
// `change` (0 when no length change helps).
void SetContourBroken(Close_Contur& failure, int vector, double change);
