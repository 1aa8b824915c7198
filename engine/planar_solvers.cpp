#include "engine/planar_solvers.h"

#include "engine/contour_closure.h"
#include "engine/trig_math.h"
#include "engine/vector_trig.h"
#include "model/pi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sum of the listed vectors other than the skipped ones, in the frame turned by `frame`
// (P along the frame's axis, Q across it). In the frame of angle 0 the sines and cosines of
// the vectors' own angles are taken from `trig` when given.
void SumInFrame(int count, const int32_t* vectors, int skip1, int skip2, Real frame, const Vector* table, Real& p,
                Real& q, VectorTrig* trig = nullptr) {
  p = 0;
  q = 0;
  for (int n = 0; n < count; ++n) {
    const int v = vectors[n];
    if (v == skip1 || v == skip2) continue;
    const Real r = table[v].Value[0];
    double sa, ca;
    if (trig && frame == 0)
      trig->SinCos(v, 1, table[v].Value[1], sa, ca);
    else
      SinCosOf(double(Real(table[v].Value[1]) - frame), sa, ca);
    p += r * ca;
    q += r * sa;
  }
}

}  // namespace

void SetContourBroken(Close_Contur& failure, int vector, double change) {
  failure.Broken = kContourNotClosed;
  failure.Vector = vector;
  failure.LengthChange = change;
}

void SolveContourOneVector(int count, const int32_t* vectors, int u, Vector* table, VectorTrig* trig) {
  Real x, y;
  SumInFrame(count, vectors, u, u, 0, table, x, y, trig);
  Real r, alpha;
  if (std::fabs(x) > 1e-7L * std::fabs(y)) {
    const Real g = std::fabs(std::atan(double(y / x)));
    if (x > 0)
      alpha = y > 0 ? g - kPi : kPi - g;
    else
      alpha = y > 0 ? -g : g;
    r = std::sqrt(x * x + y * y);
  } else if (y >= 0) {
    r = y;
    alpha = -kHalfPi;
  } else {
    r = -y;
    alpha = kHalfPi;
  }
  table[u].Value[0] = double(r);
  table[u].Value[1] = double(alpha);
}

void SolveContourTwoLengths(int count, const int32_t* vectors, int i, int j, Vector* table, Close_Contur& failure) {
  const Real aj = table[j].Value[1];
  Real p, q;
  SumInFrame(count, vectors, i, j, aj, table, p, q);
  const Real delta = aj - Real(table[i].Value[1]);
  double sd, cd;
  SinCosOf(double(delta), sd, cd);
  // Parallel or opposite directions (whatever whole turns lie between the two angles)
  // leave the two lengths undetermined.
  if (std::fabs(sd) <= 1e-5L) {
    table[i].Value[0] = double(-p);
    table[j].Value[0] = 0.0;
    SetContourBroken(failure, j, 0.0);
    return;
  }
  const Real ri = q / sd;
  table[i].Value[0] = double(ri);
  table[j].Value[0] = double(-p - ri * cd);
}

void SolveContourLengthAngle(int count, const int32_t* vectors, int kind0, int first, int /*kind1*/, int second,
                             int branch, Vector* table, Close_Contur& failure) {
  const int lv = kind0 == 0 ? first : second;
  const int av = kind0 == 0 ? second : first;
  const Real al = table[lv].Value[1];
  Real p, q;
  SumInFrame(count, vectors, lv, av, al, table, p, q);
  const int s = q >= 0 ? -1 : 1;
  const Real ra = table[av].Value[0];
  Real d;
  if (std::fabs(ra) > std::fabs(q)) {
    d = std::sqrt(ra * ra - q * q);
    failure.Broken = 0;
  } else {
    d = 0;
    const Real lack = std::fabs(q) - std::fabs(ra);
    if (std::fabs(lack) > 1e-8L)
      SetContourBroken(failure, av, double(lack));
    else
      failure.Broken = 0;
  }
  const Real rl = branch == 1 ? -p + d : -p - d;
  Real theta;
  if (std::fabs(d) > 1e-8L) {
    if (branch == 1) {
      theta = std::atan(double(q / d)) + al;
      if (s == -1)
        theta = theta > kPi ? theta - kPi : theta + kPi;
      else
        theta += kPi;
    } else {
      theta = al - std::atan(double(q / d));
    }
  } else {
    theta = al;
    if (s == -1)
      theta = theta > kHalfPi ? theta - kHalfPi : theta + kPi + kHalfPi;
    else
      theta += kHalfPi;
  }
  table[lv].Value[0] = double(rl);
  table[av].Value[1] = double(theta);
}

void TriangleChordAngles(Real ra, Real rb, Real c, Real& phiA, Real& phiB) {
  const Real p = (ra + rb + c) / 2;
  const Real k = p <= 5e-9L ? Real(1) : 1 - c / p;
  // Rounding at a stretched or folded position must not push a factor below zero.
  auto root = [](Real x) { return std::sqrt(x > 0 ? x : Real(0)); };
  const Real sk = root(k), sa = root(p - ra), sb = root(p - rb);
  // tan(phi / 2) as a quotient of roots: its limit at a zero denominator (the folded
  // position, p = rb or p = ra) is pi, where the shorter side lies back along the chord.
  phiA = 2 * Real(std::atan2(double(sa * sk), double(sb)));
  phiB = 2 * Real(std::atan2(double(sb * sk), double(sa)));
}

void SolveContourTwoAngles(int count, const int32_t* vectors, int a, int b, int branch, Vector* table,
                           Close_Contur& failure, VectorTrig* trig) {
  // Vector 0 closes the other vectors: a + b must equal it.
  int32_t rest[kContourVectorMax + 1];
  int n = 0;
  rest[n++] = 0;
  for (int k = 0; k < count && n < kContourVectorMax + 1; ++k)
    if (vectors[k] != a && vectors[k] != b) rest[n++] = vectors[k];
  SolveContourOneVector(n, rest, 0, table, trig);
  const Real c = table[0].Value[0];
  Real gamma = table[0].Value[1];
  const Real ra = std::fabs(Real(table[a].Value[0]));
  const Real rb = std::fabs(Real(table[b].Value[0]));
  table[a].Value[0] = double(ra);
  table[b].Value[0] = double(rb);
  failure.Broken = 0;
  constexpr Real eps = 1e-10L;
  Real pa, pb;
  if (c <= (ra + rb) * eps) {
    pa = pb = kHalfPi;
    if (std::fabs(ra - rb) >= (ra + rb) * eps) {
      if (ra <= rb)
        SetContourBroken(failure, a, double(rb - ra));
      else
        SetContourBroken(failure, b, double(ra - rb));
    } else {
      gamma = table[a].Value[1];
      pa = 0;
      pb = kPi;
    }
  } else {
    pa = pb = 0;
    bool broken = false;
    // A side that cannot close is named with the least change of its length that closes the
    // triangle, and the two sides are laid where the triangle closed last as that length
    // approached it: stretched along the chord (the chord too long for them), or folded with
    // the shorter side turned back along it (the side named too long for the other two). The
    // vector named, lengthened by the change along its direction, then closes the contour.
    auto fail = [&](int v, Real change, Real foldA, Real foldB) {
      SetContourBroken(failure, v, double(change));
      pa = foldA;
      pb = foldB;
      broken = true;
    };
    if (ra + rb < c) fail(a, c - ra - rb, 0, 0);
    if (c + rb < ra) fail(a, c + rb - ra, 0, kPi);
    if (c + ra < rb) fail(b, c + ra - rb, kPi, 0);
    // A side of no length has no direction: it is lengthened to the distance the other side
    // leaves to the chord's end, turned back along the chord when the other side overshoots it.
    if (ra < 1e-6L * c) fail(a, std::fabs(c - rb), rb > c ? kPi : 0, 0);
    if (rb < 1e-6L * c) fail(b, std::fabs(c - ra), 0, ra > c ? kPi : 0);
    if (!broken) TriangleChordAngles(ra, rb, c, pa, pb);
  }
  if (branch == 1) {
    table[a].Value[1] = double(gamma + pa);
    table[b].Value[1] = double(gamma - pb);
  } else {
    table[a].Value[1] = double(gamma - pa);
    table[b].Value[1] = double(gamma + pb);
  }
}

bool AngleSweepFollower(const Vector* table, int a2, int a3, int b2, int b3, int& follower, int& closing) {
  auto follows = [&](int v) {
    if (!InVectorTable(v)) return false;
    const int src = table[v].LinkSource[1];
    return table[v].LinkSourceParam[1] != kLinkParamNone && (src == a2 || src == a3);
  };
  follower = closing = 0;
  if (follows(b2)) follower = b2, closing = b3;
  if (follows(b3)) follower = b3, closing = b2;
  return follower != 0;
}

namespace {

// The sweep's signed mismatch of K's length at each whole step, by the step's offset from
// the start angle taken over one turn, for the bracket of the refinement.
class SweepSamples {
 public:
  static constexpr int kSlots = 360;

  static int Slot(int offset) { return ((offset % kSlots) + kSlots) % kSlots; }

  // Keeps the first sample of a slot (the angle, the mismatch, whether the triangle closed).
  void Record(int offset, double angle, Real mismatch, bool valid) {
    Sample& s = samples_[Slot(offset)];
    if (s.seen) return;
    s = {angle, mismatch, valid, true};
  }

  // The neighbouring slot of `slot` across which the mismatch changes sign, the one whose
  // linear estimate of the root lies nearer `slot`; -1 when neither.
  int SignChangeBeside(int slot) const {
    int found = -1;
    Real nearest = 2;
    for (int side : {-1, 1}) {
      const int other = Slot(slot + side);
      if (!Changes(slot, other)) continue;
      const Real fs = samples_[slot].mismatch, fo = samples_[other].mismatch;
      const Real fraction = fs == fo ? Real(0) : std::fabs(fs / (fs - fo));
      if (fraction < nearest) nearest = fraction, found = other;
    }
    return found;
  }

  // The pair of neighbouring slots nearest the start angle across which the mismatch
  // changes sign (its lower slot; -1 when there is none).
  int SignChangeNearestStart() const {
    int found = -1;
    int nearest = kSlots;
    for (int s = 0; s < kSlots; ++s) {
      if (!Changes(s, Slot(s + 1))) continue;
      const int distance = std::min(2 * s + 1, 2 * kSlots - 2 * s - 1);
      if (distance < nearest) nearest = distance, found = s;
    }
    return found;
  }

  double Angle(int slot) const { return samples_[slot].angle; }
  Real Mismatch(int slot) const { return samples_[slot].mismatch; }

 private:
  struct Sample {
    double angle = 0;
    Real mismatch = 0;
    bool valid = false, seen = false;
  };

  bool Changes(int s, int t) const {
    const Sample &a = samples_[s], &b = samples_[t];
    if (!a.seen || !b.seen || !a.valid || !b.valid) return false;
    return (a.mismatch <= 0 && b.mismatch >= 0) || (a.mismatch >= 0 && b.mismatch <= 0);
  }

  Sample samples_[kSlots];
};

// The root of f between the angles x0 and x1 (f0 and f1 of opposite signs, or one of them
// 0) by regula falsi with the Illinois correction, down to neighbouring doubles. f reports
// through `valid` whether it could be evaluated; the search stops at the first angle where
// it could not. Returns the angle of the smallest mismatch met.
template <class Mismatch>
double RefineRoot(double x0, Real f0, double x1, Real f1, Mismatch f) {
  double best = std::fabs(f0) <= std::fabs(f1) ? x0 : x1;
  Real bestSize = std::min(std::fabs(f0), std::fabs(f1));
  Real w0 = f0, w1 = f1;  // the Illinois weights of the two ends
  int lastMoved = -1;
  for (int it = 0; it < 100 && bestSize > 0; ++it) {
    Real x = Real(x0) - w0 * (Real(x1) - Real(x0)) / (w1 - w0);
    const Real lo = std::min<Real>(x0, x1), hi = std::max<Real>(x0, x1);
    if (!(x > lo && x < hi)) x = (Real(x0) + Real(x1)) / 2;
    const double xd = double(x);
    if (!(xd > lo && xd < hi)) break;  // no double left between the ends
    bool valid = true;
    const Real fx = f(xd, valid);
    if (!valid) break;
    if (std::fabs(fx) < bestSize) bestSize = std::fabs(fx), best = xd;
    if ((fx < 0) == (w0 < 0)) {
      x0 = xd, w0 = fx;
      if (lastMoved == 0) w1 /= 2;
      lastMoved = 0;
    } else {
      x1 = xd, w1 = fx;
      if (lastMoved == 1) w0 /= 2;
      lastMoved = 1;
    }
  }
  return best;
}

}  // namespace

int AngleSweepStepCount() {
  const Real q = Real(kTwoPi) / Real(kDegree);
  return int(q);
}

void SolveContourAngleSweep(int count, const int32_t* vectors, int nextCount, const int32_t* nextVectors, int a1,
                            int a2, int a3, int /*b1*/, int b2, int b3, int branch, Vector* table, const ED_IZM& units,
                            Close_Contur& failure, Close_Contur& nextFailure, VectorLinkEvaluator linkEval) {
  int f = 0, k = 0;
  if (linkEval == nullptr || !AngleSweepFollower(table, a2, a3, b2, b3, f, k)) {
    SetContourBroken(failure, a1, 0.0);
    return;
  }

  const Real step = kDegree;
  const double rK = table[k].Value[0];
  const Real alpha1 = table[a1].Value[1];
  int digits = units.LengthDigits;
  if (digits < 0) digits = 0;
  if (digits > 15) digits = 15;
  const Real tau = std::pow(Real(10), Real(-digits));
  const int n = AngleSweepStepCount();
  // The best residual starts unbounded so that the first matching step is always kept.
  Real best = std::numeric_limits<Real>::infinity();
  Real bestAngle = alpha1;
  int bestOffset = 0;
  bool bestMatched = false;

  // K's length less its given length, with the follower and K set for A1 as it stands.
  auto closeNext = [&]() -> Real {
    linkEval(1, f, 1, table);
    nextFailure = Close_Contur();
    SolveContourOneVector(nextCount, nextVectors, k, table);
    return Real(table[k].Value[0]) - Real(rK);
  };
  SweepSamples samples;
  int offset = 0;  // whole steps of A1 from its start angle
  auto sample = [&]() {
    const Real e = closeNext();
    samples.Record(offset, table[a1].Value[1], e, failure.Broken == 0);
    return std::fabs(e);
  };
  auto turnA1 = [&](int steps) {
    offset += steps;
    table[a1].Value[1] = double(Real(table[a1].Value[1]) + steps * step);
  };

  // The start angle itself, which the sweep reaches only after a full turn without a match,
  // bounds the brackets on either side of it.
  SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
  sample();

  int i = 0;
  while (i < n) {
    turnA1(1);
    SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
    Real e;
    bool matched = false;
    for (;;) {
      e = sample();
      if (e <= tau && failure.Broken == 0) {
        matched = true;
        break;
      }
      ++i;
      if (i < n) {
        turnA1(1);
      } else if (i == n) {
        table[a1].Value[1] = double(alpha1);
        offset = 0;
      } else {
        turnA1(-1);
      }
      SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
      if (i >= 2 * n) break;
    }
    if (e < best) {
      best = e;
      bestAngle = table[a1].Value[1];
      bestOffset = offset;
      bestMatched = matched;
    }
    ++i;
  }

  // The root of the mismatch between the best step and its neighbour across a change of
  // sign; without one, the sign change nearest the start angle.
  auto mismatchAt = [&](double angle, bool& valid) {
    table[a1].Value[1] = angle;
    SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
    const Real e = closeNext();
    valid = failure.Broken == 0;
    return e;
  };
  int lower = -1, upper = -1;
  if (bestMatched) {
    lower = SweepSamples::Slot(bestOffset);
    upper = samples.SignChangeBeside(lower);
  }
  if (upper < 0) {
    lower = samples.SignChangeNearestStart();
    upper = lower < 0 ? -1 : SweepSamples::Slot(lower + 1);
  }
  Real angle = bestAngle;
  if (upper >= 0) {
    const double x0 = samples.Angle(lower);
    // The neighbour's angle taken on the same turn as the lower one.
    const double x1 = double(Real(x0) + std::remainder(Real(samples.Angle(upper)) - Real(x0), kTwoPi));
    angle = RefineRoot(x0, samples.Mismatch(lower), x1, samples.Mismatch(upper), mismatchAt);
  }

  failure = Close_Contur();
  table[a1].Value[1] = double(alpha1 + std::remainder(angle - alpha1, kTwoPi));
  SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
  const Real e = closeNext();
  table[k].Value[0] = rK;
  if (!ContourCloses(0, nextCount, nextVectors, table)) SetContourBroken(nextFailure, k, double(e));
}
